#include "host/qz_object_copy.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "host/qz_container.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"

namespace qzhost {

namespace {

// The property of `to` that pairs with `theirs`, the property of `from` at
// `i`: the one of the same name, found where it stands in `from` when both
// were registered alike.
QZ_Containable* PairedProperty(const QZ_Container& to, int i, const QZ_Containable& theirs) {
    if (i < to.PropertyCount()) {
        QZ_Containable* mine = to.Property(i);
        if (std::strcmp(mine->Name(), theirs.Name()) == 0) return mine;
    }
    return to.FindProperty(theirs.Name());
}

// The containers whose state a copy replaced and that have not been asked
// since (TakeStateReplaced): every container a copy went into, until its
// own passes ask or it is released, whether it ever asks or not, so the
// table holds as many as there are such containers alive.
//
// Bookkeeping of the host, as a container's list of properties is, and
// outside the byte limit: its storage is the system's (calloc), so the limit
// refuses a copy in what it copies, never in noting it, and a host's limit
// handler never runs for it. Its storage goes once it is empty.
//
// Containers may be released on several threads, so the table is kept
// under a lock; and nothing is allocated while the lock is held, so that a
// refusal, and whatever a host does on one, never happens under it (a host
// whose handler ends the process releases containers on the way out, each
// of which takes the lock). A release while the table is empty looks no
// further than its count.
//
// An open-addressed table of pointers, linear probing, at most half full.
class ReplacedContainers {
public:
    // Throws std::bad_alloc, having noted nothing, when the system refuses
    // the room.
    void Insert(const QZ_Container& container) {
        for (;;) {
            std::size_t wanted = 0;
            {
                const std::lock_guard<std::mutex> hold(m_lock);
                if (Find(&container) < m_capacity) return;
                if (2 * (m_count + 1) <= m_capacity) {
                    Place(m_slots.get(), m_capacity, &container);
                    Store(m_count + 1);
                    return;
                }
                wanted = m_capacity ? 2 * m_capacity : kFirstCapacity;
            }
            // Grown outside the lock: made here, filled under it, and what it
            // replaced freed here once the lock is given back.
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
    bool Erase(const QZ_Container& container) noexcept {
        if (m_count.load(std::memory_order_relaxed) == 0) return false;
        Slots emptied;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            std::size_t hole = Find(&container);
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

private:
    using Slot = const QZ_Container*;
    struct FreeSlots {
        void operator()(Slot* slots) const noexcept { std::free(slots); }
    };
    using Slots = std::unique_ptr<Slot[], FreeSlots>;
    static constexpr std::size_t kFirstCapacity = 16;

    static std::size_t Home(Slot container, std::size_t capacity) noexcept {
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(container));
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (capacity - 1);
    }
    static void Place(Slot* slots, std::size_t capacity, Slot container) noexcept {
        std::size_t i = Home(container, capacity);
        while (slots[i]) i = (i + 1) & (capacity - 1);
        slots[i] = container;
    }
    // The slot holding `container`, or m_capacity when none does.
    std::size_t Find(Slot container) const noexcept {
        if (m_capacity == 0) return m_capacity;
        for (std::size_t i = Home(container, m_capacity); m_slots[i]; i = (i + 1) & (m_capacity - 1))
            if (m_slots[i] == container) return i;
        return m_capacity;
    }
    void Store(std::size_t count) noexcept { m_count.store(count, std::memory_order_relaxed); }

    std::mutex m_lock;
    Slots m_slots;
    std::size_t m_capacity = 0;  // a power of two, or 0 with no storage
    std::atomic<std::size_t> m_count{0};
};

// Never destroyed: a container of static duration may be released after it.
ReplacedContainers& Replaced() {
    alignas(ReplacedContainers) static unsigned char storage[sizeof(ReplacedContainers)];
    static ReplacedContainers* const table = new (storage) ReplacedContainers;
    return *table;
}

void CopyContainer(QZ_Container& to, const QZ_Container& from) {
    // Noted before anything changes: a copy refused part way has replaced
    // state too, and one refused here has changed nothing.
    Replaced().Insert(to);
    // A multiport's connection names are its own, not a property.
    auto* multiport = dynamic_cast<QZ_MULTIPORT_BaseType*>(&to);
    auto* other = dynamic_cast<const QZ_MULTIPORT_BaseType*>(&from);
    if (multiport && other) multiport->QZ_MULTIPORT_BaseType::operator=(*other);
    else to.QZ_Container::operator=(from);
    for (int i = 0; i < from.PropertyCount(); ++i) {
        const QZ_Containable* theirs = from.Property(i);
        QZ_Containable* mine = PairedProperty(to, i, *theirs);
        if (mine && mine != &to) CopyObjectState(*mine, *theirs);
    }
}

}  // namespace

bool TakeStateReplaced(const QZ_Container& container) noexcept { return Replaced().Erase(container); }

void DropStateReplaced(const QZ_Container& container) noexcept { Replaced().Erase(container); }

std::size_t StateReplacedHeld() noexcept { return Replaced().Count(); }

void CopyObjectState(QZ_Containable& to, const QZ_Containable& from) {
    if (&to == &from) return;
    if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(&to)) {
        if (auto* other = dynamic_cast<const QZ_VirtualBase*>(&from)) *placeholder = *other;
        return;
    }
    if (auto* array = dynamic_cast<QZ_Matrix*>(&to)) {
        if (auto* other = dynamic_cast<const QZ_Matrix*>(&from)) {
            array->QZ_Matrix::operator=(*other);
            array->TakeElementsOf(*other);
        }
        return;
    }
    if (QZ_Container* container = to.AsContainer()) {
        if (auto* other = dynamic_cast<const QZ_Container*>(&from)) CopyContainer(*container, *other);
        return;
    }
    if (auto* reference = dynamic_cast<QZ_ExternalBase*>(&to)) {
        if (auto* other = dynamic_cast<const QZ_ExternalBase*>(&from)) reference->QZ_ExternalBase::operator=(*other);
        return;
    }
    if (auto* value = dynamic_cast<QZ_VarParam*>(&to)) {
        auto* other = dynamic_cast<const QZ_VarParam*>(&from);
        if (other && std::strcmp(value->KindName(), other->KindName()) == 0) value->QZ_VarParam::operator=(*other);
    }
}

}  // namespace qzhost
