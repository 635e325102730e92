// Typed arrays of one, two or three integer keys. The base finds or adds the
// element for a key tuple; the typed array makes a missing element when the
// host asks for it (NewElement). An element that cannot be made is reported
// by qz::Refused from the element access, never as a null reference.
#pragma once
#include "framework/keyed_array.h"
#include "framework/lib_new.h"
#include "framework/library_owned.h"
#include "framework/refusal.h"
#include "host/qz_matrix.h"

namespace qz {

// A new element of type T, with no reference added, or null when the host
// allocator refuses. Generated types register their members on themselves;
// host classes get the library's deleting destructor.
template <class T>
QZ_Type* NewArrayElement() {
    if constexpr (kIsGeneratedType<T>) {
        return LibNew<T>(true, static_cast<QZ_Container*>(nullptr));
    } else {
        return LibNew<LibraryOwned<T>>(true);
    }
}

}  // namespace qz

template <class T, class T2>
class QZ_ARRAY_I : public QZ_BASE_I {
public:
    QZ_ARRAY_I() = default;
    QZ_ARRAY_I(const QZ_ARRAY_I& o) : QZ_BASE_I(o) {}
    QZ_ARRAY_I(QZ_ARRAY_I&& o) : QZ_BASE_I(std::move(o)) {}
    ~QZ_ARRAY_I() override = default;
    QZ_LIBRARY_ALLOCATION
    QZ_ARRAY_I& operator=(const QZ_ARRAY_I& o) {
        QZ_BASE_I::operator=(o);
        return *this;
    }
    QZ_ARRAY_I& operator=(QZ_ARRAY_I&& o) {
        QZ_BASE_I::operator=(std::move(o));
        return *this;
    }
    QZ_ARRAY_I& operator*() { return *this; }
    QZ_ARRAY_I& v() { return *this; }
    T& operator()(int k1) { return qz::Made<T>(Find(k1)); }
    QZ_Type* NewElement() override { return qz::NewArrayElement<T>(); }
};

template <class T, class T2>
class QZ_ARRAY_II : public QZ_BASE_II {
public:
    QZ_ARRAY_II() = default;
    QZ_ARRAY_II(const QZ_ARRAY_II& o) : QZ_BASE_II(o) {}
    QZ_ARRAY_II(QZ_ARRAY_II&& o) : QZ_BASE_II(std::move(o)) {}
    ~QZ_ARRAY_II() override = default;
    QZ_LIBRARY_ALLOCATION
    QZ_ARRAY_II& operator=(const QZ_ARRAY_II& o) {
        QZ_BASE_II::operator=(o);
        return *this;
    }
    QZ_ARRAY_II& operator=(QZ_ARRAY_II&& o) {
        QZ_BASE_II::operator=(std::move(o));
        return *this;
    }
    QZ_ARRAY_II& operator*() { return *this; }
    QZ_ARRAY_II& v() { return *this; }
    T& operator()(int k1, int k2) { return qz::Made<T>(Find(k1, k2)); }
    QZ_Type* NewElement() override { return qz::NewArrayElement<T>(); }
};

template <class T, class T2>
class QZ_ARRAY_III : public QZ_BASE_III {
public:
    QZ_ARRAY_III() = default;
    QZ_ARRAY_III(const QZ_ARRAY_III& o) : QZ_BASE_III(o) {}
    QZ_ARRAY_III(QZ_ARRAY_III&& o) : QZ_BASE_III(std::move(o)) {}
    ~QZ_ARRAY_III() override = default;
    QZ_LIBRARY_ALLOCATION
    QZ_ARRAY_III& operator=(const QZ_ARRAY_III& o) {
        QZ_BASE_III::operator=(o);
        return *this;
    }
    QZ_ARRAY_III& operator=(QZ_ARRAY_III&& o) {
        QZ_BASE_III::operator=(std::move(o));
        return *this;
    }
    QZ_ARRAY_III& operator*() { return *this; }
    QZ_ARRAY_III& v() { return *this; }
    T& operator()(int k1, int k2, int k3) { return qz::Made<T>(Find(k1, k2, k3)); }
    QZ_Type* NewElement() override { return qz::NewArrayElement<T>(); }
};
