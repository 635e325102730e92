// Equation rules as data.
//
// A distribution's equations are written once, as residual expressions in a
// small compile-time language that reads like the formulas themselves:
//
//     rule(3, 2, ((DDX(i) * ELEMENTLENGTH(s)) + (VALUE(i-1) - VALUE(i))))
//
// The C++ compiler parses the constants, so an int literal becomes an integer
// term and a double literal a double term with exactly the value written;
// `-3 * VALUE(b)` carries the single integer term -3. Every rule is flattened at
// compile time into a prefix token array (operator first, then its operands
// left to right) and into the list of its variable and parameter terms in the
// same order, repeats included.
//
// One walk serves both equation passes: `emit` hands every operator, constant
// and term to an expression sink, `emit_terms` hands only the terms to a
// structure sink. Both read the same tokens, so the two passes cannot drift
// apart. Index expressions (a symbol plus an offset, or a plain integer) are
// resolved against the current symbol bindings; the walks allocate nothing,
// build no strings and make no virtual calls.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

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

// One rule of a table: number, group offset (added to the distribution's group
// base), the host's equation name, its prefix tokens and its terms.
struct Rule {
    std::int32_t number = 0;
    std::int32_t group = 0;
    const char* name = nullptr;
    std::span<const Token> tokens;
    std::span<const TermPattern> terms;
};

constexpr Term resolve(const TermPattern& p, const Bindings& b) {
    Term t;
    t.array = p.array;
    t.arity = p.arity;
    for (int n = 0; n < kMaxArity; ++n) t.idx[n] = b.resolve(p.idx[n]);
    return t;
}

template <class S>
concept TermSink = requires(S& s, const Term& t) { s.term(t); };

template <class S>
concept ExpressionSink = TermSink<S> && requires(S& s, OpCode c, std::int32_t i, double d) {
    s.op(c);
    s.integer(i);
    s.real(d);
};

// The expression walk: every token of the rule in prefix order.
template <ExpressionSink S>
constexpr void emit(const Rule& r, const Bindings& b, S& sink) {
    for (const Token& t : r.tokens) {
        switch (t.kind) {
        case TokenKind::Op: sink.op(static_cast<OpCode>(t.ival)); break;
        case TokenKind::Int: sink.integer(t.ival); break;
        case TokenKind::Dbl: sink.real(t.dval); break;
        case TokenKind::Term: sink.term(resolve(t.term, b)); break;
        }
    }
}

// The structure walk: only the variable and parameter terms, in the same
// order as `emit` reaches them, repeats included.
template <TermSink S>
constexpr void emit_terms(const Rule& r, const Bindings& b, S& sink) {
    for (const TermPattern& p : r.terms) sink.term(resolve(p, b));
}

// ---------------------------------------------------------------------------
// The expression language. Bring it into scope with `using namespace
// qz::rules::dsl;` where a rule table is written.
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

template <Expr E>
struct RuleDef {
    std::int32_t number;
    std::int32_t group;
    E expr;
};

template <Expr E>
constexpr RuleDef<E> rule(std::int32_t number, std::int32_t group, E expr) {
    return {number, group, expr};
}

}  // namespace dsl

// ---------------------------------------------------------------------------
// A compiled table: all tokens and terms of all rules in two flat pools.

inline constexpr char kEquationPrefix[] = "QZ_Eqn";
inline constexpr std::size_t kNameCapacity = 16;  // "QZ_Eqn" + up to 9 digits + NUL

struct RuleInfo {
    std::int32_t number = 0;
    std::int32_t group = 0;
    std::uint32_t first_token = 0, num_tokens = 0;
    std::uint32_t first_term = 0, num_terms = 0;
};

template <std::size_t NTok, std::size_t NTerm, std::size_t NRule>
struct RuleTable {
    std::array<Token, NTok> tokens{};
    std::array<TermPattern, NTerm> terms{};
    std::array<RuleInfo, NRule> info{};
    std::array<std::array<char, kNameCapacity>, NRule> names{};
};

namespace detail {

constexpr void write_name(std::array<char, kNameCapacity>& out, std::int32_t n) {
    std::size_t pos = 0;
    for (const char* p = kEquationPrefix; *p; ++p) out[pos++] = *p;
    char digits[10]{};
    std::size_t nd = 0;
    std::uint32_t v = static_cast<std::uint32_t>(n);
    do {
        digits[nd++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (nd > 0) out[pos++] = digits[--nd];
    out[pos] = '\0';
}

template <class Table, class E>
constexpr void append(Table& t, std::size_t& r, Token*& tok, TermPattern*& term,
                      const dsl::RuleDef<E>& def) {
    RuleInfo& info = t.info[r];
    info.number = def.number;
    info.group = def.group;
    info.first_token = static_cast<std::uint32_t>(tok - t.tokens.data());
    info.num_tokens = static_cast<std::uint32_t>(E::kTokens);
    info.first_term = static_cast<std::uint32_t>(term - t.terms.data());
    info.num_terms = static_cast<std::uint32_t>(E::kTerms);
    write_name(t.names[r], def.number);
    def.expr.put(tok, term);
    ++r;
}

}  // namespace detail

template <class... E>
constexpr auto make_table(const dsl::RuleDef<E>&... defs) {
    RuleTable<(E::kTokens + ... + 0), (E::kTerms + ... + 0), sizeof...(E)> t{};
    std::size_t r = 0;
    Token* tok = t.tokens.data();
    TermPattern* term = t.terms.data();
    (detail::append(t, r, tok, term, defs), ...);
    return t;
}

// Views on a table that lives in static storage (a namespace-scope constexpr
// variable), one per rule in table order.
template <std::size_t NTok, std::size_t NTerm, std::size_t NRule>
constexpr std::array<Rule, NRule> rule_views(const RuleTable<NTok, NTerm, NRule>& t) {
    std::array<Rule, NRule> out{};
    for (std::size_t r = 0; r < NRule; ++r) {
        const RuleInfo& in = t.info[r];
        out[r].number = in.number;
        out[r].group = in.group;
        out[r].name = t.names[r].data();
        out[r].tokens = std::span<const Token>(t.tokens.data() + in.first_token, in.num_tokens);
        out[r].terms = std::span<const TermPattern>(t.terms.data() + in.first_term, in.num_terms);
    }
    return out;
}

}  // namespace qz::rules
