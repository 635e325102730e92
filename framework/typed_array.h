// Typed arrays of one, two or three integer keys. The base finds or adds the
// element for a key tuple; the typed array makes a missing element when the
// host asks for it (NewElement). An element that cannot be made is reported
// by qz::Refused from the element access, never as a null reference.
//
// An assignment (a move copies) makes the array a whole copy of the other:
// its keys and, at each of its elements, an element of its own with that
// element's state, and nothing of what the array held before
// (QZ_Matrix::TakeCopyOf), whatever its number of keys. The copy is built
// beside and takes the array's place once whole: a refused copy throws
// std::bad_alloc with the array as it was, its keys and elements, holding
// nothing of the copy.
//
// The members are defined out of the classes, so none is inline: the model
// library makes and exports the instances that its types hold
// (framework/typed_array_names.h), and a module that uses one of those finds
// each member it calls there, however it was built.
#pragma once
#include <utility>

#include "framework/keyed_array.h"
#include "framework/lib_new.h"
#include "framework/library_owned.h"
#include "framework/refusal.h"
#include "host/qz_matrix.h"
#include "host/qz_params.h"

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

// The element of a typed array for its keys, made when missing, as the
// array's element access gives it, made inline in every module that uses it:
// the library's own passes, which run once per equation, read through this
// instead of calling the exported member.
template <class Array, class... Keys>
typename Array::Element& ElementAt(Array& array, Keys... keys) {
    return Made<typename Array::Element>(array.Find(keys...));
}

}  // namespace qz

// The members of a typed array of one, two or three integer keys; KEYS are the
// parameters of its element access and ARGS their names, in parentheses.
#define QZ_TYPED_ARRAY_DECLARATIONS(ARRAY, KEYS) \
public:                                          \
    using Element = T;                           \
    ARRAY();                                     \
    ARRAY(const ARRAY& o);                       \
    ARRAY(ARRAY&& o);                            \
    ~ARRAY() override;                           \
    QZ_LIBRARY_ALLOCATION_DECLARED               \
    ARRAY& operator=(const ARRAY& o);            \
    ARRAY& operator=(ARRAY&& o);                 \
    ARRAY& operator*();                          \
    ARRAY& v();                                  \
    T& operator() KEYS;                          \
    QZ_Type* NewElement() override;

#define QZ_TYPED_ARRAY_DEFINITIONS(ARRAY, BASE, KEYS, ARGS)                                                 \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>::ARRAY() = default;                                                                       \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>::ARRAY(const ARRAY& o) : BASE(o) {}                                                       \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>::ARRAY(ARRAY&& o) : BASE(std::move(o)) {}                                                 \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>::~ARRAY() = default;                                                                      \
    QZ_LIBRARY_ALLOCATION_MEMBERS((template <class T, class T2>), ARRAY<T, T2>)                            \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>& ARRAY<T, T2>::operator=(const ARRAY& o) {                                                \
        if (this == &o) return *this;                                                                      \
        TakeCopyOf(o);                                                                                     \
        QZ_Matrix::operator=(o);                                                                           \
        return *this;                                                                                      \
    }                                                                                                      \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>& ARRAY<T, T2>::operator=(ARRAY&& o) {                                                     \
        return *this = static_cast<const ARRAY&>(o);                                                       \
    }                                                                                                      \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>& ARRAY<T, T2>::operator*() {                                                              \
        return *this;                                                                                      \
    }                                                                                                      \
    template <class T, class T2>                                                                           \
    ARRAY<T, T2>& ARRAY<T, T2>::v() {                                                                      \
        return *this;                                                                                      \
    }                                                                                                      \
    template <class T, class T2>                                                                           \
    T& ARRAY<T, T2>::operator() KEYS {                                                                     \
        return qz::ElementAt(*this, QZ_UNPARENTHESISED ARGS);                                              \
    }                                                                                                      \
    template <class T, class T2>                                                                           \
    QZ_Type* ARRAY<T, T2>::NewElement() {                                                                  \
        return qz::NewArrayElement<T>();                                                                   \
    }

template <class T, class T2>
class QZ_ARRAY_I : public QZ_BASE_I {
    QZ_TYPED_ARRAY_DECLARATIONS(QZ_ARRAY_I, (int k1))
};
QZ_TYPED_ARRAY_DEFINITIONS(QZ_ARRAY_I, QZ_BASE_I, (int k1), (k1))

template <class T, class T2>
class QZ_ARRAY_II : public QZ_BASE_II {
    QZ_TYPED_ARRAY_DECLARATIONS(QZ_ARRAY_II, (int k1, int k2))
};
QZ_TYPED_ARRAY_DEFINITIONS(QZ_ARRAY_II, QZ_BASE_II, (int k1, int k2), (k1, k2))

template <class T, class T2>
class QZ_ARRAY_III : public QZ_BASE_III {
    QZ_TYPED_ARRAY_DECLARATIONS(QZ_ARRAY_III, (int k1, int k2, int k3))
};
QZ_TYPED_ARRAY_DEFINITIONS(QZ_ARRAY_III, QZ_BASE_III, (int k1, int k2, int k3), (k1, k2, k3))

// The instances that the library's types hold: made once, in the model
// library (framework/typed_array.cpp), and exported from it.
class QZ_SECTIONDATAMODEL;
#define QZ_TYPED_ARRAY(ARRAY, T) extern template class QZ_EXPORT ARRAY<T, T>;
#include "framework/typed_array_names.h"
#undef QZ_TYPED_ARRAY
