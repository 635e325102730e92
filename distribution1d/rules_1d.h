// The equation rules of the one-dimensional distribution.
//
// Rule n is the host equation "QZ_Eqn<n>" in group base + group offset. The
// rules are written in one table per block (distribution1d/rules/*.cpp): the
// start equation of the integral, then one block per discretisation method.
// Each residual is written exactly as it reaches the host: term order,
// grouping, the kind of every constant (int literal: integer term, double
// literal: double term) and the terms left out where a coefficient is zero
// (rules 66 and 90). The walk that decides where each rule applies is in
// walk_1d.h; the positions of the rules in their blocks in block_roles_1d.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d1 {

// Array ids of the terms. ELEMENTLENGTH is the section parameter, indexed by
// a section symbol.
enum class Array1D : std::uint8_t { VALUE, DDX, D2DX2, IDX, ELEMENTLENGTH };
inline constexpr std::size_t kArrayCount = 5;

// The language of the rule tables: the arrays' handles and qz::rules::dsl.
namespace dsl {
using namespace qz::rules::dsl;
inline constexpr ArrayHandle VALUE{Array1D::VALUE};
inline constexpr ArrayHandle DDX{Array1D::DDX};
inline constexpr ArrayHandle D2DX2{Array1D::D2DX2};
inline constexpr ArrayHandle IDX{Array1D::IDX};
inline constexpr ArrayHandle ELEMENTLENGTH{Array1D::ELEMENTLENGTH};
}  // namespace dsl

// The blocks in table order, rules 1 .. 102.
QZ_RULES_EXPORT extern const qz::rules::Block kStart;  // 1
QZ_RULES_EXPORT extern const qz::rules::Block kBfd1;   // 2 .. 6
QZ_RULES_EXPORT extern const qz::rules::Block kBfd2;   // 7 .. 13
QZ_RULES_EXPORT extern const qz::rules::Block kFfd1;   // 14 .. 18
QZ_RULES_EXPORT extern const qz::rules::Block kFfd2;   // 19 .. 25
QZ_RULES_EXPORT extern const qz::rules::Block kCfd2;   // 26 .. 33
QZ_RULES_EXPORT extern const qz::rules::Block kCfd4;   // 34 .. 50
QZ_RULES_EXPORT extern const qz::rules::Block kUbfd4;  // 51 .. 63
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe2;  // 64 .. 73
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe3;  // 74 .. 86
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe4;  // 87 .. 102

inline constexpr int kRuleCount = 102;

// The blocks of every method.
inline qz::equations::MethodTables<1> method_tables() {
    return {{{&kBfd1}, {&kBfd2}, {&kFfd1}, {&kFfd2}, {&kCfd2}, {&kCfd4}, {&kUbfd4}, {&kOcfe2}, {&kOcfe3}, {&kOcfe4}}};
}

// The blocks in table order: the start rules, then the methods'.
inline std::array<const qz::rules::Block*, 11> blocks() {
    std::array<const qz::rules::Block*, 11> out{&kStart};
    const qz::equations::MethodTables<1> methods = method_tables();
    for (std::size_t m = 0; m < methods.size(); ++m) out[m + 1] = methods[m][0];
    return out;
}

// Rule n (1 .. kRuleCount), or null.
inline const qz::rules::Rule* find_rule(int n) {
    for (const qz::rules::Block* block : blocks())
        for (const qz::rules::Rule& r : *block)
            if (r.number == n) return &r;
    return nullptr;
}

}  // namespace qz::d1
