#include "generic/generic_connection.h"

QZ_GENERICCONNECTION::QZ_GENERICCONNECTION(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICCONNECTION::~QZ_GENERICCONNECTION() = default;

QZ_GENERICCONNECTION& QZ_GENERICCONNECTION::operator=(const QZ_GENERICCONNECTION& o) {
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    SOURCE = o.SOURCE;
    DEST = o.DEST;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_GENERICCONNECTION& QZ_GENERICCONNECTION::operator=(QZ_GENERICCONNECTION&& o) {
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    SOURCE = std::move(o.SOURCE);
    DEST = std::move(o.DEST);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_GENERICCONNECTION::Construct() {
    USERNOTES.AddProperty(qz::RegistrationOwner(m_owner, this), "USERNOTES", nullptr, QZ_DIR_NONE, false);
    SOURCE.AddProperty(qz::RegistrationOwner(m_owner, this), "SOURCE", nullptr, QZ_DIR_INPUT, false)
        ->HostPortType(4);
    DEST.AddProperty(qz::RegistrationOwner(m_owner, this), "DEST", nullptr, QZ_DIR_OUTPUT, false)
        ->HostPortType(4);
}

QZ_GENERATED_COMMON(QZ_GENERICCONNECTION, QZ_ModelTypeEx2, "Model GENERICCONNECTION\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICCONNECTION, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(GENERICCONNECTION, QZ_GENERICCONNECTION)
