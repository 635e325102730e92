// A compiled rule table: all tokens and terms of all rules of one block in
// two flat pools, the rules' attributes and their host equation names; and
// the views (qz::rules::Rule) on a table that lives in static storage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "equations/rule.h"
#include "equations/rule_language.h"
#include "equations/rule_terms.h"

namespace qz::rules {

inline constexpr char kEquationPrefix[] = "QZ_Eqn";
inline constexpr std::size_t kNameCapacity = 16;  // "QZ_Eqn" + up to 9 digits + NUL

struct RuleInfo {
    std::int32_t number = 0;
    std::int32_t group = 0;
    std::uint8_t defines = 0;
    Degree degree{};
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
    info.defines = def.defines;
    info.degree = def.degree;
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
        out[r].defines = in.defines;
        out[r].degree = in.degree;
        out[r].name = t.names[r].data();
        out[r].tokens = std::span<const Token>(t.tokens.data() + in.first_token, in.num_tokens);
        out[r].terms = std::span<const TermPattern>(t.terms.data() + in.first_term, in.num_terms);
    }
    return out;
}

// True when the rules are numbered first, first + 1, ... in table order.
template <std::size_t N>
constexpr bool numbered_from(const std::array<Rule, N>& rules, std::int32_t first) {
    for (std::size_t r = 0; r < N; ++r)
        if (rules[r].number != first + static_cast<std::int32_t>(r)) return false;
    return true;
}

// True when a block's rules are numbered first..last in table order and all
// sit in group offset `group`.
template <class Rules>
constexpr bool numbered(const Rules& rules, int first, int last, int group) {
    if (rules.size() != static_cast<std::size_t>(last - first + 1)) return false;
    for (std::size_t k = 0; k < rules.size(); ++k)
        if (rules[k].number != first + static_cast<int>(k) || rules[k].group != group) return false;
    return true;
}

}  // namespace qz::rules
