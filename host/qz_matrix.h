// Arrays of properties: the array base QZ_Matrix, over its element vector
// (qz_element_vector.h), and the host's one-key arrays QZ_BASE_I (integer
// key) and QZ_BASE_S (text key).
#pragma once
#include "host/qz_host_api.h"
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/qz_container.h"
#include "host/qz_element_vector.h"

namespace qzhost {
class ArrayGrowth;
}

class QZ_HOST_API QZ_Matrix : public QZ_Type {
public:
    QZ_Matrix();
    QZ_Matrix(int keyCount, QZ_SetValue* keySets);
    QZ_Matrix(const QZ_Matrix&);
    QZ_Matrix& operator=(const QZ_Matrix&);  // declared sets and elements stay each array's own
    ~QZ_Matrix() override;
    static const char* QZ_ContainerId();

    // The element factory of the typed array.
    virtual QZ_Type* NewElement() = 0;
    // Makes every missing element of the key grid; returns how many.
    virtual int NewElements();
    // Makes the element named by an index text such as "3,4)".
    virtual void CreateMissingArrayElement(const char* text);
    // Port arrays: the ports held as elements.
    virtual int PortCount(bool all) const;
    virtual QZ_Type* GetPort(int& index, bool all);

    // Takes the keys of `o`, in its spelling (a text key held here in
    // another letter case is that key), and holds, at the keys of each
    // element of `o`, an element of its own that takes that element's state
    // (qzhost::CopyObjectState); the keys that `o` does not hold go, with
    // their elements, and so do the elements at keys where `o` has none. The
    // sets this array is declared over stay as they are. An array of other
    // kinds of keys takes nothing. A refused allocation comes out as
    // std::bad_alloc, the array whole, a slot for each key it holds; the
    // elements copied so far stay. An array with a grid over its keys gives
    // back those that `o` lacks, then takes those of `o` one by one:
    // refused, it holds the keys it held that `o` holds and those of `o`
    // taken so far (keys {1, 3, 5} with no element, `o`'s {2, 4, 6}: {2, 4},
    // say). One with no grid over its keys (a new array's) takes the keys of
    // `o` with their grid in one step, or, refused before that, holds what
    // it held.
    void TakeElementsOf(const QZ_Matrix& o);
    // Becomes a whole copy of `o`: its keys and, at the keys of each element
    // of `o`, an element of its own that takes that element's state, and
    // nothing else, as a new array that took them would hold. The copy is
    // built beside what the array holds and takes its place once whole: a
    // refused allocation comes out as std::bad_alloc with the array as it
    // was and nothing of the copy held. An array of other keys takes
    // nothing. The sets this array is declared over stay its own.
    void TakeCopyOf(const QZ_Matrix& o);
    void CancelDependenceOnDeclaredSets();
    // Gives back the keys, with their elements, that `declared` no longer
    // holds, of each key that the array declares over it: a key set laid out
    // smaller takes the array's grid with it. Never refused.
    void KeepKeysWithin(const QZ_Set& declared);
    QZ_Set* DeclaredSet(int k) const { return k < m_declaredCount ? m_declaredSets[k] : nullptr; }
    int DeclaredSetCount() const { return m_declaredCount; }
    int KeyCount() const { return m_keyCount; }
    const QZ_SetValue& KeySet(int k) const { return m_keySets[k]; }
    const QZ_LongPtrVectorOwnsData& ElementVector() const { return m_elements; }
    int CurrentOffset() const { return m_offset; }

    void DependencyGone(QZ_VarParamProp* source) override;
    const char* KindName() const override;

protected:
    // Creates the element for the pending index string at m_offset.
    QZ_Type* AddElement();
    // Every lookup ends here with the element it found (or made) at `place`
    // of the element vector: the equation system numbers that element through
    // the slot beside it, not through the element. Returns the element.
    QZ_Type* Found(std::size_t place, QZ_Type* element);
    void AddIndexToString(int key, int position);
    // Writes the keys of `o`'s slot at `offset` into the pending index string.
    void AddIndexOfSlot(const QZ_Matrix& o, int offset);
    void AddIndexToString(const char* key, int position);
    // Reads one key from the front of text up to the delimiter and moves text
    // past it. Blanks around the key and quotes around a text key are dropped;
    // a quoted key may hold the delimiters, and its own quote doubled (the
    // element names that AddIndexToString makes write a text key's " so).
    // Fails when there is no delimiter, the key is empty or not an integer, or
    // a text key does not fit the buffer with its terminator.
    static bool ReadIndex(const char*& text, int& key, char delimiter);
    static bool ReadIndex(const char*& text, char* buffer, std::size_t capacity, char delimiter);
    void DeclareSet(int k, QZ_Set& set);
    void KeepKeysIn(int k, const QZ_SetValue& within);
    // Every lookup that adds a key tells of it here, once the key is in key
    // set k at `pos`: a pass that fails for want of memory gives back the
    // keys it added (qz_array_growth.h).
    void KeyAdded(int k, int pos);
    // How many keys key k is expected to hold in the end: the size of its
    // declared set (0 when it has none), which the element vector makes
    // room for at most as the key grows towards it.
    int ExpectedKeys(int k) const;
    // The one-key arrays' lookup and fill over their key set: the element of
    // a key, made (with its slot) when missing; every missing element of the
    // set, named by the keys that `keyAt` reads. Defined in qz_matrix.cpp for
    // QZ_BASE_I (int) and QZ_BASE_S (const char*).
    template <class Key>
    QZ_Type* FindOneKey(QZ_SetValue& keys, Key key);
    template <class Key>
    int NewOneKeyElements(const QZ_SetValue& keys, Key (QZ_SetValue::*keyAt)(int) const);
    // A keyed array's key sets live in the derived object: bind them after a copy.
    void BindKeySets(int keyCount, QZ_SetValue* keySets) {
        m_keyCount = keyCount;
        m_keySets = keySets;
    }

    int m_offset = 0;
    QZ_Set* m_declaredSets[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_declaredCount = 0;
    QZ_LongPtrVectorOwnsData m_elements;

private:
    friend class qzhost::ArrayGrowth;
    // The array in the growth record of the pass that runs: joined as it
    // first grows in the pass, with the keys it held then; left, and its
    // growth kept, when it is given another array's keys.
    bool JoinGrowth();
    void LeaveGrowth();
    // Whether `o` holds keys of the same count and kinds as this array's.
    bool KeysAlike(const QZ_Matrix& o) const;
    // Whether the grid is laid out over the keys held: a slot for each
    // combination of them.
    bool GridOverKeys() const;
    // Adds to key k each key of `theirs` that it lacks, with its slots, and
    // gives each it holds the spelling of `theirs`.
    void TakeKeysOf(int k, const QZ_SetValue& theirs);
    // Copies the keys of `o` into `keys` and, where `o` has a grid over its
    // keys, lays out an empty one of their sizes in `grid`: what the array
    // takes in one step (TakeKeysAndGrid) once it is made.
    void CopyKeysAndGridOf(const QZ_Matrix& o, QZ_SetValue* keys, QZ_LongPtrVectorOwnsData& grid) const;
    // Takes `keys` and `grid` in place of its own, which go with them.
    void TakeKeysAndGrid(QZ_SetValue* keys, QZ_LongPtrVectorOwnsData& grid) noexcept;
    // Whether the element at `offset` is at keys the array held before it
    // grew in the pass.
    bool AtHeldKeys(int offset) const;
    // Drops the keys added in the pass, with their slots and elements, and
    // gives back the elements made at the keys held before. Never refused.
    void GiveBackGrowth();

    int m_keyCount = 0;
    QZ_SetValue* m_keySets = nullptr;
    std::string m_indexString;
    // Its place in the growth record it joined (the record's number; 0:
    // none), and the keys it held when it joined: for each key k the
    // m_held[k] positions from m_heldFrom[k] on, which keys added before or
    // after them move along (a key added among them counts with them).
    std::uint64_t m_growthRecord = 0;
    QZ_Matrix* m_grownBefore = nullptr;
    QZ_Matrix* m_grownAfter = nullptr;
    int m_heldFrom[4] = {};
    int m_held[4] = {};
    bool m_madeAtHeldKeys = false;  // it made elements at keys it held
};

// One-key array with an integer key.
class QZ_HOST_API QZ_BASE_I : public QZ_Matrix {
public:
    QZ_BASE_I();
    QZ_BASE_I(const QZ_BASE_I&);
    QZ_BASE_I(QZ_BASE_I&&);
    QZ_BASE_I& operator=(const QZ_BASE_I&);
    QZ_BASE_I& operator=(QZ_BASE_I&&);
    ~QZ_BASE_I() override;

    void SetDim(QZ_Set& set);
    QZ_Type* Find(int key);
    int NewElements() override;
    void CreateMissingArrayElement(const char* text) override;

private:
    QZ_SetValue m_key;
};

// One-key array with a text key.
class QZ_HOST_API QZ_BASE_S : public QZ_Matrix {
public:
    QZ_BASE_S();
    QZ_BASE_S(const QZ_BASE_S&);
    QZ_BASE_S(QZ_BASE_S&&);
    QZ_BASE_S& operator=(const QZ_BASE_S&);
    QZ_BASE_S& operator=(QZ_BASE_S&&);
    ~QZ_BASE_S() override;

    void SetDim(QZ_Set& set);
    QZ_Type* Find(const char* key);
    int NewElements() override;
    void CreateMissingArrayElement(const char* text) override;

private:
    QZ_SetValue m_key;
};
