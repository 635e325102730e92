// The constants of recorded expressions, each 64-bit pattern kept once: a
// rule's coefficients repeat in every instance of the rule, so a grid of
// millions of nodes holds a few dozen of them. A real is kept by its bit
// pattern, so NaN payloads, infinities and -0.0 come back exactly as given
// (and 0.0 and -0.0 stay two constants).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/qz_expr_token.h"

class QZ_ConstantPool {
public:
    // The place of `word`, added on first sight. False when the pool is full
    // (it has kIndexMax + 1 words); throws std::bad_alloc when memory is
    // refused, the pool unchanged.
    bool Intern(std::uint64_t word, std::uint32_t& index) {
        if (word == m_lastWord && m_hasLast) {
            index = m_lastIndex;
            return true;
        }
        if (!Find(word, index) && !Add(word, index)) return false;
        m_lastWord = word;
        m_lastIndex = index;
        m_hasLast = true;
        return true;
    }
    std::uint64_t Word(std::uint32_t index) const { return m_words[index]; }
    std::size_t Size() const { return m_words.size(); }

    // The token of an integer or a real constant; false when the pool is full.
    bool IntToken(std::int64_t value, QZ_ExprToken& out) {
        if (QZ_ExprToken::FitsInline(value)) {
            out = QZ_ExprToken::Inline(QZ_ExprToken::Int, static_cast<std::int32_t>(value));
            return true;
        }
        std::uint32_t at = 0;
        if (!Intern(static_cast<std::uint64_t>(value), at)) return false;
        out = QZ_ExprToken::PooledInt(at);
        return true;
    }
    bool RealToken(double value, QZ_ExprToken& out) {
        std::uint32_t at = 0;
        if (!Intern(std::bit_cast<std::uint64_t>(value), at)) return false;
        out = QZ_ExprToken::Indexed(QZ_ExprToken::Real, at);
        return true;
    }
    // The constants of tokens that this pool made.
    std::int64_t IntOf(QZ_ExprToken t) const {
        return t.IsPooledInt() ? static_cast<std::int64_t>(m_words[static_cast<std::size_t>(t.index())]) : t.Signed();
    }
    double RealOf(QZ_ExprToken t) const { return std::bit_cast<double>(m_words[static_cast<std::size_t>(t.index())]); }

    std::size_t BytesUsed() const {
        return m_words.capacity() * sizeof(std::uint64_t) + m_slots.capacity() * sizeof(Slot);
    }
    void Clear() {
        m_words.clear();
        m_slots.clear();
        m_hasLast = false;
    }

private:
    // Open addressing with linear probing over a power-of-two table, kept at
    // most a quarter full. A slot holds its word beside its place plus one
    // (0: empty), so that a hit reads one slot only.
    struct Slot {
        std::uint64_t word;
        std::uint32_t place;
    };
    // The top bits of the product: every bit of the word moves them (the
    // low bits of a simple real's pattern are all zero).
    std::size_t Home(std::uint64_t word) const {
        return static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    bool Find(std::uint64_t word, std::uint32_t& index) const {
        if (m_slots.empty()) return false;
        for (std::size_t s = Home(word);; s = (s + 1) & (m_slots.size() - 1)) {
            if (m_slots[s].place == 0) return false;
            if (m_slots[s].word == word) {
                index = m_slots[s].place - 1;
                return true;
            }
        }
    }
    void Place(std::uint32_t index) {
        std::size_t s = Home(m_words[index]);
        while (m_slots[s].place != 0) s = (s + 1) & (m_slots.size() - 1);
        m_slots[s] = {m_words[index], index + 1};
    }
    // Rare (a few dozen times in a run): kept out of the lookup's way.
    [[gnu::noinline, gnu::cold]] bool Add(std::uint64_t word, std::uint32_t& index) {
        if (m_words.size() > QZ_ExprToken::kIndexMax) return false;
        if (4 * (m_words.size() + 1) > m_slots.size()) {
            const unsigned bits = m_slots.empty() ? 8 : 64 - m_shift + 1;
            std::vector<Slot> slots(std::size_t{1} << bits, Slot{0, 0});
            m_slots.swap(slots);
            m_shift = 64 - bits;
            for (std::uint32_t i = 0; i < m_words.size(); ++i) Place(i);
        }
        m_words.push_back(word);  // after the table grew: a refusal here leaves a larger table only
        index = static_cast<std::uint32_t>(m_words.size() - 1);
        Place(index);
        return true;
    }

    std::vector<std::uint64_t> m_words;
    std::vector<Slot> m_slots;
    unsigned m_shift = 64;
    std::uint64_t m_lastWord = 0;
    std::uint32_t m_lastIndex = 0;
    bool m_hasLast = false;
};
