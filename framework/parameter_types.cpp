#include "framework/parameter_types.h"

#include <utility>

// Constructor, copy, destructor and the two assignments of a parameter type
// on host base HOST. The move form takes the host's move assignment where the
// host class has one and its copy assignment otherwise.
#define QZ_DEFINE_PARAMETER_TYPE(T, HOST)                  \
    T::T(bool init) : HOST(false) {                        \
        if (init) HOST::InitializeSystemAttributes();      \
    }                                                      \
    T::T(const T&) = default;                              \
    T::~T() = default;                                     \
    T& T::operator=(const T& other) {                      \
        HOST::operator=(other);                            \
        return *this;                                      \
    }                                                      \
    T& T::operator=(T&& other) {                           \
        HOST::operator=(std::move(static_cast<HOST&>(other))); \
        return *this;                                      \
    }

QZ_DEFINE_PARAMETER_TYPE(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN, QZ_STRINGPARAMETER)
QZ_DEFINE_PARAMETER_TYPE(QZ_ELEMENTBOUNDARYPARAM_DOMAIN, QZ_STRINGPARAMETER)
QZ_DEFINE_PARAMETER_TYPE(QZ_NUMSECTIONSPARAM_DOMAIN, QZ_INTEGERPARAMETER)
QZ_DEFINE_PARAMETER_TYPE(QZ_POLYPOINTSPARAM_DOMAIN, QZ_INTEGERPARAMETER)
QZ_DEFINE_PARAMETER_TYPE(QZ_ANGLEPARAMETER, QZ_REALPARAMETER)
QZ_DEFINE_PARAMETER_TYPE(QZ_LENGTHPARAMETER, QZ_REALPARAMETER)
#undef QZ_DEFINE_PARAMETER_TYPE

// A default operation returning the address of its class's static
// <ATTR>Default, built once from X (a text or an integer; the host flag is
// always 0).
#define QZ_DEFAULT_VALUE(T, ATTR, X)                                                  \
    constinit QZ_FirstUse<QZ_Value> T::ATTR##Default{                                 \
        []() -> QZ_Value& { return qz::FirstUse<T::ATTR##Default>((X), 0u); }};       \
    QZ_Value* T::QZ_Default##ATTR() const { return &ATTR##Default.Object(); }

// A valid-list operation: the set is built from the host's list text (every
// member followed by a double quote), the value from the set.
#define QZ_DEFAULT_VALID_LIST(T, LIST)                                                \
    constinit QZ_FirstUse<QZ_StrSetValue> T::VALIDValue{                              \
        []() -> QZ_StrSetValue& { return qz::FirstUse<T::VALIDValue>(LIST); }};       \
    constinit QZ_FirstUse<QZ_Value> T::VALIDDefault{                                  \
        []() -> QZ_Value& { return qz::FirstUse<T::VALIDDefault>(T::VALIDValue.Object(), 0u); }}; \
    QZ_Value* T::QZ_DefaultVALID() const { return &VALIDDefault.Object(); }

// The physical quantity of a real parameter type: its row and column in the
// host's quantity table, its name and its base unit.
#define QZ_PHYSICAL_QUANTITY(T, ROW, COL, QUANTITY, UNIT) \
    int T::QZ_PQCol() const { return COL; }               \
    int T::QZ_PQRow() const { return ROW; }               \
    QZ_DEFAULT_VALUE(T, PHYSICALQUANTITY, QUANTITY)       \
    QZ_DEFAULT_VALUE(T, BASEUOMNAME, UNIT)

QZ_DEFAULT_VALUE(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN, VALUE, "BFD1")
QZ_DEFAULT_VALID_LIST(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN,
                      "BFD1\"BFD2\"CFD2\"CFD4\"FFD1\"FFD2\"OCFE2\"OCFE3\"OCFE4\"UBFD4\"")

QZ_DEFAULT_VALUE(QZ_ELEMENTBOUNDARYPARAM_DOMAIN, VALUE, "Backward")
QZ_DEFAULT_VALID_LIST(QZ_ELEMENTBOUNDARYPARAM_DOMAIN, "Backward\"Forward\"")

QZ_DEFAULT_VALUE(QZ_NUMSECTIONSPARAM_DOMAIN, VALUE, 1)
QZ_DEFAULT_VALUE(QZ_NUMSECTIONSPARAM_DOMAIN, LOWER, 1)

QZ_DEFAULT_VALUE(QZ_POLYPOINTSPARAM_DOMAIN, VALUE, 0)
QZ_DEFAULT_VALUE(QZ_POLYPOINTSPARAM_DOMAIN, LOWER, 0)

QZ_PHYSICAL_QUANTITY(QZ_ANGLEPARAMETER, 32, 1, "Angle", "rad")
QZ_PHYSICAL_QUANTITY(QZ_LENGTHPARAMETER, 17, 1, "Length", "m")
