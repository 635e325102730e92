// Keyed arrays: arrays whose elements are addressed by two to four keys, each
// an integer or a text. One definition serves all 28 key combinations; the
// QZ_BASE_<kinds> names below are its instances, one letter per key. The
// members are defined once, in the model library (keyed_array_members.h),
// which exports every instance whole: a library of its own links to them.
//
// The elements live in the base's element vector, row-major over the key
// sets with the last key varying fastest. A lookup costs one set search per
// key; a new key grows the vector by empty slots, mostly in room it has
// already (qz_element_vector.h), and an element is made only when it is
// looked up or when the host asks for all.
#pragma once
#include <cstddef>
#include <type_traits>

#include "framework/export.h"
#include "framework/lib_new.h"
#include "host/qz_matrix.h"

enum class QZ_KeyKind { I, S };

template <QZ_KeyKind K>
using QZ_KeyArg = std::conditional_t<K == QZ_KeyKind::I, int, const char*>;

// An index set argument of SetDim, one per key whatever its kind.
template <QZ_KeyKind>
using QZ_KeySetArg = QZ_Set&;

template <QZ_KeyKind... Kinds>
class QZ_KeyedBase : public QZ_Matrix {
public:
    static constexpr int N = static_cast<int>(sizeof...(Kinds));
    static_assert(N >= 2 && N <= 4, "a keyed array has two to four keys");
    // Longest text key that an index text may carry, with its terminator.
    static constexpr std::size_t kTextKeyCapacity = 128;

    QZ_KeyedBase();
    QZ_KeyedBase(const QZ_KeyedBase& o);
    QZ_KeyedBase(QZ_KeyedBase&& o);
    ~QZ_KeyedBase() override;
    QZ_LIBRARY_ALLOCATION_DECLARED
    // Takes the source's key sets. The elements stay this array's own: each
    // one whose key combination the new key sets still hold moves to its
    // place in the new grid, the others are given back. A refused allocation
    // comes out as std::bad_alloc with the array whole: its own keys and
    // elements where the source's keys could not be copied, else the
    // source's keys and, where the grid had no room, no elements.
    QZ_KeyedBase& operator=(const QZ_KeyedBase& o);
    QZ_KeyedBase& operator=(QZ_KeyedBase&& o);

    // Declares the index set of each dimension, in key order; replaces the
    // sets (and the dependency on them) of an earlier call.
    void SetDim(QZ_KeySetArg<Kinds>... sets);
    // The element of a key tuple, made (with any new key) when missing.
    QZ_Type* Find(QZ_KeyArg<Kinds>... keys);
    // Writes the key tuple into the pending index string.
    void BuildIndexString(QZ_KeyArg<Kinds>... keys);

    QZ_Type* NewElement() override = 0;
    // Makes every missing element of the key grid; returns how many.
    int NewElements() override;
    // Reads "k1,k2,...)" and makes that element; does nothing when a key is
    // missing, malformed or (a text key) longer than the buffer allows.
    void CreateMissingArrayElement(const char* text) override;

private:
    static constexpr QZ_KeyKind kKinds[N] = {Kinds...};

    struct Key {
        Key() = default;
        Key(int v) : i(v) {}
        Key(const char* v) : s(v ? v : "") {}
        int i = 0;
        const char* s = "";
    };

    void ResetKeys();
    void CopyKeys(const QZ_KeyedBase& o);
    bool Contains(int k, const Key& key, int& pos) const;
    void Insert(int k, const Key& key, int pos);
    void BuildIndex(const Key* tuple);
    void KeepElementsAtTheirKeys(const QZ_SetValue* old);
    void LayOutGrid();  // an empty grid over the key sets
    QZ_Type* FindKeys(const Key* tuple);

    QZ_SetValue m_keys[N];
};

#define QZ_KEYED_I QZ_KeyKind::I
#define QZ_KEYED_S QZ_KeyKind::S
// Each instance is made once, in the model library, and exported from it.
#define QZ_KEYED(NAME, ...)                                     \
    extern template class QZ_EXPORT QZ_KeyedBase<__VA_ARGS__>; \
    using QZ_BASE_##NAME = QZ_KeyedBase<__VA_ARGS__>;
#include "framework/keyed_array_names.h"
#undef QZ_KEYED
