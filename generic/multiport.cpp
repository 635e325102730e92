#include "generic/multiport.h"

#include <utility>

template <class P>
QZ_MULTIPORT<P>::QZ_MULTIPORT() {
    CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", QZ_DIR_NONE, false);
    CONNECTION.SetDim(m_connectionNames);
}

template <class P>
QZ_MULTIPORT<P>::~QZ_MULTIPORT() = default;

// Out of line, like every member: the DLL exports what it defines here.
QZ_LIBRARY_ALLOCATION_MEMBERS((template <class P>), QZ_MULTIPORT<P>)

template <class P>
QZ_MULTIPORT<P>& QZ_MULTIPORT<P>::operator*() {
    return *this;
}

// The connection names, then a port of its own with the state of each of
// the other's, as a placeholder's copy gives them.
template <class P>
QZ_MULTIPORT<P>& QZ_MULTIPORT<P>::operator=(const QZ_MULTIPORT& o) {
    if (this == &o) return *this;
    QZ_MULTIPORT_BaseType::operator=(o);
    CONNECTION = o.CONNECTION;
    CONNECTION.TakeElementsOf(o.CONNECTION);
    return *this;
}

// The multiport base offers copy assignment only: a move copies, and the
// other keeps its ports.
template <class P>
QZ_MULTIPORT<P>& QZ_MULTIPORT<P>::operator=(QZ_MULTIPORT&& o) {
    return *this = static_cast<const QZ_MULTIPORT&>(o);
}

template <class P>
void QZ_MULTIPORT<P>::DumpStructure() {
    QZ_PortType::DumpStructure();
}

// The array is always asked for its own ports only; the one is the
// multiport itself.
template <class P>
int QZ_MULTIPORT<P>::PortCount(bool) const {
    return CONNECTION.PortCount(false) + 1;
}

template <class P>
QZ_Type* QZ_MULTIPORT<P>::GetPort(int& index, bool) {
    if (--index < 0) return this;
    return CONNECTION.GetPort(index, false);
}

template <class P>
QZ_PortType* QZ_MULTIPORT<P>::CreateConnectionPort(const char* name, unsigned int flags) {
    CONNECTION.SetDirection(Direction());
    if (IsToBeExported())
        CONNECTION.HostPortType(QZ_PortType::HostPortType());
    else
        CONNECTION.UnsetIsToBeExported();
    // A connection without a name has no place in the name set and no port.
    if (!name) return nullptr;
    QZ_StrSetValue names(m_connectionNames.v());
    names += name;
    m_connectionNames.Assign(QZ_Value(names, flags));
    // The element is taken as a pointer, so a port that could not be made
    // comes back as null.
    return static_cast<P*>(CONNECTION.Find(name));
}

template <class P>
QZ_PortType* QZ_MULTIPORT<P>::FindConnectionPort(const char* name) {
    return static_cast<P*>(CONNECTION.Find(name));
}

template class QZ_MULTIPORT<QZ_CONTROLPORT>;
template class QZ_MULTIPORT<QZ_GENERICPORT>;
template class QZ_MULTIPORT<QZ_CONNECTIONPORT>;

#define QZ_DEFINE_MULTIPORT_VARIANT(NAME, P)                                   \
    NAME::NAME() = default;                                                    \
    NAME::~NAME() = default;                                                   \
    NAME& NAME::operator=(const NAME& o) {                                     \
        QZ_MULTIPORT<P>::operator=(o);                                         \
        return *this;                                                          \
    }                                                                          \
    NAME& NAME::operator=(NAME&& o) {                                          \
        QZ_MULTIPORT<P>::operator=(std::move(o));                              \
        return *this;                                                          \
    }
QZ_MULTIPORT_VARIANTS(QZ_DEFINE_MULTIPORT_VARIANT)
#undef QZ_DEFINE_MULTIPORT_VARIANT
