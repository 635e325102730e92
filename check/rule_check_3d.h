// Checking the recorded equations of a three-dimensional distribution on
// polynomial data (check/rule_facts.h): which rule an equation is, the axis
// its block runs along, its degree and its tolerance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "check/recorded_rule.h"
#include "check/rule_facts.h"
#include "distribution3d/rules_3d.h"
#include "host/qz_equations.h"

namespace qz::d3 {

// Every block of the distribution's rules in pass order: the start rules,
// then the X, Y and Z block of each method.
inline std::array<const qz::rules::Block*, 31> blocks() {
    return {&kStart3D, &kBfd1X,  &kBfd1Y,  &kBfd1Z,  &kBfd2X,  &kBfd2Y,  &kBfd2Z,  &kFfd1X,  &kFfd1Y,  &kFfd1Z,  &kFfd2X,
            &kFfd2Y,   &kFfd2Z,  &kCfd2X,  &kCfd2Y,  &kCfd2Z,  &kCfd4X,  &kCfd4Y,  &kCfd4Z,  &kUbfd4X, &kUbfd4Y, &kUbfd4Z,
            &kOcfe2X,  &kOcfe2Y, &kOcfe2Z, &kOcfe3X, &kOcfe3Y, &kOcfe3Z, &kOcfe4X, &kOcfe4Y, &kOcfe4Z};
}

inline qz::check::RuleFacts FactsOf(int number) {
    const auto all = blocks();
    return qz::check::FactsOf(number, all, 3);
}

// Its rule's degree, but 1 for a row across a section boundary (a term
// HX(s+1), HY(sy+1) or HZ(sz+1)) where the two spacings differ.
inline int InstanceDegree(const QZ_EquationSystem& sys, std::size_t eq, const qz::check::RuleFacts& facts) {
    return qz::check::InstanceDegree(sys, eq, facts, static_cast<std::uint8_t>(Array3D::HX));
}

}  // namespace qz::d3
