// One token of a recorded prefix expression, four bytes: the kind in the low
// three bits, a 29-bit payload above. An operator and a small integer stand
// in the payload themselves (signed); a real, and an integer too wide for
// the payload, stand in the system's constant pool and the payload is their
// place there; a term or a procedure output is the system's index of it.
// The system decodes constants (QZ_EquationSystem::IntOf, RealOf).
#pragma once
#include <cstdint>

struct QZ_ExprToken {
    // Proc: the value of a procedure output (its index numbers the system's
    // procedure terms); it stands first in a procedure equation, its columns
    // follow.
    enum Kind : std::uint8_t { Op, Int, Real, Term, Proc };

    static constexpr unsigned kKindBits = 3;
    // The largest payload, and the largest index of a term, a procedure
    // output or a pooled constant.
    static constexpr std::uint32_t kIndexMax = (std::uint32_t{1} << (32 - kKindBits)) - 1;
    // Integers (and operator codes) that stand in the payload.
    static constexpr std::int64_t kInlineMin = -(std::int64_t{1} << (31 - kKindBits));
    static constexpr std::int64_t kInlineMax = (std::int64_t{1} << (31 - kKindBits)) - 1;

    std::uint32_t bits = 0;

    Kind kind() const { return code() == kPooledInt ? Int : static_cast<Kind>(code()); }
    // Op: the operator code.
    std::int32_t op() const { return Signed(); }
    // Term and Proc: the system's index.
    std::int64_t index() const { return bits >> kKindBits; }

    static constexpr bool FitsInline(std::int64_t value) { return value >= kInlineMin && value <= kInlineMax; }
    // An operator or an integer that fits inline.
    static constexpr QZ_ExprToken Inline(Kind kind, std::int32_t value) {
        return {(static_cast<std::uint32_t>(value) << kKindBits) | kind};
    }
    // A term, a procedure output or a real by its index (at most kIndexMax).
    static constexpr QZ_ExprToken Indexed(Kind kind, std::uint32_t index) { return {(index << kKindBits) | kind}; }
    static constexpr QZ_ExprToken PooledInt(std::uint32_t index) { return {(index << kKindBits) | kPooledInt}; }

    // For the system's decoding: whether an Int stands in the pool, and the
    // signed payload.
    bool IsPooledInt() const { return code() == kPooledInt; }
    std::int32_t Signed() const { return static_cast<std::int32_t>(bits) >> kKindBits; }

private:
    static constexpr std::uint32_t kPooledInt = 5;
    std::uint32_t code() const { return bits & ((1u << kKindBits) - 1); }
};

static_assert(sizeof(QZ_ExprToken) == 4);
