// Rule tables with attributes: the array each rule defines and the polynomial
// degree along each axis for which its residual is exact, written beside the
// residual, and method blocks that hold one axis's rules in table order.
//
//     rule(77, 14, DDX, deg(4, any), ((24 * (DDX(b, j) * HX(s))) + ...))
//
// Builds on the rule engine in framework/residual_rule.h: the residual itself
// compiles exactly as there; the attributes travel in a parallel array.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/residual_rule.h"

namespace qz::rules {

// "Exact for every polynomial degree along this axis."
inline constexpr int kAnyDegree = 1 << 20;

struct Degree {
    std::array<int, 3> axis{};
    friend constexpr bool operator==(const Degree&, const Degree&) = default;
};

// A rule with its attributes.
struct AttributedRule : Rule {
    std::uint8_t defines = 0;
    Degree degree{};
};

namespace dsl {

inline constexpr int any = kAnyDegree;

constexpr Degree deg(int x, int y = any, int z = any) { return Degree{{x, y, z}}; }

template <Expr E>
struct AttributedRuleDef {
    RuleDef<E> def;
    std::uint8_t defines;
    Degree degree;
};

template <Expr E>
constexpr AttributedRuleDef<E> rule(std::int32_t number, std::int32_t group, ArrayHandle defines, Degree degree,
                                    E expr) {
    return {RuleDef<E>{number, group, expr}, defines.id, degree};
}

}  // namespace dsl

template <std::size_t NTok, std::size_t NTerm, std::size_t NRule>
struct AttributedTable {
    RuleTable<NTok, NTerm, NRule> table;
    std::array<std::uint8_t, NRule> defines{};
    std::array<Degree, NRule> degree{};
};

namespace detail {

template <std::size_t NTok, std::size_t NTerm, std::size_t NRule>
constexpr AttributedTable<NTok, NTerm, NRule> attach(const RuleTable<NTok, NTerm, NRule>& table,
                                                     const std::array<std::uint8_t, NRule>& defines,
                                                     const std::array<Degree, NRule>& degree) {
    return {table, defines, degree};
}

}  // namespace detail

template <class... E>
constexpr auto make_table(const dsl::AttributedRuleDef<E>&... defs) {
    return detail::attach(make_table(defs.def...), std::array<std::uint8_t, sizeof...(E)>{defs.defines...},
                          std::array<Degree, sizeof...(E)>{defs.degree...});
}

template <std::size_t NTok, std::size_t NTerm, std::size_t NRule>
constexpr std::array<AttributedRule, NRule> rule_views(const AttributedTable<NTok, NTerm, NRule>& t) {
    const std::array<Rule, NRule> base = rule_views(t.table);
    std::array<AttributedRule, NRule> out{};
    for (std::size_t r = 0; r < NRule; ++r) {
        static_cast<Rule&>(out[r]) = base[r];
        out[r].defines = t.defines[r];
        out[r].degree = t.degree[r];
    }
    return out;
}

// One method-and-axis block of rules, in table order.
struct Block {
    std::span<const AttributedRule> rules;
    constexpr const AttributedRule& operator[](std::size_t k) const { return rules[k]; }
    constexpr std::size_t size() const { return rules.size(); }
};

}  // namespace qz::rules
