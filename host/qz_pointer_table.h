// A set of pointers kept under a lock, for the host's own bookkeeping of
// objects that may be released on any thread.
//
// Its storage is the system's (calloc), outside the host allocator's byte
// limit, and goes once the set is empty. Nothing is allocated while the lock
// is held, so that a refusal, and whatever a host does on one, never happens
// under it: a bigger table is made outside the lock, filled under it, and
// the one it replaced freed once the lock is given back. A removal while the
// set is empty looks no further than its count.
//
// An open-addressed table, linear probing, at most half full, with
// backward-shift removal (no marks left behind).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>

namespace qzhost {

class PointerTable {
public:
    // Adds `pointer` (not null) unless it is there. Throws std::bad_alloc,
    // having added nothing, when the system refuses the room.
    void Insert(const void* pointer) {
        for (;;) {
            std::size_t wanted = 0;
            {
                const std::lock_guard<std::mutex> hold(m_lock);
                if (Find(pointer) < m_capacity) return;
                if (2 * (m_count + 1) <= m_capacity) {
                    Place(m_slots.get(), m_capacity, pointer);
                    Store(m_count + 1);
                    return;
                }
                wanted = m_capacity ? 2 * m_capacity : kFirstCapacity;
            }
            Slots grown(static_cast<Slot*>(std::calloc(wanted, sizeof(Slot))));
            if (!grown) throw std::bad_alloc();
            {
                const std::lock_guard<std::mutex> hold(m_lock);
                if (wanted > m_capacity) {
                    for (std::size_t i = 0; i < m_capacity; ++i)
                        if (m_slots[i]) Place(grown.get(), wanted, m_slots[i]);
                    m_slots.swap(grown);
                    m_capacity = wanted;
                }
            }
        }
    }

    // Removes `pointer`; whether it was there.
    bool Erase(const void* pointer) noexcept {
        if (m_count.load(std::memory_order_relaxed) == 0) return false;
        Slots emptied;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            std::size_t hole = Find(pointer);
            if (hole >= m_capacity) return false;
            // Backward shift: each entry after the hole in its run moves into
            // it unless it already stands between its home and the hole.
            m_slots[hole] = nullptr;
            for (std::size_t next = (hole + 1) & (m_capacity - 1); m_slots[next];
                 next = (next + 1) & (m_capacity - 1)) {
                const std::size_t home = Home(m_slots[next], m_capacity);
                if (((next - home) & (m_capacity - 1)) >= ((next - hole) & (m_capacity - 1))) {
                    m_slots[hole] = m_slots[next];
                    m_slots[next] = nullptr;
                    hole = next;
                }
            }
            Store(m_count - 1);
            if (m_count == 0) {
                emptied.swap(m_slots);
                m_capacity = 0;
            }
        }
        return true;
    }

    std::size_t Count() const noexcept { return m_count.load(std::memory_order_relaxed); }

    // The slot where the search for `pointer` begins in a table of
    // `capacity` slots (a power of two). Every bit of the address is mixed
    // into every bit of the result (a 64-bit finalizer) before the mask, so
    // that objects standing at any regular distance from each other, as
    // objects of one size laid out by an allocator do, spread over the table
    // like random ones instead of falling into long runs.
    static std::size_t Home(const void* pointer, std::size_t capacity) noexcept {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
        bits ^= bits >> 33;
        bits *= 0xFF51AFD7ED558CCDull;
        bits ^= bits >> 33;
        bits *= 0xC4CEB9FE1A85EC53ull;
        bits ^= bits >> 33;
        return static_cast<std::size_t>(bits) & (capacity - 1);
    }

private:
    using Slot = const void*;
    struct FreeSlots {
        void operator()(Slot* slots) const noexcept { std::free(slots); }
    };
    using Slots = std::unique_ptr<Slot[], FreeSlots>;
    static constexpr std::size_t kFirstCapacity = 16;

    static void Place(Slot* slots, std::size_t capacity, Slot pointer) noexcept {
        std::size_t i = Home(pointer, capacity);
        while (slots[i]) i = (i + 1) & (capacity - 1);
        slots[i] = pointer;
    }
    // The slot holding `pointer`, or m_capacity when none does.
    std::size_t Find(Slot pointer) const noexcept {
        if (m_capacity == 0) return m_capacity;
        for (std::size_t i = Home(pointer, m_capacity); m_slots[i]; i = (i + 1) & (m_capacity - 1))
            if (m_slots[i] == pointer) return i;
        return m_capacity;
    }
    void Store(std::size_t count) noexcept { m_count.store(count, std::memory_order_relaxed); }

    std::mutex m_lock;
    Slots m_slots;
    std::size_t m_capacity = 0;  // a power of two, or 0 with no storage
    std::atomic<std::size_t> m_count{0};
};

}  // namespace qzhost
