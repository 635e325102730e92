// QZ_CONNECTION: the connection proper. It adds nothing to the generic
// connection but its own type id and its own bookkeeping level.
#pragma once
#include "framework/generated.h"
#include "generic/generic_connection.h"

class QZ_EXPORT QZ_CONNECTION : public QZ_GENERICCONNECTION {
    QZ_GENERATED_DECLARATIONS(QZ_CONNECTION)
    QZ_GENERATED_BOOKKEEPING
};

QZ_DECLARE_CREATABLE(CONNECTION, QZ_CONNECTION)
