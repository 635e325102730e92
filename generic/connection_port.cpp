/*
 * The connection port registers no members of its own, so Construct is empty. Copy assignment
 * defers to the port base and then copies the bookkeeping.
 */
#include "generic/connection_port.h"

QZ_CONNECTIONPORT::QZ_CONNECTIONPORT(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_CONNECTIONPORT::~QZ_CONNECTIONPORT() = default;
QZ_CONNECTIONPORT& QZ_CONNECTIONPORT::operator=(const QZ_CONNECTIONPORT& o) {
    QZ_PortTypeEx::operator=(o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
QZ_CONNECTIONPORT& QZ_CONNECTIONPORT::operator=(QZ_CONNECTIONPORT&& o) {
    // A move is a copy, so o keeps its state.
    return *this = static_cast<const QZ_CONNECTIONPORT&>(o);
}
void QZ_CONNECTIONPORT::Construct() {}

QZ_GENERATED_COMMON(QZ_CONNECTIONPORT, QZ_PortTypeEx, "Port CONNECTIONPORT\tV12")
QZ_GENERATED_NO_PASSES(QZ_CONNECTIONPORT, QZ_PortTypeEx)
