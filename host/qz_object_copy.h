// How the host copies the state of one object into another that it keeps:
// what a placeholder's copy assignment does to its current object.
// Host-internal: the placeholders (qz_links.h) and the arrays (qz_matrix.h)
// call it.
//
// The copy goes by what the host knows of each object:
// - a placeholder takes the other's string value and, into a current object
//   of its own, the state of the other's current object;
// - an array takes the other's value and keys (a text key it holds in
//   another letter case takes the other's spelling) and, at the keys of each
//   element of the other, an element of its own that takes that element's
//   state; the keys the other does not hold go, with their elements, and so
//   do the elements at keys where the other has none;
// - a model, port or structure takes the other's value (a multiport its
//   connection names too) and, for each property registered on the other,
//   the property of the same name registered on itself takes that
//   property's state; before anything of it changes, the host notes that
//   its state was replaced (TakeStateReplaced, qz_container.h);
// - a reference takes the other's link;
// - a parameter, variable or set takes the other's value, when both are of
//   one kind.
// What the two objects do not share (a property of one only, an array of
// other kinds of keys) is left as it is. Registrations, names, parents and the sets
// an array is declared over stay each object's own.
//
// A refused allocation comes out as std::bad_alloc. `to` is whole then:
// every object it holds is complete and its own, and what was copied so far
// stays copied.
#pragma once

class QZ_Containable;
class QZ_Container;

namespace qzhost {

void CopyObjectState(QZ_Containable& to, const QZ_Containable& from);

// Forgets that the state of `container` was replaced (TakeStateReplaced,
// qz_container.h), as it is released.
void DropStateReplaced(const QZ_Container& container) noexcept;

}  // namespace qzhost
