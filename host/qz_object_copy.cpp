#include "host/qz_object_copy.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "host/qz_container.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_pointer_table.h"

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
// outside the byte limit (qz_pointer_table.h: the system's storage): the
// limit refuses a copy in what it copies, never in noting it, and a host's
// limit handler never runs for it. Containers may be released on several
// threads, and a host whose handler ends the process releases containers on
// the way out: the table allocates nothing under its lock.
// Never destroyed: a container of static duration may be released after it.
PointerTable& Replaced() {
    alignas(PointerTable) static unsigned char storage[sizeof(PointerTable)];
    static PointerTable* const table = new (storage) PointerTable;
    return *table;
}

void CopyContainer(QZ_Container& to, const QZ_Container& from) {
    // Noted before anything changes: a copy refused part way has replaced
    // state too, and one refused here has changed nothing.
    Replaced().Insert(&to);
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

bool TakeStateReplaced(const QZ_Container& container) noexcept { return Replaced().Erase(&container); }

void DropStateReplaced(const QZ_Container& container) noexcept { Replaced().Erase(&container); }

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
