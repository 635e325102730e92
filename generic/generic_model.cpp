/*
 * Construct registers the plain model's notes, component list and two control ports on the owner
 * that RegistrationOwner picks. Assignment copies the base and then each member in declaration
 * order, before the bookkeeping. ComponentList hands the host a pointer to the member itself.
 */
#include "generic/generic_model.h"

QZ_GENERICMODEL::QZ_GENERICMODEL(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICMODEL::~QZ_GENERICMODEL() = default;

QZ_GENERICMODEL& QZ_GENERICMODEL::operator=(const QZ_GENERICMODEL& o) {
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    COMPONENTLIST = o.COMPONENTLIST;
    INPUTSIGNAL = o.INPUTSIGNAL;
    OUTPUTSIGNAL = o.OUTPUTSIGNAL;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_GENERICMODEL& QZ_GENERICMODEL::operator=(QZ_GENERICMODEL&& o) {
    // Only the two control ports are moved; the base, the notes and the component list are given
    // lvalues and so are copied.
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    COMPONENTLIST = o.COMPONENTLIST;
    INPUTSIGNAL = std::move(o.INPUTSIGNAL);
    OUTPUTSIGNAL = std::move(o.OUTPUTSIGNAL);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_GENERICMODEL::Construct() {
    USERNOTES.AddProperty(qz::RegistrationOwner(m_owner, this), "USERNOTES", nullptr, QZ_DIR_NONE, false);
    COMPONENTLIST.AddProperty(qz::RegistrationOwner(m_owner, this), "COMPONENTLIST", nullptr, QZ_DIR_NONE, false);
    // The signal ports are registered as input and output, then marked not to be exported through
    // the port pointer that AddProperty returns.
    INPUTSIGNAL.AddProperty(qz::RegistrationOwner(m_owner, this), "INPUTSIGNAL", nullptr, QZ_DIR_INPUT, false)
        ->UnsetIsToBeExported();
    OUTPUTSIGNAL.AddProperty(qz::RegistrationOwner(m_owner, this), "OUTPUTSIGNAL", nullptr, QZ_DIR_OUTPUT, false)
        ->UnsetIsToBeExported();
}

QZ_COMPONENTLISTNAME* QZ_GENERICMODEL::ComponentList() { return &COMPONENTLIST; }

QZ_GENERATED_COMMON(QZ_GENERICMODEL, QZ_ModelTypeEx2, "Model GENERICMODEL\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICMODEL, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(GENERICMODEL, QZ_GENERICMODEL)
