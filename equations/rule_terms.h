// The pieces a rule is made of: operator codes, the loop and section symbols
// an index may refer to, index expressions, term patterns and prefix tokens;
// and the bindings against which a term's indices are resolved for one
// equation instance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qz::rules {

// Operator codes as the host's expression interface numbers them.
enum class OpCode : std::int32_t {
    One = 1,  // one operand
    Add = 19,
    Sub = 20,
    Mul = 21,
    Div = 22,
    Sq = 40,  // one operand
};

// Loop and section symbols an index expression may refer to. `none` marks a
// plain integer index. The first axis uses s, b, e, f (section, its first
// node, its last node, an element's first node); the second and third axes
// carry a y or z suffix. i, j, k are node indices along the three axes.
enum class Sym : std::uint8_t {
    none = 0,
    i, j, k,
    s, b, e, f,
    sy, by, ey, fy,
    sz, bz, ez, fz,
    count_
};
inline constexpr std::size_t kSymCount = static_cast<std::size_t>(Sym::count_);

// An index expression: value of `sym` plus `off` (sym == none: just `off`).
struct Index {
    Sym sym = Sym::none;
    std::int32_t off = 0;
    friend constexpr bool operator==(const Index&, const Index&) = default;
};

inline constexpr int kMaxArity = 3;

// A variable or parameter term before its indices are resolved. `array` is a
// small id chosen by the user of the engine (for example VALUE, DDX, ...).
struct TermPattern {
    std::uint8_t array = 0;
    std::uint8_t arity = 0;
    std::array<Index, kMaxArity> idx{};
    friend constexpr bool operator==(const TermPattern&, const TermPattern&) = default;
};

enum class TokenKind : std::uint8_t { Op, Int, Dbl, Term };

struct Token {
    TokenKind kind = TokenKind::Op;
    std::int32_t ival = 0;  // Op: operator code; Int: the value
    double dval = 0.0;      // Dbl: the value
    TermPattern term{};     // Term
};

// A term with its indices resolved for one equation instance.
struct Term {
    std::uint8_t array = 0;
    std::uint8_t arity = 0;
    std::array<std::int32_t, kMaxArity> idx{};
};

// Current values of the symbols. Slot `none` always holds 0, so resolving an
// index is one load and one add whatever its kind.
class Bindings {
public:
    constexpr void set(Sym s, std::int32_t v) {
        if (s != Sym::none) v_[static_cast<std::size_t>(s)] = v;
    }
    constexpr std::int32_t get(Sym s) const { return v_[static_cast<std::size_t>(s)]; }
    constexpr std::int32_t resolve(Index x) const {
        return v_[static_cast<std::size_t>(x.sym)] + x.off;
    }

private:
    std::array<std::int32_t, kSymCount> v_{};
};

constexpr Term resolve(const TermPattern& p, const Bindings& b) {
    Term t;
    t.array = p.array;
    t.arity = p.arity;
    for (int n = 0; n < kMaxArity; ++n) t.idx[n] = b.resolve(p.idx[n]);
    return t;
}

}  // namespace qz::rules
