// QZ_Virtual<T>: a placeholder property (itself a string parameter) standing
// for a separate object of type T, its current object, which the host makes
// through NewDefaultVirtual and owns.
#pragma once
#include "framework/lib_new.h"
#include "framework/library_owned.h"
#include "framework/refusal.h"
#include "host/qz_links.h"

template <class T>
class QZ_Virtual : public QZ_VirtualBase {
public:
    QZ_Virtual() : QZ_VirtualBase(nullptr) { QZ_STRINGPARAMETER::InitializeSystemAttributes(); }
    QZ_Virtual(const QZ_Virtual&) = delete;
    ~QZ_Virtual() override = default;
    QZ_LIBRARY_ALLOCATION
    QZ_Virtual& operator=(const QZ_Virtual& o) {
        QZ_VirtualBase::operator=(o);
        return *this;
    }
    QZ_Virtual& operator=(QZ_Virtual&& o) {
        QZ_VirtualBase::operator=(static_cast<const QZ_VirtualBase&>(o));
        return *this;
    }

    // The current object; qz::Refused when the host could not make one.
    T& operator*() { return qz::Made<T>(VirtualLink()); }

    // A new default T, with no reference added, or null when the host
    // allocator refuses.
    QZ_Type* NewDefaultVirtual() override {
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

    const char* VirtualBaseType() override { return T::QZ_ContainerId(); }
};
