#include "host/qz_object_copy.h"

#include <cstring>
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
// since: copies and releases of containers, like the rest of the host's
// work on its objects, come from one thread at a time. Bookkeeping of the
// host, as a container's list of properties is, outside the byte limit: the
// limit refuses a copy in what it copies, never in noting it. Its storage
// goes once it is empty.
using ContainerSet = std::unordered_set<const QZ_Container*>;
// Never destroyed: a container of static duration may be released after it.
ContainerSet& Replaced() {
    alignas(ContainerSet) static unsigned char storage[sizeof(ContainerSet)];
    static ContainerSet* const set = new (storage) ContainerSet;
    return *set;
}

bool Forget(const QZ_Container& container) noexcept {
    ContainerSet& set = Replaced();
    if (set.empty() || set.erase(&container) == 0) return false;
    if (set.empty()) ContainerSet().swap(set);
    return true;
}

void CopyContainer(QZ_Container& to, const QZ_Container& from) {
    // Noted before anything changes: a copy refused part way has replaced
    // state too, and one refused here has changed nothing.
    Replaced().insert(&to);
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

bool TakeStateReplaced(const QZ_Container& container) noexcept { return Forget(container); }

void DropStateReplaced(const QZ_Container& container) noexcept { Forget(container); }

std::size_t StateReplacedHeld() noexcept { return Replaced().size(); }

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
