// The six parameter types: host parameter classes that only add default
// attribute values. Four type a domain's method settings (method name,
// element boundary condition, number of sections, points per element); the
// two real ones name a physical quantity and its base unit.
//
// Every default lives in a static of its class, named for the operation that
// returns it (VALUEDefault for QZ_DefaultVALUE), built on that operation's
// first call and shared by all instances of the class.
#pragma once
#include "framework/export.h"
#include "framework/first_use.h"
#include "host/qz_params.h"

// The lifecycle every parameter type shares: the constructor builds the host
// base with its own flag false and reads the attribute defaults once the
// object dispatches as T; assignment goes to the host base.
#define QZ_PARAMETER_TYPE_LIFECYCLE(T) \
public:                                \
    explicit T(bool init = true);      \
    T(const T&);                       \
    ~T() override;                     \
    T& operator=(const T& other);      \
    T& operator=(T&& other);           \
    T& operator*() { return *this; }

class QZ_EXPORT QZ_DISCRETIZATIONMETHODPARAM_DOMAIN : public QZ_STRINGPARAMETER {
    QZ_PARAMETER_TYPE_LIFECYCLE(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN)
    QZ_Value* QZ_DefaultVALUE() const override;
    QZ_Value* QZ_DefaultVALID() const override;
    static QZ_FirstUse<QZ_Value> VALUEDefault;
    static QZ_FirstUse<QZ_StrSetValue> VALIDValue;  // the valid list, as a set
    static QZ_FirstUse<QZ_Value> VALIDDefault;
};

class QZ_EXPORT QZ_ELEMENTBOUNDARYPARAM_DOMAIN : public QZ_STRINGPARAMETER {
    QZ_PARAMETER_TYPE_LIFECYCLE(QZ_ELEMENTBOUNDARYPARAM_DOMAIN)
    QZ_Value* QZ_DefaultVALUE() const override;
    QZ_Value* QZ_DefaultVALID() const override;
    static QZ_FirstUse<QZ_Value> VALUEDefault;
    static QZ_FirstUse<QZ_StrSetValue> VALIDValue;  // the valid list, as a set
    static QZ_FirstUse<QZ_Value> VALIDDefault;
};

class QZ_EXPORT QZ_NUMSECTIONSPARAM_DOMAIN : public QZ_INTEGERPARAMETER {
    QZ_PARAMETER_TYPE_LIFECYCLE(QZ_NUMSECTIONSPARAM_DOMAIN)
    QZ_Value* QZ_DefaultVALUE() const override;
    QZ_Value* QZ_DefaultLOWER() const override;
    static QZ_FirstUse<QZ_Value> VALUEDefault;
    static QZ_FirstUse<QZ_Value> LOWERDefault;
};

class QZ_EXPORT QZ_POLYPOINTSPARAM_DOMAIN : public QZ_INTEGERPARAMETER {
    QZ_PARAMETER_TYPE_LIFECYCLE(QZ_POLYPOINTSPARAM_DOMAIN)
    QZ_Value* QZ_DefaultVALUE() const override;
    QZ_Value* QZ_DefaultLOWER() const override;
    static QZ_FirstUse<QZ_Value> VALUEDefault;
    static QZ_FirstUse<QZ_Value> LOWERDefault;
};

class QZ_EXPORT QZ_ANGLEPARAMETER : public QZ_REALPARAMETER {
    QZ_PARAMETER_TYPE_LIFECYCLE(QZ_ANGLEPARAMETER)
    int QZ_PQCol() const override;
    int QZ_PQRow() const override;
    QZ_Value* QZ_DefaultPHYSICALQUANTITY() const override;
    QZ_Value* QZ_DefaultBASEUOMNAME() const override;
    static QZ_FirstUse<QZ_Value> PHYSICALQUANTITYDefault;
    static QZ_FirstUse<QZ_Value> BASEUOMNAMEDefault;
};

class QZ_EXPORT QZ_LENGTHPARAMETER : public QZ_REALPARAMETER {
    QZ_PARAMETER_TYPE_LIFECYCLE(QZ_LENGTHPARAMETER)
    int QZ_PQCol() const override;
    int QZ_PQRow() const override;
    QZ_Value* QZ_DefaultPHYSICALQUANTITY() const override;
    QZ_Value* QZ_DefaultBASEUOMNAME() const override;
    static QZ_FirstUse<QZ_Value> PHYSICALQUANTITYDefault;
    static QZ_FirstUse<QZ_Value> BASEUOMNAMEDefault;
};

#undef QZ_PARAMETER_TYPE_LIFECYCLE
