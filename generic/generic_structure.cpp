/*
 * The plain structure holds user notes and a component list on top of the structure base.
 * Construct registers both without a direction, and ComponentList returns a pointer to the member
 * itself.
 */
#include "generic/generic_structure.h"

QZ_GENERICSTRUCTURE::QZ_GENERICSTRUCTURE(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICSTRUCTURE::~QZ_GENERICSTRUCTURE() = default;

QZ_GENERICSTRUCTURE& QZ_GENERICSTRUCTURE::operator=(const QZ_GENERICSTRUCTURE& o) {
    // Base first, then the two members and the bookkeeping.
    QZ_StructureTypeEx::operator=(o);
    USERNOTES = o.USERNOTES;
    COMPONENTLIST = o.COMPONENTLIST;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
// The structure base, the string parameter and the component list offer copy
// assignment only.
QZ_GENERICSTRUCTURE& QZ_GENERICSTRUCTURE::operator=(QZ_GENERICSTRUCTURE&& o) {
    // A move becomes the copy assignment, so o is left as it was.
    return *this = static_cast<const QZ_GENERICSTRUCTURE&>(o);
}

// Both members register with the owner that RegistrationOwner picks from m_owner and this.
void QZ_GENERICSTRUCTURE::Construct() {
    USERNOTES.AddProperty(qz::RegistrationOwner(m_owner, this), "USERNOTES", nullptr, QZ_DIR_NONE, false);
    COMPONENTLIST.AddProperty(qz::RegistrationOwner(m_owner, this), "COMPONENTLIST", nullptr, QZ_DIR_NONE, false);
}

QZ_COMPONENTLISTNAME* QZ_GENERICSTRUCTURE::ComponentList() { return &COMPONENTLIST; }

QZ_GENERATED_COMMON(QZ_GENERICSTRUCTURE, QZ_StructureTypeEx, "Structure GENERICSTRUCTURE\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICSTRUCTURE, QZ_StructureTypeEx)
QZ_DEFINE_CREATABLE(GENERICSTRUCTURE, QZ_GENERICSTRUCTURE)
