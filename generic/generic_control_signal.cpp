/*
 * The generic control signal differs from the generic connection only in its control-port type and
 * in what is done to each port after registration. SOURCE and DEST are marked not to be exported,
 * instead of being given a host port type.
 */
#include "generic/generic_control_signal.h"

#include "generic/link_members.h"

QZ_GENERICCONTROLSIGNAL::QZ_GENERICCONTROLSIGNAL(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICCONTROLSIGNAL::~QZ_GENERICCONTROLSIGNAL() = default;

QZ_GENERICCONTROLSIGNAL& QZ_GENERICCONTROLSIGNAL::operator=(const QZ_GENERICCONTROLSIGNAL& o) {
    QZ_ModelTypeEx2::operator=(o);
    qz::AssignLinkMembers(*this, o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_GENERICCONTROLSIGNAL& QZ_GENERICCONTROLSIGNAL::operator=(QZ_GENERICCONTROLSIGNAL&& o) {
    // The base is copy-assigned from o as an lvalue; AssignLinkMembers moves the ports, while
    // USERNOTES is still copied.
    QZ_ModelTypeEx2::operator=(o);
    qz::AssignLinkMembers(*this, std::move(o));
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

// Its ports are not exported.
void QZ_GENERICCONTROLSIGNAL::Construct() {
    qz::RegisterLinkMembers(*this, qz::RegistrationOwner(m_owner, this),
                            [](auto* port) { port->UnsetIsToBeExported(); });
}

QZ_GENERATED_COMMON(QZ_GENERICCONTROLSIGNAL, QZ_ModelTypeEx2, "Model GENERICCONTROLSIGNAL\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICCONTROLSIGNAL, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(GENERICCONTROLSIGNAL, QZ_GENERICCONTROLSIGNAL)
