#include "generic/generic_control_signal.h"

QZ_GENERICCONTROLSIGNAL::QZ_GENERICCONTROLSIGNAL(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICCONTROLSIGNAL::~QZ_GENERICCONTROLSIGNAL() = default;

QZ_GENERICCONTROLSIGNAL& QZ_GENERICCONTROLSIGNAL::operator=(const QZ_GENERICCONTROLSIGNAL& o) {
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    SOURCE = o.SOURCE;
    DEST = o.DEST;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_GENERICCONTROLSIGNAL& QZ_GENERICCONTROLSIGNAL::operator=(QZ_GENERICCONTROLSIGNAL&& o) {
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    SOURCE = std::move(o.SOURCE);
    DEST = std::move(o.DEST);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_GENERICCONTROLSIGNAL::Construct() {
    USERNOTES.AddProperty(qz::RegistrationOwner(m_owner, this), "USERNOTES", nullptr, QZ_DIR_NONE, false);
    SOURCE.AddProperty(qz::RegistrationOwner(m_owner, this), "SOURCE", nullptr, QZ_DIR_INPUT, false)
        ->UnsetIsToBeExported();
    DEST.AddProperty(qz::RegistrationOwner(m_owner, this), "DEST", nullptr, QZ_DIR_OUTPUT, false)
        ->UnsetIsToBeExported();
}

QZ_GENERATED_COMMON(QZ_GENERICCONTROLSIGNAL, QZ_ModelTypeEx2, "Model GENERICCONTROLSIGNAL\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICCONTROLSIGNAL, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(GENERICCONTROLSIGNAL, QZ_GENERICCONTROLSIGNAL)
