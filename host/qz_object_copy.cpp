#include "host/qz_object_copy.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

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
// since. Bookkeeping of the host, as a container's list of properties is,
// outside the byte limit: the limit refuses a copy in what it copies, never
// in noting it. Its storage goes once it is empty. Containers may be
// released on several threads: the table is kept under a lock, and a
// release while it is empty, as it nearly always is, looks no further than
// its count.
class ReplacedContainers {
public:
    void Insert(const QZ_Container& container) {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_set.insert(&container);
        m_count.store(m_set.size(), std::memory_order_relaxed);
    }
    bool Erase(const QZ_Container& container) noexcept {
        if (m_count.load(std::memory_order_relaxed) == 0) return false;
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_set.erase(&container) == 0) return false;
        if (m_set.empty()) std::unordered_set<const QZ_Container*>().swap(m_set);
        m_count.store(m_set.size(), std::memory_order_relaxed);
        return true;
    }
    std::size_t Count() const noexcept { return m_count.load(std::memory_order_relaxed); }

private:
    std::mutex m_lock;
    std::unordered_set<const QZ_Container*> m_set;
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
