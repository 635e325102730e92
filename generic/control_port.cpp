/*
 * The control port has no members to register, so assignment is just the port base plus the
 * bookkeeping.
 */
#include "generic/control_port.h"

QZ_CONTROLPORT::QZ_CONTROLPORT(bool construct, QZ_Container* owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_CONTROLPORT::~QZ_CONTROLPORT() = default;
QZ_CONTROLPORT& QZ_CONTROLPORT::operator=(const QZ_CONTROLPORT& o) {
    QZ_PortTypeEx::operator=(o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
// Moving copies, because the port base is assigned from a const reference.
QZ_CONTROLPORT& QZ_CONTROLPORT::operator=(QZ_CONTROLPORT&& o) { return *this = static_cast<const QZ_CONTROLPORT&>(o); }
void QZ_CONTROLPORT::Construct() {}

QZ_GENERATED_COMMON(QZ_CONTROLPORT, QZ_PortTypeEx, "Port CONTROLPORT\tV12")
QZ_GENERATED_NO_PASSES(QZ_CONTROLPORT, QZ_PortTypeEx)
