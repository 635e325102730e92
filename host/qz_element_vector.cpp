#include "host/qz_element_vector.h"

#include "host/qz_counted_allocator.h"
#include "host/qz_found_element.h"
#include "host/qz_object.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace {
// The room a key out of room is given: twice as much for the first key,
// whose room lies after the grid, half as much again for the others, at
// least one more; no more than the keys it is expected to hold while that
// is more than it holds.
int Grown(int k, int room, int size, int expected) {
    const int more = k == 0 ? room : room / 2;
    const int grown = room + std::max(1, std::min(more, INT_MAX - room));
    return expected > size ? std::min(grown, expected) : grown;
}

// The slot count of a grid of these sizes; refused past what an offset holds.
int CountOf(int keys, const int* sizes) {
    std::int64_t count = 1;
    for (int k = 0; k < keys; ++k) {
        count *= sizes[k];
        if (count > INT_MAX) throw std::bad_array_new_length();
    }
    return static_cast<int>(count);
}

std::size_t Times(std::size_t a, std::size_t b) {
    if (b != 0 && a > SIZE_MAX / b) throw std::bad_array_new_length();
    return a * b;
}

// The place of the positions of the first `keys` keys.
std::size_t PlaceIn(const int* positions, const std::size_t* strides, int keys) {
    std::size_t place = 0;
    for (int j = 0; j < keys; ++j) place += static_cast<std::size_t>(positions[j]) * strides[j];
    return place;
}

// Calls visit(positions) for every combination of positions of the first
// `keys` keys within their sizes, the last of them fastest.
template <class Visit>
void EachCombination(int keys, const int* sizes, Visit&& visit) {
    for (int j = 0; j < keys; ++j)
        if (sizes[j] == 0) return;
    int positions[QZ_LongPtrVectorOwnsData::kMaxKeys] = {};
    for (;;) {
        visit(static_cast<const int*>(positions));
        int j = keys - 1;
        while (j >= 0 && ++positions[j] == sizes[j]) positions[j--] = 0;
        if (j < 0) return;
    }
}

template <class Slot>
Slot* NewSlots(std::size_t count) {
    return count == 0 ? nullptr : qzhost::CountedAllocator<Slot>().allocate(count);
}
template <class Slot>
void FreeSlots(Slot* slots) {
    if (slots) qzhost::CountedAllocator<Slot>().deallocate(slots, 0);
}
}  // namespace

QZ_LongPtrVectorOwnsData::QZ_LongPtrVectorOwnsData() = default;
QZ_LongPtrVectorOwnsData::~QZ_LongPtrVectorOwnsData() { Clear(); }

void QZ_LongPtrVectorOwnsData::Put(int i, QZ_Type* element) {
    Slot& slot = m_slots[Place(i)];
    if (slot.element == element) return;
    if (element) element->AddRef();
    if (slot.element) slot.element->Release();
    slot.element = element;
    slot.term = QZ_TermSlot{};
    qzhost::found::Forget();
}

std::size_t QZ_LongPtrVectorOwnsData::PlaceOfOffset(int offset) const {
    std::size_t place = 0;
    for (int k = m_keys - 1; k >= 0; --k) {
        place += static_cast<std::size_t>(offset % m_size[k]) * m_stride[k];
        offset /= m_size[k];
    }
    return place;
}

void QZ_LongPtrVectorOwnsData::SetStrides() {
    std::size_t stride = 1;
    m_dense = true;
    for (int k = m_keys - 1; k >= 0; --k) {
        m_stride[k] = stride;
        stride *= static_cast<std::size_t>(m_room[k]);
        if (k > 0 && m_room[k] != m_size[k]) m_dense = false;
    }
}

void QZ_LongPtrVectorOwnsData::LayOut(int keys, const int* sizes) {
    const int count = CountOf(keys, sizes);
    Slot* slots = NewSlots<Slot>(static_cast<std::size_t>(count));
    std::fill_n(slots, count, Slot{nullptr, QZ_TermSlot{}});
    Clear();
    m_slots = slots;
    m_keys = keys;
    m_count = count;
    std::copy(sizes, sizes + keys, m_size);
    std::copy(sizes, sizes + keys, m_room);
    SetStrides();
}

void QZ_LongPtrVectorOwnsData::MakeRoomForKey(int k, int expected) {
    int sizes[kMaxKeys] = {};
    std::copy(m_size, m_size + m_keys, sizes);
    ++sizes[k];
    CountOf(m_keys, sizes);
    int room[kMaxKeys] = {};
    std::copy(m_room, m_room + m_keys, room);
    bool relay = false;
    // The keys after k may have taken room while k held one key, where it
    // cost once; with a second key of k it would cost again in each block
    // of k. So they are laid out again with room for the keys they hold (once
    // for each key: k holds two from then on).
    if (m_size[k] == 1)
        for (int j = k + 1; j < m_keys; ++j)
            if (room[j] != m_size[j]) {
                room[j] = m_size[j];
                relay = true;
            }
    if (m_size[k] == m_room[k]) {
        room[k] = Grown(k, room[k], m_size[k], expected);
        relay = true;
    }
    if (relay) Relay(room);
}

void QZ_LongPtrVectorOwnsData::Relay(const int* room) {
    std::size_t strides[kMaxKeys] = {};
    std::size_t count = 1;
    for (int k = m_keys - 1; k >= 0; --k) {
        strides[k] = count;
        count = Times(count, static_cast<std::size_t>(room[k]));
    }
    Slot* relaid = NewSlots<Slot>(count);
    // Each run of the last key's slots moves whole to its new place; the
    // room around them is left as it is given, untouched.
    const int last = m_keys - 1;
    const std::size_t run = static_cast<std::size_t>(m_size[last]) * sizeof(Slot);
    if (run != 0) {
        static_assert(std::is_trivially_copyable_v<Slot>);
        EachCombination(last, m_size, [&](const int* positions) {
            std::memcpy(static_cast<void*>(relaid + PlaceIn(positions, strides, last)),
                        m_slots + PlaceIn(positions, m_stride, last), run);
        });
    }
    FreeSlots(m_slots);
    m_slots = relaid;
    std::copy(room, room + m_keys, m_room);
    SetStrides();
    qzhost::found::Forget();
}

template <class Visit>
void QZ_LongPtrVectorOwnsData::EachRunOfKey(int k, int pos, Visit&& visit) const {
    const int last = m_keys - 1;
    const int inner = last - k - 1;  // keys between k and the last
    const std::size_t offset = static_cast<std::size_t>(pos) * m_stride[k];
    EachCombination(k, m_size, [&](const int* positions) {
        const std::size_t first = PlaceIn(positions, m_stride, k) + offset;
        if (k == last) return visit(first, std::size_t{1});
        EachCombination(inner, m_size + k + 1, [&](const int* within) {
            visit(first + PlaceIn(within, m_stride + k + 1, inner), static_cast<std::size_t>(m_size[last]));
        });
    });
}

void QZ_LongPtrVectorOwnsData::InsertKey(int k, int pos) {
    const std::size_t stride = m_stride[k];
    const int after = m_size[k] - pos;
    ++m_size[k];
    m_count = CountOf(m_keys, m_size);
    SetStrides();
    qzhost::found::Forget();
    // A grid with a key of no keys has no slots to move or empty.
    if (m_count == 0) return;
    // In every block of the keys before k, the slots of the keys after the
    // new one move up by one; then the new key's slots are emptied: the runs
    // of the last key's slots, not the room between them.
    if (after != 0) {
        EachCombination(k, m_size, [&](const int* positions) {
            Slot* first = m_slots + PlaceIn(positions, m_stride, k) + static_cast<std::size_t>(pos) * stride;
            std::memmove(static_cast<void*>(first + stride), first, static_cast<std::size_t>(after) * stride * sizeof(Slot));
        });
    }
    const Slot empty{nullptr, QZ_TermSlot{}};
    EachRunOfKey(k, pos, [&](std::size_t place, std::size_t length) { std::fill_n(m_slots + place, length, empty); });
}

void QZ_LongPtrVectorOwnsData::SwapKeys(int k, int a, int b) {
    if (a == b || m_count == 0) return;
    const std::ptrdiff_t apart = (static_cast<std::ptrdiff_t>(b) - a) * static_cast<std::ptrdiff_t>(m_stride[k]);
    EachRunOfKey(k, a, [&](std::size_t place, std::size_t length) {
        std::swap_ranges(m_slots + place, m_slots + place + length, m_slots + place + apart);
    });
    qzhost::found::Forget();
}

void QZ_LongPtrVectorOwnsData::KeepFirstKeys(int k, int keep) {
    const int held = m_size[k];
    if (keep >= held) return;
    // The grid is made smaller first, its room untouched, and the elements
    // of the positions it no longer holds are given back after: an element
    // that goes meets a vector without it.
    const bool any = m_count != 0;
    m_size[k] = keep;
    m_count = CountOf(m_keys, m_size);
    SetStrides();
    qzhost::found::Forget();
    if (any) {
        for (int pos = keep; pos < held; ++pos) {
            EachRunOfKey(k, pos, [&](std::size_t place, std::size_t length) {
                for (Slot* s = m_slots + place; s != m_slots + place + length; ++s)
                    if (QZ_Type* element = std::exchange(s->element, nullptr)) element->Release();
            });
        }
    }
    // Then the storage: the slots of the grid move into storage of its size.
    // Without room for that they stay where they are, a grid all the same.
    try {
        Relay(m_size);
    } catch (const std::bad_alloc&) {
    }
}

void QZ_LongPtrVectorOwnsData::GiveBackWithin(const int* from, const int* count,
                                              bool (*given)(const QZ_Type*, const void*), const void* context) {
    if (m_count == 0) return;
    int first[kMaxKeys] = {};
    int sizes[kMaxKeys] = {};
    for (int k = 0; k < m_keys; ++k) {
        first[k] = std::clamp(from[k], 0, m_size[k]);
        sizes[k] = std::clamp(count[k], 0, m_size[k] - first[k]);
    }
    const int last = m_keys - 1;
    if (sizes[last] == 0) return;
    qzhost::found::Forget();
    // Each slot is emptied before its element goes: an element that goes
    // meets a vector without it.
    EachCombination(last, sizes, [&](const int* within) {
        int positions[kMaxKeys] = {};
        for (int j = 0; j < last; ++j) positions[j] = first[j] + within[j];
        Slot* run = m_slots + PlaceIn(positions, m_stride, last) + static_cast<std::size_t>(first[last]);
        for (Slot* s = run; s != run + sizes[last]; ++s) {
            if (!s->element || !given(s->element, context)) continue;
            QZ_Type* element = std::exchange(s->element, nullptr);
            s->term = QZ_TermSlot{};
            element->Release();
        }
    });
}

void QZ_LongPtrVectorOwnsData::Swap(QZ_LongPtrVectorOwnsData& other) noexcept {
    std::swap(m_slots, other.m_slots);
    std::swap(m_keys, other.m_keys);
    std::swap(m_count, other.m_count);
    std::swap(m_size, other.m_size);
    std::swap(m_room, other.m_room);
    std::swap(m_stride, other.m_stride);
    std::swap(m_dense, other.m_dense);
    qzhost::found::Forget();
}

void QZ_LongPtrVectorOwnsData::Clear() {
    // The vector is emptied first and the elements given back after: an
    // element that goes meets an empty vector.
    Slot* slots = m_slots;
    const int keys = m_keys;
    int sizes[kMaxKeys] = {};
    std::size_t strides[kMaxKeys] = {};
    std::copy(m_size, m_size + keys, sizes);
    std::copy(m_stride, m_stride + keys, strides);
    const bool any = m_count != 0;
    m_slots = nullptr;
    m_keys = 0;
    m_count = 0;
    m_dense = true;
    qzhost::found::Forget();
    if (any) {
        const int last = keys - 1;
        EachCombination(last, sizes, [&](const int* positions) {
            Slot* run = slots + PlaceIn(positions, strides, last);
            for (Slot* s = run; s != run + sizes[last]; ++s)
                if (s->element) s->element->Release();
        });
    }
    FreeSlots(slots);
}
