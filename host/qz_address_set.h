// A set of object addresses in one open table: no allocation per member, so a
// million members cost one block of a few megabytes. Erased members leave a
// mark that the next growth clears.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class QZ_AddressSet {
public:
    bool Contains(const void* address) const {
        if (m_slots.empty()) return false;
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(address);
        for (std::size_t i = Home(key);; i = Next(i)) {
            if (m_slots[i] == key) return true;
            if (m_slots[i] == kEmpty) return false;
        }
    }

    void Insert(const void* address) {
        if ((m_taken + 1) * 2 > m_slots.size()) Grow();
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(address);
        std::size_t gone = m_slots.size();
        std::size_t i = Home(key);
        for (;; i = Next(i)) {
            if (m_slots[i] == key) return;
            if (m_slots[i] == kEmpty) break;
            if (m_slots[i] == kGone && gone == m_slots.size()) gone = i;
        }
        if (gone != m_slots.size()) i = gone;
        else ++m_taken;
        m_slots[i] = key;
        ++m_size;
    }

    void Erase(const void* address) {
        if (m_slots.empty()) return;
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(address);
        for (std::size_t i = Home(key);; i = Next(i)) {
            if (m_slots[i] == kEmpty) return;
            if (m_slots[i] == key) {
                m_slots[i] = kGone;
                --m_size;
                return;
            }
        }
    }

    std::size_t Size() const { return m_size; }

    template <class Visit>
    void ForEach(Visit visit) const {
        for (std::uintptr_t slot : m_slots)
            if (slot != kEmpty && slot != kGone) visit(reinterpret_cast<const void*>(slot));
    }

private:
    // No object lives at address 0 or 1.
    static constexpr std::uintptr_t kEmpty = 0;
    static constexpr std::uintptr_t kGone = 1;

    std::size_t Home(std::uintptr_t key) const {
        const std::uint64_t mixed = static_cast<std::uint64_t>(key >> 3) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> (64 - m_bits));
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    // Once members and marks fill half the table: a table that the members
    // fill a quarter of at most, without marks.
    void Grow() {
        unsigned bits = m_slots.empty() ? 4 : m_bits;
        while ((m_size + 1) * 4 > (std::size_t{1} << bits)) ++bits;
        std::vector<std::uintptr_t> old(std::size_t{1} << bits, kEmpty);
        old.swap(m_slots);
        m_bits = bits;
        m_taken = 0;
        m_size = 0;
        for (std::uintptr_t slot : old)
            if (slot != kEmpty && slot != kGone) Insert(reinterpret_cast<const void*>(slot));
    }

    std::vector<std::uintptr_t> m_slots;
    unsigned m_bits = 0;
    std::size_t m_taken = 0;  // members and marks
    std::size_t m_size = 0;   // members
};
