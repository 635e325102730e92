/*
 * Defines the control signal on top of the generic control signal. The base is built with
 * construct false, so registration happens once, through this level's Construct, which forwards to
 * the base's. Assignments go to the base first and then copy this level's bookkeeping.
 */
#include "generic/control_signal.h"

// The generated base stores the owner and registers nothing; this level
// registers the whole chain once.
QZ_CONTROLSIGNAL::QZ_CONTROLSIGNAL(bool construct, QZ_Container* owner) : QZ_GENERICCONTROLSIGNAL(false, owner) {
    m_owner = owner;
    // With construct false, the members are left unregistered here.
    if (construct) Construct();
}
QZ_CONTROLSIGNAL::~QZ_CONTROLSIGNAL() = default;

QZ_CONTROLSIGNAL& QZ_CONTROLSIGNAL::operator=(const QZ_CONTROLSIGNAL& o) {
    QZ_GENERICCONTROLSIGNAL::operator=(o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_CONTROLSIGNAL& QZ_CONTROLSIGNAL::operator=(QZ_CONTROLSIGNAL&& o) {
    QZ_GENERICCONTROLSIGNAL::operator=(std::move(o));
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_CONTROLSIGNAL::Construct() { QZ_GENERICCONTROLSIGNAL::Construct(); }

QZ_GENERATED_COMMON(QZ_CONTROLSIGNAL, QZ_GENERICCONTROLSIGNAL, "Model CONTROLSIGNAL\tV12")
QZ_GENERATED_NO_PASSES(QZ_CONTROLSIGNAL, QZ_GENERICCONTROLSIGNAL)
QZ_DEFINE_CREATABLE(CONTROLSIGNAL, QZ_CONTROLSIGNAL)
