/*
 * Construct registers the plain stream's notes, its component list and four control ports. The two
 * unconnectable ports and the two signal ports are each paired as input and output, and every port
 * is marked not to be exported. Assignment copies the base and the members in declaration order,
 * then the bookkeeping; ComponentList returns a pointer to the member itself.
 */
#include "generic/generic_stream.h"

QZ_GENERICSTREAM::QZ_GENERICSTREAM(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_GENERICSTREAM::~QZ_GENERICSTREAM() = default;

QZ_GENERICSTREAM& QZ_GENERICSTREAM::operator=(const QZ_GENERICSTREAM& o) {
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    COMPONENTLIST = o.COMPONENTLIST;
    QZ_UNCONNECTABLEINPUT = o.QZ_UNCONNECTABLEINPUT;
    QZ_UNCONNECTABLEOUTPUT = o.QZ_UNCONNECTABLEOUTPUT;
    INPUTSIGNAL = o.INPUTSIGNAL;
    OUTPUTSIGNAL = o.OUTPUTSIGNAL;
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_GENERICSTREAM& QZ_GENERICSTREAM::operator=(QZ_GENERICSTREAM&& o) {
    // The base, the notes and the component list are copied from o as lvalues; only the four
    // control ports are moved.
    QZ_ModelTypeEx2::operator=(o);
    USERNOTES = o.USERNOTES;
    COMPONENTLIST = o.COMPONENTLIST;
    QZ_UNCONNECTABLEINPUT = std::move(o.QZ_UNCONNECTABLEINPUT);
    QZ_UNCONNECTABLEOUTPUT = std::move(o.QZ_UNCONNECTABLEOUTPUT);
    INPUTSIGNAL = std::move(o.INPUTSIGNAL);
    OUTPUTSIGNAL = std::move(o.OUTPUTSIGNAL);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_GENERICSTREAM::Construct() {
    USERNOTES.AddProperty(qz::RegistrationOwner(m_owner, this), "USERNOTES", nullptr, QZ_DIR_NONE, false);
    COMPONENTLIST.AddProperty(qz::RegistrationOwner(m_owner, this), "COMPONENTLIST", nullptr, QZ_DIR_NONE, false);
    // The unconnectable ports register before the signal ports, so the owner receives them first.
    // Each one gets its direction here and loses its export through the pointer that AddProperty
    // returns.
    QZ_UNCONNECTABLEINPUT
        .AddProperty(qz::RegistrationOwner(m_owner, this), "QZ_UNCONNECTABLEINPUT", nullptr, QZ_DIR_INPUT, false)
        ->UnsetIsToBeExported();
    QZ_UNCONNECTABLEOUTPUT
        .AddProperty(qz::RegistrationOwner(m_owner, this), "QZ_UNCONNECTABLEOUTPUT", nullptr, QZ_DIR_OUTPUT, false)
        ->UnsetIsToBeExported();
    INPUTSIGNAL.AddProperty(qz::RegistrationOwner(m_owner, this), "INPUTSIGNAL", nullptr, QZ_DIR_INPUT, false)
        ->UnsetIsToBeExported();
    OUTPUTSIGNAL.AddProperty(qz::RegistrationOwner(m_owner, this), "OUTPUTSIGNAL", nullptr, QZ_DIR_OUTPUT, false)
        ->UnsetIsToBeExported();
}

QZ_COMPONENTLISTNAME* QZ_GENERICSTREAM::ComponentList() { return &COMPONENTLIST; }

QZ_GENERATED_COMMON(QZ_GENERICSTREAM, QZ_ModelTypeEx2, "Stream GENERICSTREAM\tV12")
QZ_GENERATED_NO_PASSES(QZ_GENERICSTREAM, QZ_ModelTypeEx2)
QZ_DEFINE_CREATABLE(GENERICSTREAM, QZ_GENERICSTREAM)
