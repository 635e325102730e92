/*
 * Defines the connection on top of the generic connection. The base is built with construct false,
 * so its members are registered once, by this level's Construct, which only forwards to the
 * base's. Each assignment goes to the base first and then copies this level's bookkeeping.
 */
#include "generic/connection.h"

// The generated base stores the owner and registers nothing; this level
// registers the whole chain once.
QZ_CONNECTION::QZ_CONNECTION(bool construct, QZ_Container* owner) : QZ_GENERICCONNECTION(false, owner) {
    m_owner = owner;
    if (construct) Construct();
}
QZ_CONNECTION::~QZ_CONNECTION() = default;

QZ_CONNECTION& QZ_CONNECTION::operator=(const QZ_CONNECTION& o) {
    QZ_GENERICCONNECTION::operator=(o);
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}
// The base's move assignment moves the source and destination ports, but the bookkeeping is still
// copied from o afterwards.
QZ_CONNECTION& QZ_CONNECTION::operator=(QZ_CONNECTION&& o) {
    QZ_GENERICCONNECTION::operator=(std::move(o));
    QZ_COPY_BOOKKEEPING(o)
    return *this;
}

void QZ_CONNECTION::Construct() { QZ_GENERICCONNECTION::Construct(); }

QZ_GENERATED_COMMON(QZ_CONNECTION, QZ_GENERICCONNECTION, "Model CONNECTION\tV12")
QZ_GENERATED_NO_PASSES(QZ_CONNECTION, QZ_GENERICCONNECTION)
QZ_DEFINE_CREATABLE(CONNECTION, QZ_CONNECTION)
