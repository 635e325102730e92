/*
 * Construct registers the generic port's two logical flags and its component list. The accessors
 * hand the host pointers to these members, so whatever the host changes through them changes this
 * port.
 */
#include "generic/generic_port.h"

QZ_GENERICPORT::QZ_GENERICPORT(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICPORT::~QZ_GENERICPORT() = default;

QZ_GENERICPORT& QZ_GENERICPORT::operator=(const QZ_GENERICPORT& o) {
    QZ_PortTypeEx::operator=(o);
    // Members are copied after the base, in declaration order; a move takes this same path.
    ISCONNECTED = o.ISCONNECTED;
    ISLINKED = o.ISLINKED;
    COMPONENTLIST = o.COMPONENTLIST;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
// The port base, the logical parameters and the component list offer copy
// assignment only.
QZ_GENERICPORT& QZ_GENERICPORT::operator=(QZ_GENERICPORT&& o) { return *this = static_cast<const QZ_GENERICPORT&>(o); }

void QZ_GENERICPORT::Construct() {
    // None of the three has a direction, and all register with the same owner.
    ISCONNECTED.AddProperty(qz::RegistrationOwner(m_owner, this), "ISCONNECTED", nullptr, QZ_DIR_NONE, false);
    ISLINKED.AddProperty(qz::RegistrationOwner(m_owner, this), "ISLINKED", nullptr, QZ_DIR_NONE, false);
    COMPONENTLIST.AddProperty(qz::RegistrationOwner(m_owner, this), "COMPONENTLIST", nullptr, QZ_DIR_NONE, false);
}

QZ_COMPONENTLISTNAME* QZ_GENERICPORT::ComponentList() { return &COMPONENTLIST; }
QZ_VarParamProp* QZ_GENERICPORT::IsConnected() { return &ISCONNECTED; }

QZ_GENERATED_COMMON(QZ_GENERICPORT, QZ_PortTypeEx, "Port GENERICPORT\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICPORT, QZ_PortTypeEx)
