// The expression language in which rules are written. Bring it into scope
// with `using namespace qz::rules::dsl;` where a rule table is written:
//
//     rule(3, 2, DDX, deg(1), ((DDX(i) * ELEMENTLENGTH(s)) + (VALUE(i-1) - VALUE(i))))
//
// The C++ compiler parses the constants, so an int literal becomes an integer
// term and a double literal a double term with exactly the value written;
// `-3 * VALUE(b)` carries the single integer term -3. A residual is flattened
// at compile time (see rule_table.h) into a prefix token array (operator
// first, then its operands left to right) and into the list of its variable
// and parameter terms in the same order, repeats included.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "equations/rule.h"
#include "equations/rule_terms.h"

namespace qz::rules {

namespace dsl {

// Symbols, named as the formulas name them.
inline constexpr Sym i = Sym::i, j = Sym::j, k = Sym::k;
inline constexpr Sym s = Sym::s, b = Sym::b, e = Sym::e, f = Sym::f;
inline constexpr Sym sy = Sym::sy, by = Sym::by, ey = Sym::ey, fy = Sym::fy;
inline constexpr Sym sz = Sym::sz, bz = Sym::bz, ez = Sym::ez, fz = Sym::fz;

constexpr Index operator+(Sym sym, std::int32_t off) { return Index{sym, off}; }
constexpr Index operator-(Sym sym, std::int32_t off) { return Index{sym, -off}; }

// What may stand inside the parentheses of a term: a symbol, a symbol with an
// offset, or a plain integer.
struct IndexArg {
    Index v;
    constexpr IndexArg(Index x) : v(x) {}
    constexpr IndexArg(Sym sym) : v{sym, 0} {}
    constexpr IndexArg(std::int32_t c) : v{Sym::none, c} {}
};

struct TermExpr {
    TermPattern p;
    static constexpr std::size_t kTokens = 1, kTerms = 1;
    constexpr void put(Token*& tok, TermPattern*& term) const {
        tok->kind = TokenKind::Term;
        tok->term = p;
        ++tok;
        *term++ = p;
    }
};

struct IntLit {
    std::int32_t v;
    static constexpr std::size_t kTokens = 1, kTerms = 0;
    constexpr void put(Token*& tok, TermPattern*&) const {
        tok->kind = TokenKind::Int;
        tok->ival = v;
        ++tok;
    }
};

struct DblLit {
    double v;
    static constexpr std::size_t kTokens = 1, kTerms = 0;
    constexpr void put(Token*& tok, TermPattern*&) const {
        tok->kind = TokenKind::Dbl;
        tok->dval = v;
        ++tok;
    }
};

template <OpCode C, class A>
struct UnExpr {
    A a;
    static constexpr std::size_t kTokens = 1 + A::kTokens, kTerms = A::kTerms;
    constexpr void put(Token*& tok, TermPattern*& term) const {
        tok->kind = TokenKind::Op;
        tok->ival = static_cast<std::int32_t>(C);
        ++tok;
        a.put(tok, term);
    }
};

template <OpCode C, class L, class R>
struct BinExpr {
    L l;
    R r;
    static constexpr std::size_t kTokens = 1 + L::kTokens + R::kTokens;
    static constexpr std::size_t kTerms = L::kTerms + R::kTerms;
    constexpr void put(Token*& tok, TermPattern*& term) const {
        tok->kind = TokenKind::Op;
        tok->ival = static_cast<std::int32_t>(C);
        ++tok;
        l.put(tok, term);
        r.put(tok, term);
    }
};

template <class T>
inline constexpr bool is_expr_v = false;
template <>
inline constexpr bool is_expr_v<TermExpr> = true;
template <OpCode C, class A>
inline constexpr bool is_expr_v<UnExpr<C, A>> = true;
template <OpCode C, class L, class R>
inline constexpr bool is_expr_v<BinExpr<C, L, R>> = true;

// An expression with at least one term; constants only combine with these,
// so two bare literals are never folded by the compiler behind our back.
template <class T>
concept Expr = is_expr_v<T>;

// A named array (or a parameter reached through a section symbol).
struct ArrayHandle {
    std::uint8_t id;
    template <class E>
        requires std::is_enum_v<E>
    constexpr explicit ArrayHandle(E array_id) : id(static_cast<std::uint8_t>(array_id)) {}

    constexpr TermExpr operator()(IndexArg a) const { return make({a.v}, 1); }
    constexpr TermExpr operator()(IndexArg a, IndexArg b2) const { return make({a.v, b2.v}, 2); }
    constexpr TermExpr operator()(IndexArg a, IndexArg b2, IndexArg c) const {
        return make({a.v, b2.v, c.v}, 3);
    }

private:
    constexpr TermExpr make(std::array<Index, kMaxArity> idx, std::uint8_t arity) const {
        return TermExpr{TermPattern{id, arity, idx}};
    }
};

#define QZ_RULES_BINARY_OP(sym_, code_)                                            \
    template <Expr L, Expr R>                                                      \
    constexpr BinExpr<code_, L, R> operator sym_(L l, R r) {                       \
        return {l, r};                                                             \
    }                                                                              \
    template <Expr R>                                                              \
    constexpr BinExpr<code_, IntLit, R> operator sym_(std::int32_t l, R r) {       \
        return {IntLit{l}, r};                                                     \
    }                                                                              \
    template <Expr R>                                                              \
    constexpr BinExpr<code_, DblLit, R> operator sym_(double l, R r) {             \
        return {DblLit{l}, r};                                                     \
    }                                                                              \
    template <Expr L>                                                              \
    constexpr BinExpr<code_, L, IntLit> operator sym_(L l, std::int32_t r) {       \
        return {l, IntLit{r}};                                                     \
    }                                                                              \
    template <Expr L>                                                              \
    constexpr BinExpr<code_, L, DblLit> operator sym_(L l, double r) {             \
        return {l, DblLit{r}};                                                     \
    }

QZ_RULES_BINARY_OP(+, OpCode::Add)
QZ_RULES_BINARY_OP(-, OpCode::Sub)
QZ_RULES_BINARY_OP(*, OpCode::Mul)
QZ_RULES_BINARY_OP(/, OpCode::Div)

#undef QZ_RULES_BINARY_OP

template <Expr A>
constexpr UnExpr<OpCode::Sq, A> sq(A a) {
    return {a};
}
template <Expr A>
constexpr UnExpr<OpCode::One, A> one(A a) {
    return {a};
}

// The degree attribute of a rule: deg(x), deg(x, y), deg(x, y, z); an axis
// left out, or given as `any`, is exact for every degree.
inline constexpr int any = kAnyDegree;
constexpr Degree deg(int x, int y = any, int z = any) { return Degree{{x, y, z}}; }

template <Expr E>
struct RuleDef {
    std::int32_t number;
    std::int32_t group;
    std::uint8_t defines;
    Degree degree;
    E expr;
};

// A rule with its attributes, written once beside its residual:
//     rule(number, group offset, DEFINED_ARRAY, deg(...), residual)
template <Expr E>
constexpr RuleDef<E> rule(std::int32_t number, std::int32_t group, ArrayHandle defines, Degree degree, E expr) {
    return {number, group, defines.id, degree, expr};
}

}  // namespace dsl


}  // namespace qz::rules
