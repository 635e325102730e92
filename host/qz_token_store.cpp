#include "host/qz_token_store.h"

#include <algorithm>
#include <new>

namespace {
constexpr std::size_t kFirstChunk = 4096;           // a small model takes little
constexpr std::size_t kLargestChunk = 0xFFFFFFFFu;  // an offset fits 32 bits
constexpr std::uint64_t kOffsetMask = 0xFFFFFFFFu;

// Chunks come from the process's operator new, as the system's other
// arrays do; a refusal throws std::bad_alloc.
QZ_ExprToken* Allocate(std::size_t tokens) {
    return static_cast<QZ_ExprToken*>(::operator new(tokens * sizeof(QZ_ExprToken)));
}
}  // namespace

QZ_TokenStore::QZ_TokenStore(std::size_t chunkTokens)
    : m_chunkTokens(std::clamp<std::size_t>(chunkTokens, 1, kLargestChunk)) {}

QZ_TokenStore::~QZ_TokenStore() {
    for (Chunk& c : m_chunks) ::operator delete(c.data);
}

void QZ_TokenStore::NextChunk(std::uint64_t& start) {
    // The tokens of the latest equation so far: [from, m_fill) of the last chunk.
    std::size_t from = m_fill;
    if (m_inUse > 0 && (start >> 32) == m_inUse - 1) from = static_cast<std::size_t>(start & kOffsetMask);
    const std::size_t moving = m_fill - from;

    if (m_inUse > 0 && from == 0) {
        // The equation fills its chunk alone: the chunk grows, in place in
        // the sequence, so that no place recorded so far changes.
        if (m_capacity >= kLargestChunk) throw std::bad_alloc();
        const std::size_t capacity = std::min(2 * m_capacity, kLargestChunk);
        QZ_ExprToken* data = Allocate(capacity);
        std::copy(m_data, m_data + m_fill, data);
        ::operator delete(m_data);
        m_chunks[m_inUse - 1] = {data, capacity, 0};
        m_data = data;
        m_capacity = capacity;
        return;
    }

    // The next chunk: one held from before the last Clear when it has room
    // for the equation that moves into it, else a fresh one, each larger
    // than the last up to the chunk size.
    std::size_t capacity = m_inUse == 0 ? std::min(kFirstChunk, m_chunkTokens) : std::min(2 * m_capacity, m_chunkTokens);
    capacity = std::min(std::max(capacity, 2 * moving), kLargestChunk);
    if (m_inUse == m_chunks.size()) {
        m_chunks.reserve(m_chunks.size() + 1 + m_chunks.size() / 2);
        m_chunks.push_back({Allocate(capacity), capacity, 0});
    } else if (m_chunks[m_inUse].capacity <= moving) {
        QZ_ExprToken* data = Allocate(capacity);
        ::operator delete(m_chunks[m_inUse].data);
        m_chunks[m_inUse] = {data, capacity, 0};
    }
    // Nothing below throws.
    Chunk& next = m_chunks[m_inUse];
    std::copy(m_data + from, m_data + m_fill, next.data);
    if (m_inUse > 0) {
        m_chunks[m_inUse - 1].used = from;
        m_filled += from;
    }
    ++m_inUse;
    m_data = next.data;
    m_capacity = next.capacity;
    m_fill = moving;
    start = Place(m_inUse - 1, 0);
}

std::pair<const QZ_ExprToken*, const QZ_ExprToken*> QZ_TokenStore::Range(std::uint64_t begin,
                                                                         std::uint64_t next) const {
    const std::size_t chunk = static_cast<std::size_t>(begin >> 32);
    if (chunk >= m_inUse) return {nullptr, nullptr};  // nothing recorded yet
    const QZ_ExprToken* base = m_chunks[chunk].data;
    std::size_t to = static_cast<std::size_t>(next & kOffsetMask);
    // The last equation of a chunk ends where the chunk's tokens end.
    if ((next >> 32) != chunk) to = chunk + 1 == m_inUse ? m_fill : m_chunks[chunk].used;
    return {base + (begin & kOffsetMask), base + to};
}

std::size_t QZ_TokenStore::BytesUsed() const {
    std::size_t bytes = m_chunks.capacity() * sizeof(Chunk);
    for (const Chunk& c : m_chunks) bytes += c.capacity * sizeof(QZ_ExprToken);
    return bytes;
}

void QZ_TokenStore::Clear() {
    m_inUse = 0;
    m_data = nullptr;
    m_fill = m_capacity = m_filled = 0;
}
