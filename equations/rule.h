// A compiled rule and a block of rules.
//
// A rule is one residual of a distribution with its attributes: its number
// (the host equation "QZ_Eqn<number>"), its group offset (added to the
// distribution's group base), the array whose element it defines, and the
// polynomial degree along each axis up to which it is exact. A block is the
// rules of one method and axis in table order; a walk names its rules by
// position in their block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "equations/rule_terms.h"

namespace qz::rules {

// "Exact for every polynomial degree along this axis".
inline constexpr int kAnyDegree = 99;

// Per axis (x, y, z), the highest polynomial degree for which the rule is
// exact on evenly spaced nodes.
struct Degree {
    std::array<int, 3> axis{kAnyDegree, kAnyDegree, kAnyDegree};
    friend constexpr bool operator==(const Degree&, const Degree&) = default;
};

struct Rule {
    std::int32_t number = 0;
    std::int32_t group = 0;
    const char* name = nullptr;
    std::span<const Token> tokens;
    std::span<const TermPattern> terms;
    std::uint8_t defines = 0;  // array id of the element the rule defines
    Degree degree{};
};

struct Block {
    std::span<const Rule> rules;
    constexpr const Rule& operator[](std::size_t k) const { return rules[k]; }
    constexpr std::size_t size() const { return rules.size(); }
    constexpr auto begin() const { return rules.begin(); }
    constexpr auto end() const { return rules.end(); }
};

}  // namespace qz::rules
