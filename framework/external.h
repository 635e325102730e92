// QZ_External<T>: a reference property that the host links to a T held
// elsewhere. It adds no data: the link is the host base's.
//
// The members are defined out of the class, so none is inline: the model
// library exports every member of the instances that it makes, and a module
// that imports an instance (QZ_EXTERN_WRAPPERS) finds each member it calls
// there, however it was built.
#pragma once
#include "framework/lib_new.h"
#include "host/qz_links.h"

namespace qz {
// The status of a pass that needs a reference the host has not linked yet
// (negative: a failure, as the host reads every pass's status).
inline constexpr long kUnlinkedReference = -1;
}  // namespace qz

template <class T>
class QZ_External : public QZ_ExternalBase {
public:
    QZ_External();
    QZ_External(const QZ_External& o);
    // Moving copies: the source stays linked as it was.
    QZ_External(QZ_External&& o);
    ~QZ_External() override;
    QZ_LIBRARY_ALLOCATION_DECLARED
    QZ_External& operator=(const QZ_External& o);
    QZ_External& operator=(QZ_External&& o);

    // The linked object; nothing is tested.
    T& operator*();

    const char* ExternalTypeName() override;
};

template <class T>
QZ_External<T>::QZ_External() : QZ_ExternalBase(nullptr) {}

template <class T>
QZ_External<T>::QZ_External(const QZ_External& o) : QZ_ExternalBase(o) {}

template <class T>
QZ_External<T>::QZ_External(QZ_External&& o) : QZ_ExternalBase(static_cast<const QZ_ExternalBase&>(o)) {}

template <class T>
QZ_External<T>::~QZ_External() = default;

QZ_LIBRARY_ALLOCATION_MEMBERS((template <class T>), QZ_External<T>)

template <class T>
QZ_External<T>& QZ_External<T>::operator=(const QZ_External& o) {
    QZ_ExternalBase::operator=(o);
    return *this;
}

template <class T>
QZ_External<T>& QZ_External<T>::operator=(QZ_External&& o) {
    QZ_ExternalBase::operator=(static_cast<const QZ_ExternalBase&>(o));
    return *this;
}

namespace qz {

// The linked object of a reference, as operator* gives it, made inline in
// every module that uses it: the library's own passes, which run once per
// equation, read through this instead of calling the exported member.
template <class T>
T& LinkedObject(QZ_External<T>& reference) {
    return *static_cast<T*>(static_cast<QZ_Type*>(reference.ExternalLink()));
}

}  // namespace qz

template <class T>
T& QZ_External<T>::operator*() {
    return qz::LinkedObject(*this);
}

template <class T>
const char* QZ_External<T>::ExternalTypeName() {
    return T::QZ_ContainerId();
}
