// Keyed arrays: arrays whose elements are addressed by two to four keys, each
// an integer or a text. One definition serves all 28 key combinations; the
// QZ_BASE_<kinds> names below are its instances, one letter per key.
//
// The elements live in the base's element vector, row-major over the key
// sets with the last key varying fastest. A lookup costs one set search per
// key; a new key grows the vector in place by inserting null slots, and an
// element is made only when it is looked up or when the host asks for all.
#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/lib_new.h"
#include "host/qz_matrix.h"

enum class QZ_KeyKind { I, S };

template <QZ_KeyKind K>
using QZ_KeyArg = std::conditional_t<K == QZ_KeyKind::I, int, const char*>;

template <QZ_KeyKind... Kinds>
class QZ_KeyedBase : public QZ_Matrix {
public:
    static constexpr int N = static_cast<int>(sizeof...(Kinds));
    static_assert(N >= 2 && N <= 4, "a keyed array has two to four keys");
    // Longest text key that an index text may carry, with its terminator.
    static constexpr std::size_t kTextKeyCapacity = 128;

    QZ_KeyedBase() : QZ_Matrix(N, m_keys) { ResetKeys(); }
    QZ_KeyedBase(const QZ_KeyedBase& o) : QZ_Matrix(o) { CopyKeys(o); }
    QZ_KeyedBase(QZ_KeyedBase&& o) : QZ_Matrix(o) { CopyKeys(o); }
    ~QZ_KeyedBase() override = default;
    QZ_LIBRARY_ALLOCATION
    // Takes the source's key sets. The elements stay this array's own: each
    // one whose key combination the new key sets still hold moves to its
    // place in the new grid, the others are given back.
    QZ_KeyedBase& operator=(const QZ_KeyedBase& o) {
        if (this == &o) return *this;
        QZ_Matrix::operator=(o);
        QZ_SetValue old[N];
        for (int k = 0; k < N; ++k) old[k] = m_keys[k];
        for (int k = 0; k < N; ++k) m_keys[k] = o.m_keys[k];
        KeepElementsAtTheirKeys(old);
        return *this;
    }
    QZ_KeyedBase& operator=(QZ_KeyedBase&& o) { return *this = static_cast<const QZ_KeyedBase&>(o); }

    template <class... Sets>
    void SetDim(Sets&... sets) {
        static_assert(sizeof...(Sets) == N, "one index set per key");
        CancelDependenceOnDeclaredSets();
        int k = 0;
        (DeclareSet(k++, sets), ...);
    }

    QZ_Type* Find(QZ_KeyArg<Kinds>... keys) {
        const Key tuple[N] = {Key(keys)...};
        return FindKeys(tuple);
    }

    void BuildIndexString(QZ_KeyArg<Kinds>... keys) {
        const Key tuple[N] = {Key(keys)...};
        BuildIndex(tuple);
    }

    QZ_Type* NewElement() override = 0;

    int NewElements() override {
        int sizes[N];
        int total = 1;
        for (int k = 0; k < N; ++k) {
            sizes[k] = m_keys[k].Size();
            total *= sizes[k];
        }
        // A copy starts with the source's keys and no slots: lay the grid out.
        if (m_elements.Elements() == 0 && total > 0) m_elements.AddNullEntries(0, 0, total);
        if (m_elements.Elements() != total) return 0;
        int count = 0;
        m_offset = m_elements.Elements();
        while (m_offset > 0) {
            --m_offset;
            if (m_elements.At(m_offset)) continue;
            Key tuple[N];
            int rest = m_offset;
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

    // Reads "k1,k2,...)" and makes that element; does nothing when a key is
    // missing, malformed or (a text key) longer than the buffer allows.
    void CreateMissingArrayElement(const char* text) override {
        Key tuple[N];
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

private:
    static constexpr QZ_KeyKind kKinds[N] = {Kinds...};

    struct Key {
        Key() = default;
        Key(int v) : i(v) {}
        Key(const char* v) : s(v ? v : "") {}
        int i = 0;
        const char* s = "";
    };

    void ResetKeys() {
        for (int k = 0; k < N; ++k) m_keys[k].ResetType(kKinds[k] == QZ_KeyKind::I ? QZ_SET_INTEGER : QZ_SET_STRING);
    }

    void CopyKeys(const QZ_KeyedBase& o) {
        BindKeySets(N, m_keys);
        for (int k = 0; k < N; ++k) m_keys[k] = o.m_keys[k];
    }

    bool Contains(int k, const Key& key, int& pos) const {
        return kKinds[k] == QZ_KeyKind::I ? m_keys[k].SetContains(key.i, pos) : m_keys[k].SetContains(key.s, pos);
    }

    void Insert(int k, const Key& key, int pos) {
        if (kKinds[k] == QZ_KeyKind::I) m_keys[k].SetAddAtOffset(key.i, pos);
        else m_keys[k].SetAddAtOffset(key.s, pos);
    }

    void BuildIndex(const Key* tuple) {
        for (int k = 0; k < N; ++k) {
            if (kKinds[k] == QZ_KeyKind::I) AddIndexToString(tuple[k].i, k);
            else AddIndexToString(tuple[k].s, k);
        }
    }

    void KeepElementsAtTheirKeys(const QZ_SetValue* old) {
        const int slots = m_elements.Elements();
        if (slots == 0) return;
        int oldSizes[N];
        int oldTotal = 1;
        for (int k = 0; k < N; ++k) {
            oldSizes[k] = old[k].Size();
            oldTotal *= oldSizes[k];
        }
        std::vector<std::pair<int, QZ_Type*>> kept;
        if (oldTotal == slots) {
            for (int offset = 0; offset < slots; ++offset) {
                QZ_Type* element = m_elements.At(offset);
                if (!element) continue;
                int rest = offset;
                int newOffset = 0;
                int stride = 1;
                bool found = true;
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
                element->AddRef();
                kept.emplace_back(newOffset, element);
            }
        }
        m_elements.Clear();
        if (kept.empty()) return;
        int total = 1;
        for (int k = 0; k < N; ++k) total *= m_keys[k].Size();
        m_elements.AddNullEntries(0, 0, total);
        for (auto& [offset, element] : kept) {
            m_elements.Put(offset, element);
            element->Release();
        }
    }

    QZ_Type* FindKeys(const Key* tuple) {
        const int slots = m_elements.Elements();
        int stride = 1;
        int offset = 0;
        for (int k = N - 1; k >= 0; --k) {
            int pos = 0;
            if (!Contains(k, tuple[k], pos)) {
                // Room for the new key's slots first: a refusal then leaves
                // the keys and the slots matching.
                if (slots != 0) {
                    const auto size = static_cast<std::size_t>(m_keys[k].Size());
                    m_elements.Reserve(static_cast<std::size_t>(m_elements.Elements()) / size * (size + 1));
                }
                Insert(k, tuple[k], pos);
                if (slots != 0) m_elements.AddNullEntries(pos, m_keys[k].Size() - 1, stride);
            }
            offset += pos * stride;
            if (k > 0) stride *= m_keys[k].Size();
        }
        if (slots == 0) m_elements.AddNullEntries(0, 0, m_keys[0].Size() * stride);
        m_offset = offset;
        if (QZ_Type* element = m_elements.At(offset)) return Found(offset, element);
        BuildIndex(tuple);
        return Found(offset, AddElement());
    }

    QZ_SetValue m_keys[N];
};

#define QZ_KEYED_I QZ_KeyKind::I
#define QZ_KEYED_S QZ_KeyKind::S
#define QZ_KEYED(NAME, ...) using QZ_BASE_##NAME = QZ_KeyedBase<__VA_ARGS__>;
#include "framework/keyed_array_names.h"
#undef QZ_KEYED
