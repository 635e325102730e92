// One of the two arrays (rows, columns) that the expression pass writes
// through its cursors: one entry per non-zero, -1 where nothing was written.
//
// The array is not filled with -1 when it is made: the pass overwrites nearly
// every entry, so filling it first would write the whole array twice. Entries
// become -1 when the pass skips over them (a write past the furthest one so
// far fills the gap), and the rest when the array is read.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class QZ_CursorArray {
public:
    // An allocator that leaves the entries that resize adds uninitialised.
    template <class T>
    struct Uninitialised : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = Uninitialised<U>;
        };
        Uninitialised() = default;
        template <class U>
        Uninitialised(const Uninitialised<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Vector = std::vector<std::int64_t, Uninitialised<std::int64_t>>;

    // `count` entries, every one of them unwritten; the capacity is kept.
    void Prepare(std::size_t count) {
        m_entries.clear();
        m_filled = 0;
        m_entries.resize(count);
    }
    void Clear() {
        m_entries.clear();
        m_filled = 0;
    }

    std::int64_t* Data() { return m_entries.data(); }
    std::size_t Size() const { return m_entries.size(); }
    std::size_t Capacity() const { return m_entries.capacity(); }
    // Whether `at` points at an entry.
    bool Holds(const std::int64_t* at) const {
        return at >= m_entries.data() && at < m_entries.data() + m_entries.size();
    }

    // Writes the entry at `at` (which Holds), -1 into any entry skipped
    // before it.
    void Write(std::int64_t* at, std::int64_t value) {
        const std::size_t k = static_cast<std::size_t>(at - m_entries.data());
        if (k > m_filled) std::fill(m_entries.data() + m_filled, at, std::int64_t{-1});
        *at = value;
        if (k >= m_filled) m_filled = k + 1;
    }

    // The entries, those never written -1.
    const Vector& Entries() const {
        if (m_filled < m_entries.size()) {
            std::fill(m_entries.begin() + static_cast<std::ptrdiff_t>(m_filled), m_entries.end(), std::int64_t{-1});
            m_filled = m_entries.size();
        }
        return m_entries;
    }

private:
    // Reading fills the unwritten tail, which changes no entry's meaning.
    mutable Vector m_entries;
    mutable std::size_t m_filled = 0;  // entries before this one are defined
};
