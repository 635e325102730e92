// QZ_TRAYKINDPARAM_TRAYS: the kind of a column's trays, a string parameter
// type of a library of its own with a valid list of its own: the user may
// give Sieve, Valve or Bubblecap, in any letter case, and nothing else. Its
// default is Sieve.
#pragma once
#include "host/qz_params.h"

class QZ_TRAYKINDPARAM_TRAYS : public QZ_STRINGPARAMETER {
public:
    explicit QZ_TRAYKINDPARAM_TRAYS(bool init = true);
    QZ_Value* QZ_DefaultVALUE() const override;
    QZ_Value* QZ_DefaultVALID() const override;
};
