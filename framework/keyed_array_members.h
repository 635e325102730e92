// The members of the keyed arrays, written once for every key combination.
// Included only where the library makes its 28 instances (keyed_array.cpp);
// everyone else links to those.
#pragma once
#include <new>
#include <utility>
#include <vector>

#include "framework/keyed_array.h"

// QZ_Matrix is handed this object's key set array. ResetKeys then gives each set the integer or
// text type of its key kind.
template <QZ_KeyKind... Kinds>
QZ_KeyedBase<Kinds...>::QZ_KeyedBase() : QZ_Matrix(N, m_keys) {
    ResetKeys();
}

// The base part is copied from o. CopyKeys then gives the base this object's own sets and copies
// o's keys into them.
template <QZ_KeyKind... Kinds>
QZ_KeyedBase<Kinds...>::QZ_KeyedBase(const QZ_KeyedBase& o) : QZ_Matrix(o) {
    CopyKeys(o);
}

// A named rvalue reference is an lvalue, so the base is copy-constructed and the source keeps its
// keys.
template <QZ_KeyKind... Kinds>
QZ_KeyedBase<Kinds...>::QZ_KeyedBase(QZ_KeyedBase&& o) : QZ_Matrix(o) {
    CopyKeys(o);
}

template <QZ_KeyKind... Kinds>
QZ_KeyedBase<Kinds...>::~QZ_KeyedBase() = default;

QZ_LIBRARY_ALLOCATION_MEMBERS((template <QZ_KeyKind... Kinds>), QZ_KeyedBase<Kinds...>)

template <QZ_KeyKind... Kinds>
QZ_KeyedBase<Kinds...>& QZ_KeyedBase<Kinds...>::operator=(const QZ_KeyedBase& o) {
    if (this == &o) return *this;
    QZ_Matrix::operator=(o);
    // The other's keys are copied first and then taken in one step with the
    // old ones kept aside, so that a refusal never leaves keys that the grid
    // does not match.
    QZ_SetValue taken[N], old[N];
    // Copying may throw before m_keys is touched, and then the array keeps its own keys and
    // elements.
    for (int k = 0; k < N; ++k) taken[k] = o.m_keys[k];
    for (int k = 0; k < N; ++k) {
        // old holds the previous key sets so that KeepElementsAtTheirKeys can find where each
        // element's keys now sit.
        static_cast<SUValue&>(old[k]) = std::move(m_keys[k]);
        static_cast<SUValue&>(m_keys[k]) = std::move(taken[k]);
    }
    KeepElementsAtTheirKeys(old);
    return *this;
}

template <QZ_KeyKind... Kinds>
QZ_KeyedBase<Kinds...>& QZ_KeyedBase<Kinds...>::operator=(QZ_KeyedBase&& o) {
    // This forwards to the copy assignment, so the source is left as it was.
    return *this = static_cast<const QZ_KeyedBase&>(o);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::SetDim(QZ_KeySetArg<Kinds>... sets) {
    CancelDependenceOnDeclaredSets();
    // The fold's comma operator runs left to right, so SetDim(a, b, c) declares a as dimension 0,
    // b as 1 and c as 2.
    int k = 0;
    (DeclareSet(k++, sets), ...);
}

template <QZ_KeyKind... Kinds>
QZ_Type* QZ_KeyedBase<Kinds...>::Find(QZ_KeyArg<Kinds>... keys) {
    const Key tuple[N] = {Key(keys)...};
    return FindKeys(tuple);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::BuildIndexString(QZ_KeyArg<Kinds>... keys) {
    const Key tuple[N] = {Key(keys)...};
    BuildIndex(tuple);
}

template <QZ_KeyKind... Kinds>
int QZ_KeyedBase<Kinds...>::NewElements() {
    int sizes[N];
    long long total = 1;
    for (int k = 0; k < N; ++k) {
        sizes[k] = m_keys[k].Size();
        total *= sizes[k];
    }
    // A copy starts with the source's keys and no slots: lay the grid out.
    if (m_elements.Elements() == 0 && total > 0) LayOutGrid();
    // When the slot count differs from the product of the key set sizes, nothing is made and 0 is
    // returned.
    if (m_elements.Elements() != total) return 0;
    int count = 0;
    // Slots are walked from the last one down. m_offset holds the slot and BuildIndex writes its
    // keys before each AddElement, as in FindKeys, and only non-null results are counted.
    m_offset = m_elements.Elements();
    while (m_offset > 0) {
        --m_offset;
        if (m_elements.At(m_offset)) continue;
        Key tuple[N];
        int rest = m_offset;
        // The last key varies fastest. For sizes {2,3} and offset 4, key 1 gets position 4%3=1 and
        // key 0 gets 1%2=1, since 1*3+1 = 4.
        for (int k = N - 1; k >= 0; --k) {
            int pos = sizes[k] ? rest % sizes[k] : 0;
            rest = sizes[k] ? rest / sizes[k] : 0;
            tuple[k] = kKinds[k] == QZ_KeyKind::I ? Key(m_keys[k].Integer(pos)) : Key(m_keys[k].String(pos));
        }
        BuildIndex(tuple);
        if (AddElement()) ++count;
    }
    return count;
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::CreateMissingArrayElement(const char* text) {
    Key tuple[N];
    // Each text key is read into a buffer of its own, so every tuple entry stays valid until
    // FindKeys. Keys end at ',' and the last one ends at ')', as in "a,2,b)" for three keys; any
    // key that fails to read ends the call.
    char buffers[N][kTextKeyCapacity];
    for (int k = 0; k < N; ++k) {
        const char delimiter = k + 1 < N ? ',' : ')';
        if (kKinds[k] == QZ_KeyKind::I) {
            int value = 0;
            if (!ReadIndex(text, value, delimiter)) return;
            tuple[k] = Key(value);
        } else {
            if (!ReadIndex(text, buffers[k], kTextKeyCapacity, delimiter)) return;
            tuple[k] = Key(static_cast<const char*>(buffers[k]));
        }
    }
    FindKeys(tuple);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::ResetKeys() {
    for (int k = 0; k < N; ++k) m_keys[k].ResetType(kKinds[k] == QZ_KeyKind::I ? QZ_SET_INTEGER : QZ_SET_STRING);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::CopyKeys(const QZ_KeyedBase& o) {
    // BindKeySets is handed this object's own sets, as the default constructor hands them to
    // QZ_Matrix, before o's keys are copied in.
    BindKeySets(N, m_keys);
    for (int k = 0; k < N; ++k) m_keys[k] = o.m_keys[k];
}

template <QZ_KeyKind... Kinds>
bool QZ_KeyedBase<Kinds...>::Contains(int k, const Key& key, int& pos) const {
    // When the key is absent, FindKeys inserts it at the pos that this call sets.
    return kKinds[k] == QZ_KeyKind::I ? m_keys[k].SetContains(key.i, pos) : m_keys[k].SetContains(key.s, pos);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::Insert(int k, const Key& key, int pos) {
    if (kKinds[k] == QZ_KeyKind::I) m_keys[k].SetAddAtOffset(key.i, pos);
    else m_keys[k].SetAddAtOffset(key.s, pos);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::BuildIndex(const Key* tuple) {
    for (int k = 0; k < N; ++k) {
        if (kKinds[k] == QZ_KeyKind::I) AddIndexToString(tuple[k].i, k);
        else AddIndexToString(tuple[k].s, k);
    }
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::KeepElementsAtTheirKeys(const QZ_SetValue* old) {
    const int slots = m_elements.Elements();
    // No slots means no grid, so there is nothing to keep.
    if (slots == 0) return;
    int oldSizes[N];
    int oldTotal = 1;
    for (int k = 0; k < N; ++k) {
        oldSizes[k] = old[k].Size();
        oldTotal *= oldSizes[k];
    }
    // Each element kept holds a reference here until the new grid holds it:
    // where the grid cannot be laid out, it is given back with the rest.
    std::vector<std::pair<int, QZ_Type*>> kept;
    struct Held {
        std::vector<std::pair<int, QZ_Type*>>& kept;
        ~Held() {
            for (auto& held : kept) held.second->Release();
        }
    } held{kept};
    // Elements are remapped only when the slot count equals the old grid size; otherwise every
    // slot is cleared and none is kept.
    if (oldTotal == slots) {
        // Room for every element first; without it the array keeps none.
        std::size_t count = 0;
        for (int offset = 0; offset < slots; ++offset) count += m_elements.At(offset) ? 1 : 0;
        try {
            // The room is reserved before any AddRef, so a refusal clears the slots with no extra
            // references held and then rethrows.
            kept.reserve(count);
        } catch (const std::bad_alloc&) {
            m_elements.Clear();
            throw;
        }
        for (int offset = 0; offset < slots; ++offset) {
            QZ_Type* element = m_elements.At(offset);
            if (!element) continue;
            int rest = offset;
            int newOffset = 0;
            int stride = 1;
            bool found = true;
            // Each old key is looked up in the new set, and the offset is rebuilt with the new
            // sizes. Going from {a,b}×{x,y,z} to {b}×{x,z} moves offset 5, which is (b,z), to
            // 0*2+1 = 1. An element with a dropped key is skipped.
            for (int k = N - 1; k >= 0 && found; --k) {
                const int p = rest % oldSizes[k];
                rest /= oldSizes[k];
                int pos = 0;
                found = kKinds[k] == QZ_KeyKind::I ? m_keys[k].SetContains(old[k].Integer(p), pos)
                                                    : m_keys[k].SetContains(old[k].String(p), pos);
                newOffset += pos * stride;
                stride *= m_keys[k].Size();
            }
            if (!found) continue;
            kept.emplace_back(newOffset, element);
            // The extra reference keeps the element alive through Clear. Held gives it back when
            // the function ends, including when LayOutGrid throws.
            element->AddRef();
        }
    }
    m_elements.Clear();
    // With nothing kept, the array is left without slots, and NewElements or FindKeys lays the
    // grid out later.
    if (kept.empty()) return;
    LayOutGrid();
    for (auto& [offset, element] : kept) m_elements.Put(offset, element);
}

template <QZ_KeyKind... Kinds>
void QZ_KeyedBase<Kinds...>::LayOutGrid() {
    int sizes[N];
    for (int k = 0; k < N; ++k) sizes[k] = m_keys[k].Size();
    m_elements.LayOut(N, sizes);
}

template <QZ_KeyKind... Kinds>
QZ_Type* QZ_KeyedBase<Kinds...>::FindKeys(const Key* tuple) {
    // Without slots, a new key goes into its set only, and the grid is laid out once after the
    // loop over the final sizes.
    const bool laidOut = m_elements.Elements() != 0;
    bool grown = false;
    int positions[N];
    int stride = 1;
    int offset = 0;
    std::size_t place = 0;
    // Keys go from last to first, so stride already counts the grown sizes of later keys.
    // Positions (1,2) over sizes {2,3} give offset 2 + 1*3 = 5.
    for (int k = N - 1; k >= 0; --k) {
        int& pos = positions[k];
        pos = 0;
        if (!Contains(k, tuple[k], pos)) {
            // Room for the new key's slots first: a refusal then leaves
            // the keys and the slots matching.
            if (laidOut) m_elements.MakeRoomForKey(k, ExpectedKeys(k));
            Insert(k, tuple[k], pos);
            KeyAdded(k, pos);
            if (laidOut) m_elements.InsertKey(k, pos);
            grown = true;
        }
        offset += pos * stride;
        // place uses the element vector's own strides, which need not equal the key set sizes.
        place += static_cast<std::size_t>(pos) * m_elements.Stride(k);
        if (k > 0) stride *= m_keys[k].Size();
    }
    // A grid laid out here, or again for a new key, has new strides: the
    // place is summed anew.
    if (!laidOut) LayOutGrid();
    if (grown || !laidOut) {
        place = 0;
        for (int k = 0; k < N; ++k) place += static_cast<std::size_t>(positions[k]) * m_elements.Stride(k);
    }
    m_offset = offset;
    // A missing element is added only after m_offset and the index string are set, as in
    // NewElements.
    if (QZ_Type* element = m_elements.AtPlace(place)) return Found(place, element);
    BuildIndex(tuple);
    return Found(place, AddElement());
}
