// The element that the latest array lookup found, with its numbering
// slot beside the array's element slots. A distribution resolves a term by
// an array lookup and hands it to the equation system at once; the system
// numbers it through this slot, so numbering reads the array's compact slots
// and not the element itself. Host-internal; the host runs its passes on one
// thread.
#pragma once
#include "host/qz_term_slot.h"

namespace qzhost::found {

struct FoundElement {
    const void* element = nullptr;
    QZ_TermSlot* slot = nullptr;
};
extern FoundElement g_found;

inline void Note(const void* element, QZ_TermSlot* slot) { g_found = {element, slot}; }
// Every change of an array's slots forgets the note: its slot may have moved.
inline void Forget() { g_found = {}; }
inline QZ_TermSlot* SlotOf(const void* element) { return g_found.element == element ? g_found.slot : nullptr; }

}  // namespace qzhost::found
