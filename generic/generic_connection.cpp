/*
 * The generic connection's user notes, source and destination ports are assigned and registered
 * through the shared link helpers. Registration goes to the owner that RegistrationOwner picks
 * from m_owner and this object. Each port then gets host port type 4 right after it is registered.
 */
#include "generic/generic_connection.h"

#include "generic/link_members.h"

QZ_GENERICCONNECTION::QZ_GENERICCONNECTION(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICCONNECTION::~QZ_GENERICCONNECTION() = default;

QZ_GENERICCONNECTION& QZ_GENERICCONNECTION::operator=(const QZ_GENERICCONNECTION& o) {
    QZ_ModelTypeEx2::operator=(o);
    qz::AssignLinkMembers(*this, o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_GENERICCONNECTION& QZ_GENERICCONNECTION::operator=(QZ_GENERICCONNECTION&& o) {
    // The base is given o as an lvalue, so it is copy-assigned; only the ports move, inside
    // AssignLinkMembers.
    QZ_ModelTypeEx2::operator=(o);
    qz::AssignLinkMembers(*this, std::move(o));
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

// Its ports keep their export and take host port type 4.
void QZ_GENERICCONNECTION::Construct() {
    qz::RegisterLinkMembers(*this, qz::RegistrationOwner(m_owner, this), [](auto* port) { port->HostPortType(4); });
}

QZ_GENERATED_COMMON(QZ_GENERICCONNECTION, QZ_ModelTypeEx2, "Model GENERICCONNECTION\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICCONNECTION, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(GENERICCONNECTION, QZ_GENERICCONNECTION)
