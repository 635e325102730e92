// The tokens of recorded expressions, in chunks that are never moved once
// filled: the store grows without holding an old and a new copy of itself.
// Each equation's tokens stay contiguous: the equation being recorded that
// no longer fits its chunk moves, with what it has so far, into the next.
// A place is a chunk and an offset in it, packed in 64 bits. Clear keeps
// the chunks for the next recording (as a vector keeps its capacity); they
// go with the store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/qz_expr_token.h"
#include "host/qz_host_api.h"

class QZ_HOST_API QZ_TokenStore {
public:
    // Chunks after the first few hold `chunkTokens` tokens (an equation
    // longer than that gets a chunk of its own, as large as it needs).
    static constexpr std::size_t kChunkTokens = std::size_t{1} << 20;
    explicit QZ_TokenStore(std::size_t chunkTokens = kChunkTokens);
    ~QZ_TokenStore();
    QZ_TokenStore(const QZ_TokenStore&) = delete;
    QZ_TokenStore& operator=(const QZ_TokenStore&) = delete;

    // Where the next token goes.
    std::uint64_t End() const { return m_inUse == 0 ? 0 : Place(m_inUse - 1, m_fill); }
    // Appends a token to the equation that starts at `start` (the latest);
    // `start` follows the equation when it moves. Throws std::bad_alloc when
    // a chunk is refused, the store unchanged.
    void Push(QZ_ExprToken t, std::uint64_t& start) {
        if (m_fill == m_capacity) NextChunk(start);
        m_data[m_fill++] = t;
    }
    // The tokens from `begin` up to the start of the next equation, `next`
    // (or End()).
    std::pair<const QZ_ExprToken*, const QZ_ExprToken*> Range(std::uint64_t begin, std::uint64_t next) const;

    std::size_t Count() const { return m_filled + m_fill; }
    // The chunks held, in use or kept.
    std::size_t BytesUsed() const;
    void Clear();

private:
    struct Chunk {
        QZ_ExprToken* data;
        std::size_t capacity;
        std::size_t used;  // of a chunk before the last in use; the last's is m_fill
    };
    static std::uint64_t Place(std::size_t chunk, std::size_t offset) {
        return (static_cast<std::uint64_t>(chunk) << 32) | offset;
    }
    void NextChunk(std::uint64_t& start);

    std::size_t m_chunkTokens;
    std::vector<Chunk> m_chunks;  // the first m_inUse in use, the rest kept
    std::size_t m_inUse = 0;
    QZ_ExprToken* m_data = nullptr;  // the last chunk in use
    std::size_t m_fill = 0, m_capacity = 0;
    std::size_t m_filled = 0;  // tokens in the chunks in use before the last
};
