// What the arrays grow while one pass of the host runs, so that a pass that
// fails for want of memory can give it back before it returns its failure
// status. Host-internal: the host's drivers (qz_driver.h) open one around
// each pass they run, on the one thread that runs the passes.
//
// While a record is open, an array that gains a key or makes an element
// notes in it, the first time, which keys it held before (QZ_Matrix), and
// then keeps apart the keys it gains and the elements it makes at the keys
// it held. Giving back needs no memory of its own: each such array drops the
// keys it gained, with their slots and their elements, and gives back the
// elements it made at the keys it held, whose slots held nothing before the
// pass. So the objects hold about what they held before the pass (a key
// gained between two keys held stays, its slots empty).
#pragma once
#include <cstdint>
#include <vector>

#include "host/qz_counted_allocator.h"

class QZ_Matrix;
class QZ_Type;

namespace qzhost {

class ArrayGrowth {
public:
    // Opens the record, unless one is open already: that one stays in
    // charge, and this one notes nothing and gives nothing back.
    ArrayGrowth();
    // Closes the record; what the arrays grew stays theirs.
    ~ArrayGrowth();
    ArrayGrowth(const ArrayGrowth&) = delete;
    ArrayGrowth& operator=(const ArrayGrowth&) = delete;

    // The pass ended with `status`: one that failed while the host allocator
    // refused an allocation gives back what the arrays grew in it.
    void Ended(long status);

    // The record in charge that an array joins as it grows; null when none
    // is open or the record is giving back.
    static ArrayGrowth* Open();

private:
    friend class ::QZ_Matrix;

    // The record in charge, giving back or not: arrays that go leave it.
    static ArrayGrowth* InCharge();
    void GiveBack();
    // Whether `element` is one that an array made at keys it held.
    bool MadeAtHeldKeys(const QZ_Type* element) const;

    bool m_inCharge = false;
    bool m_givingBack = false;
    std::uint64_t m_id = 0;  // what the arrays that joined this record hold
    std::uint64_t m_refusedAtOpen = 0;
    QZ_Matrix* m_grown = nullptr;  // the arrays that grew, the latest first
    // The elements made at keys held before, by address: sorted when given
    // back. An element given back during the pass may leave its address
    // here; an element found at it later was made in the pass as well.
    std::vector<std::uintptr_t, CountedAllocator<std::uintptr_t>> m_elementsAtHeldKeys;
};

}  // namespace qzhost
