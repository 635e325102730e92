// QZ_Virtual<T>: a placeholder property (itself a string parameter) standing
// for a separate object of type T, its current object, which the host makes
// through NewDefaultVirtual and owns.
//
// The members are defined out of the class, so none is inline: the model
// library exports every member of the instances that it makes, and a module
// that imports an instance (QZ_EXTERN_WRAPPERS) finds each member it calls
// there, however it was built.
#pragma once
#include "framework/lib_new.h"
#include "framework/library_owned.h"
#include "framework/refusal.h"
#include "host/qz_links.h"

template <class T>
class QZ_Virtual : public QZ_VirtualBase {
public:
    QZ_Virtual();
    QZ_Virtual(const QZ_Virtual&) = delete;
    ~QZ_Virtual() override;
    QZ_LIBRARY_ALLOCATION_DECLARED
    QZ_Virtual& operator=(const QZ_Virtual& o);
    QZ_Virtual& operator=(QZ_Virtual&& o);

    // The current object; qz::Refused when the host could not make one.
    T& operator*();

    // A new default T, with no reference added, or null when the host
    // allocator refuses.
    QZ_Type* NewDefaultVirtual() override;

    const char* VirtualBaseType() override;
};

template <class T>
QZ_Virtual<T>::QZ_Virtual() : QZ_VirtualBase(nullptr) {
    QZ_STRINGPARAMETER::InitializeSystemAttributes();
}

template <class T>
QZ_Virtual<T>::~QZ_Virtual() = default;

QZ_LIBRARY_ALLOCATION_MEMBERS((template <class T>), QZ_Virtual<T>)

template <class T>
QZ_Virtual<T>& QZ_Virtual<T>::operator=(const QZ_Virtual& o) {
    QZ_VirtualBase::operator=(o);
    return *this;
}

template <class T>
QZ_Virtual<T>& QZ_Virtual<T>::operator=(QZ_Virtual&& o) {
    QZ_VirtualBase::operator=(static_cast<const QZ_VirtualBase&>(o));
    return *this;
}

namespace qz {

// The current object of a placeholder, as operator* gives it, made inline in
// every module that uses it: the library's own passes, which run once per
// equation, read through this instead of calling the exported member.
template <class T>
T& CurrentObject(QZ_Virtual<T>& placeholder) {
    return Made<T>(placeholder.VirtualLink());
}

}  // namespace qz

template <class T>
T& QZ_Virtual<T>::operator*() {
    return qz::CurrentObject(*this);
}

template <class T>
QZ_Type* QZ_Virtual<T>::NewDefaultVirtual() {
    if constexpr (qz::kIsGeneratedType<T>) {
        return qz::LibNew<T>(true, static_cast<QZ_Container*>(nullptr));
    } else if constexpr (std::is_constructible_v<T, bool>) {
        // A parameter type, perhaps the host's own class: it gets the
        // library's deleting destructor, like an array element.
        return qz::LibNew<qz::LibraryOwned<T>>(true);
    } else {
        return qz::LibNew<T>();
    }
}

template <class T>
const char* QZ_Virtual<T>::VirtualBaseType() {
    return T::QZ_ContainerId();
}
