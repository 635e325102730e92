/*
 * Defines the multiports' port array for the three port types. Construction, copying and moving
 * all go to the host's string-keyed base. NewElement is how the base gets a new port of type P,
 * and operator() returns the element found under a name.
 */
#include "generic/port_array.h"

#include <utility>

#include "framework/typed_array.h"

template <class P, class P2>
QZ_ARRAY_S<P, P2>::QZ_ARRAY_S() = default;
template <class P, class P2>
QZ_ARRAY_S<P, P2>::QZ_ARRAY_S(const QZ_ARRAY_S& o) : QZ_BASE_S(o) {}
template <class P, class P2>
QZ_ARRAY_S<P, P2>::QZ_ARRAY_S(QZ_ARRAY_S&& o) : QZ_BASE_S(std::move(o)) {}
template <class P, class P2>
QZ_ARRAY_S<P, P2>::~QZ_ARRAY_S() = default;

// Out of line, like every member: the DLL exports what it defines here.
QZ_LIBRARY_ALLOCATION_MEMBERS((template <class P, class P2>), QZ_ARRAY_S<P, P2>)

template <class P, class P2>
QZ_ARRAY_S<P, P2>& QZ_ARRAY_S<P, P2>::operator=(const QZ_ARRAY_S& o) {
    QZ_BASE_S::operator=(o);
    return *this;
}
template <class P, class P2>
QZ_ARRAY_S<P, P2>& QZ_ARRAY_S<P, P2>::operator=(QZ_ARRAY_S&& o) {
    QZ_BASE_S::operator=(std::move(o));
    return *this;
}

template <class P, class P2>
QZ_ARRAY_S<P, P2>& QZ_ARRAY_S<P, P2>::operator*() {
    return *this;
}
template <class P, class P2>
QZ_ARRAY_S<P, P2>& QZ_ARRAY_S<P, P2>::v() {
    return *this;
}

template <class P, class P2>
P& QZ_ARRAY_S<P, P2>::operator()(const char* name) {
    // The cast relies on the elements being the P objects that NewElement makes.
    return *static_cast<P*>(Find(name));
}

template <class P, class P2>
QZ_Type* QZ_ARRAY_S<P, P2>::NewElement() {
    // The typed-array helper makes the element for P, and the base receives it as a plain QZ_Type.
    return qz::NewArrayElement<P>();
}

template class QZ_ARRAY_S<QZ_CONTROLPORT, QZ_CONTROLPORT>;
template class QZ_ARRAY_S<QZ_GENERICPORT, QZ_GENERICPORT>;
template class QZ_ARRAY_S<QZ_CONNECTIONPORT, QZ_CONNECTIONPORT>;
