// Checks shared by the rule table tests of the distributions: token-for-token
// comparison of two rules after mapping one rule's terms, and the polynomial
// degree up to which a rule is exact along its axis.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "equations/rule_dsl.h"

namespace qz::rules::testing {

inline bool same_token(const Token& a, const Token& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case TokenKind::Op:
    case TokenKind::Int: return a.ival == b.ival;
    case TokenKind::Dbl: return std::bit_cast<std::uint64_t>(a.dval) == std::bit_cast<std::uint64_t>(b.dval);
    case TokenKind::Term: return a.term == b.term;
    }
    return false;
}

// Compares two token sequences after mapping the first; "" when equal.
template <class Map>
std::string compare_mapped(std::span<const Token> mine, std::span<const Token> theirs, Map map) {
    if (mine.size() != theirs.size())
        return "token counts " + std::to_string(mine.size()) + " and " + std::to_string(theirs.size());
    for (std::size_t k = 0; k < mine.size(); ++k) {
        Token t = mine[k];
        if (t.kind == TokenKind::Term && !map(t.term)) return "unmapped term at token " + std::to_string(k);
        if (!same_token(t, theirs[k])) return "differs at token " + std::to_string(k);
    }
    return "";
}

// ---------------------------------------------------------------------------
// Degrees: each rule evaluated on (x - c)^k along its axis, the array it
// defines given the exact derivative, second derivative or node-interval
// integral, every other array the polynomial's value, the element length the
// node spacing (finite differences) or the element's length (collocation).

// What an array stands for in the check.
enum class Role { Value, FirstDerivative, SecondDerivative, Integral, Length };
using RoleOf = Role (*)(std::uint8_t array);

// Relative node positions in an element, as the domain places them.
inline double element_point(int per_element, int k) {
    static const double p2[] = {0.0, 0.5};
    static const double p3[] = {0.0, 0.21132, 0.78868};
    static const double p4[] = {0.0, 0.1127, 0.5, 0.8873};
    switch (per_element) {
    case 2: return p2[k];
    case 3: return p3[k];
    default: return p4[k];
    }
}

// Anchor nodes: a section from node 12 to node 24 whose first element starts
// at 12, a loop node at 16; multiples of 2, 3 and 4 keep every element whole.
inline constexpr int kBase = 12, kEnd = 24, kNode = 16;
inline constexpr double kLength = 0.3;

struct Grid {
    int per_element = 0;      // 0: evenly spaced nodes
    double next_ratio = 1.0;  // spacing after node kEnd (the next section) against kLength

    double pos(int k) const {
        if (per_element > 0)
            return (k / per_element) * kLength + element_point(per_element, k % per_element) * kLength;
        return k <= kEnd ? k * kLength : kEnd * kLength + (k - kEnd) * kLength * next_ratio;
    }
};

// The same anchors on every axis.
inline Bindings anchors() {
    Bindings b;
    for (Sym s : {Sym::i, Sym::j, Sym::k}) b.set(s, kNode);
    for (Sym s : {Sym::b, Sym::f, Sym::by, Sym::fy, Sym::bz, Sym::fz}) b.set(s, kBase);
    for (Sym s : {Sym::e, Sym::ey, Sym::ez}) b.set(s, kEnd);
    for (Sym s : {Sym::s, Sym::sy, Sym::sz}) b.set(s, 0);
    return b;
}

class Check {
public:
    Check(const Rule& r, int axis, const Grid& g, RoleOf role)
        : rule_(r), axis_(axis), grid_(g), role_(role), bind_(anchors()) {
        // Centre the polynomial on the stencil, off its middle.
        double lo = 1e300, hi = -1e300;
        for (const TermPattern& p : r.terms) {
            if (p.array == r.defines || role_(p.array) == Role::Length) continue;
            const double x = grid_.pos(node(p));
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        centre_ = (lo + hi) / 2 + 0.1 * (hi - lo);
    }

    // |residual| against the size of its parts, on (x - c)^k.
    double relative(int k) {
        k_ = k;
        pos_ = 0;
        const Value v = next();
        return std::fabs(v.v) / v.size;
    }

private:
    struct Value {
        double v, size;
    };

    int node(const TermPattern& p) const { return resolve(p, bind_).idx[axis_]; }
    double p(double x) const { return std::pow(x - centre_, k_); }
    double dp(double x) const { return k_ >= 1 ? k_ * std::pow(x - centre_, k_ - 1) : 0.0; }
    double d2p(double x) const { return k_ >= 2 ? k_ * (k_ - 1) * std::pow(x - centre_, k_ - 2) : 0.0; }
    double integral(double a, double b) const {
        return (std::pow(b - centre_, k_ + 1) - std::pow(a - centre_, k_ + 1)) / (k_ + 1);
    }

    double term(const TermPattern& t) const {
        if (role_(t.array) == Role::Length)
            return resolve(t, bind_).idx[0] == 0 ? kLength : kLength * grid_.next_ratio;
        const int n = node(t);
        const double x = grid_.pos(n);
        if (t.array != rule_.defines) return p(x);
        switch (role_(t.array)) {
        case Role::FirstDerivative: return dp(x);
        case Role::SecondDerivative: return d2p(x);
        default: return integral(grid_.pos(n - 1), x);
        }
    }

    Value next() {
        const Token& t = rule_.tokens[pos_++];
        switch (t.kind) {
        case TokenKind::Int: return {double(t.ival), std::fabs(double(t.ival))};
        case TokenKind::Dbl: return {t.dval, std::fabs(t.dval)};
        case TokenKind::Term: {
            const double v = term(t.term);
            return {v, std::fabs(v)};
        }
        case TokenKind::Op: break;
        }
        const OpCode op = static_cast<OpCode>(t.ival);
        const Value a = next();
        if (op == OpCode::One) return a;
        if (op == OpCode::Sq) return {a.v * a.v, a.size * a.size};
        const Value b = next();
        switch (op) {
        case OpCode::Add: return {a.v + b.v, a.size + b.size};
        case OpCode::Sub: return {a.v - b.v, a.size + b.size};
        case OpCode::Mul: return {a.v * b.v, a.size * b.size};
        default: return {a.v / b.v, a.size / std::fabs(b.v)};
        }
    }

    const Rule& rule_;
    int axis_;
    Grid grid_;
    RoleOf role_;
    Bindings bind_;
    double centre_ = 0;
    int k_ = 0;
    std::size_t pos_ = 0;
};

// Does a rule read the element length of the next section (the central rows
// across a section boundary)?
inline bool reads_next_section(const Rule& r, RoleOf role) {
    for (const TermPattern& p : r.terms)
        if (role(p.array) == Role::Length && p.idx[0].off == 1) return true;
    return false;
}

// Exact (within `tol`) up to degree d, clearly not at d + 1.
inline void expect_degree(const Rule& r, int axis, const Grid& g, int d, double tol, const std::string& what,
                          RoleOf role) {
    Check c(r, axis, g, role);
    for (int k = 0; k <= d; ++k) EXPECT_LT(c.relative(k), tol) << what << ", degree " << k;
    EXPECT_GT(c.relative(d + 1), 1e-3) << what << " is exact at degree " << d + 1;
}

// Every rule of a block exact to its degree along `axis`, and, where it reads
// the next section's length, first order where the spacings differ. Finite
// differences are exact to rounding; the collocation rows carry five decimals
// (OCFE3's integral rows sum to 0.21133 on an interval of 0.21132).
inline int expect_block_degrees(const Block& block, int axis, int per_element, const std::string& name,
                                RoleOf role) {
    const double tol = per_element ? 5e-5 : 1e-9;
    for (const Rule& r : block) {
        const std::string what = name + " rule " + std::to_string(r.number);
        expect_degree(r, axis, Grid{per_element, 1.0}, r.degree.axis[axis], tol, what, role);
        if (reads_next_section(r, role))
            expect_degree(r, axis, Grid{per_element, 1.7}, 1, tol, what + " with unequal spacings", role);
    }
    return static_cast<int>(block.size());
}

}  // namespace qz::rules::testing
