#include "tray_kind_param.h"

// The host base is built with its flag false: while its constructor runs, the
// object is not yet a QZ_TRAYKINDPARAM_TRAYS and would read the base's
// defaults (none). The attributes are read here, where the overrides below
// are the ones called.
QZ_TRAYKINDPARAM_TRAYS::QZ_TRAYKINDPARAM_TRAYS(bool init) : QZ_STRINGPARAMETER(false) {
    if (init) InitializeSystemAttributes();
}

// The values stay the type's: InitializeSystemAttributes copies them into
// the parameter and never frees them, so each is a static that lives as long
// as the library, built once and shared by every instance.
QZ_Value* QZ_TRAYKINDPARAM_TRAYS::QZ_DefaultVALUE() const {
    static QZ_Value value("Sieve", 0u);
    return &value;
}

// A valid list is a set value, built from the host's list text: every member
// followed by a double quote, the last one too.
QZ_Value* QZ_TRAYKINDPARAM_TRAYS::QZ_DefaultVALID() const {
    static QZ_Value valid(QZ_StrSetValue("Sieve\"Valve\"Bubblecap\""), 0u);
    return &valid;
}
