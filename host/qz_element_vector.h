// The element vector of an array: one slot per key combination, holding a
// reference to the element of that combination (or none) and, beside it, the
// equation system's numbering of the element (see
// QZ_EquationSystem::TermIndex).
//
// Seen from outside, the slots are numbered row-major over the key sets, the
// last key fastest: the offset, from 0 to Elements() - 1. Inside, each key
// may have room for more keys than it holds, so a slot has a place of its
// own: its key positions times the strides of that room. A new key after the
// others takes room that is there already; one before them moves the slots
// after it within each block of the keys before it; a key out of room lays
// the grid out again with more room for it (twice as much for the first
// key, half as much again for the others, no more than the keys it is
// expected to hold while it holds fewer), and a key that comes to hold a
// second key first leaves the keys after it no more room than they hold.
// So a grid whose keys each come in ascending order, however the keys
// interleave, is built in time in proportion to its size, and the room left
// over is never touched. Keys are dropped in place (SwapKeys, then
// KeepFirstKeys), which needs no new storage: a grid is made smaller
// however little room the host allocator has.
//
// The slots are the host's storage (qz_counted_allocator.h): they count
// against the host's byte limit whatever operator new the program has, and
// growth past the limit, or past 2^31 - 1 slots, is refused with
// std::bad_alloc before anything changes.
#pragma once
#include "host/qz_host_api.h"
#include <cstddef>

#include "host/qz_term_slot.h"

class QZ_Type;

// Owning vector of element pointers: holds one reference to each element.
class QZ_HOST_API QZ_LongPtrVectorOwnsData {
public:
    static constexpr int kMaxKeys = 4;

    QZ_LongPtrVectorOwnsData();
    QZ_LongPtrVectorOwnsData(const QZ_LongPtrVectorOwnsData&) = delete;
    QZ_LongPtrVectorOwnsData& operator=(const QZ_LongPtrVectorOwnsData&) = delete;
    ~QZ_LongPtrVectorOwnsData();

    // The slots by offset.
    int Elements() const { return m_count; }
    QZ_Type* At(int i) const { return m_slots[Place(i)].element; }
    void Put(int i, QZ_Type* element);  // takes a reference and gives back the one the slot held
    QZ_TermSlot* TermSlotAt(int i) { return &m_slots[Place(i)].term; }

    // The slots by place, the sum of each key's position times its stride: a
    // lookup that has the key positions reaches its slot without taking the
    // offset apart.
    std::size_t Stride(int k) const { return m_stride[k]; }
    QZ_Type* AtPlace(std::size_t place) const { return m_slots[place].element; }
    QZ_TermSlot* TermSlotAtPlace(std::size_t place) { return &m_slots[place].term; }

    int KeyCount() const { return m_keys; }  // 0 until a grid is laid out
    int KeySize(int k) const { return m_size[k]; }  // positions of key k (k below KeyCount())
    // Gives every element back and lays out a grid of `keys` keys (1 to
    // kMaxKeys) with `sizes[k]` of each, every slot empty.
    void LayOut(int keys, const int* sizes);
    // Makes room for one more key of key k, so that InsertKey(k, ...) cannot
    // be refused; `expected` is how many keys key k is expected to hold in
    // the end (its index set's size; 0: not known), which room beyond the
    // keys held does not pass. A refusal leaves the vector as it was.
    void MakeRoomForKey(int k, int expected = 0);
    // A new key of key k at position `pos` (0 to KeySize(k)): an empty slot
    // for every combination with it; every element keeps its keys. Needs the
    // room that MakeRoomForKey(k) makes.
    void InsertKey(int k, int pos);
    // Exchanges the slots of positions a and b of key k, in every block of
    // the keys before it.
    void SwapKeys(int k, int a, int b);
    // Key k keeps its first `keep` positions: the elements at the others are
    // given back, and the slots are laid out again without room to spare
    // where the host allocator has room for that (else they keep their
    // storage). Never refused.
    void KeepFirstKeys(int k, int keep);
    // Gives back the elements that `given(element, context)` names within
    // the block of positions from[k] to from[k] + count[k] - 1 of every key
    // k, and empties their slots. Never refused.
    void GiveBackWithin(const int* from, const int* count, bool (*given)(const QZ_Type*, const void*),
                        const void* context);
    void Clear();  // gives every element back; no keys
    // Exchanges the grid, elements and all, with `other`. Never refused.
    void Swap(QZ_LongPtrVectorOwnsData& other) noexcept;

private:
    struct Slot {
        QZ_Type* element;
        QZ_TermSlot term;
    };

    std::size_t Place(int offset) const {
        return m_dense ? static_cast<std::size_t>(offset) : PlaceOfOffset(offset);
    }
    std::size_t PlaceOfOffset(int offset) const;
    // Moves the slots into new storage with room for `room[k]` keys of each
    // key k.
    void Relay(const int* room);
    void SetStrides();
    // Calls visit(place, length) for every run of the last key's slots at
    // position `pos` of key k (one slot each when k is the last key).
    template <class Visit>
    void EachRunOfKey(int k, int pos, Visit&& visit) const;

    Slot* m_slots = nullptr;  // room[0] * stride[0] slots; those outside the grid hold nothing
    int m_keys = 0;
    int m_count = 0;                      // slots of the grid: the product of the sizes
    int m_size[kMaxKeys] = {};            // keys held, per key
    int m_room[kMaxKeys] = {};            // keys there is room for, per key
    std::size_t m_stride[kMaxKeys] = {};  // places between neighbouring keys, per key
    bool m_dense = true;                  // room beside the grid only after it: place == offset
};
