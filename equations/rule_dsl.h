// TEMPORARY stand-in for the shared equation engine's rule language
// (dropped when the engine lands): the agreed Block view over one table.
#pragma once

#include <cstddef>
#include <span>

#include "framework/residual_rule.h"

namespace qz::rules {

struct Block {
    std::span<const Rule> rules;
    constexpr const Rule& operator[](std::size_t k) const { return rules[k]; }
    constexpr std::size_t size() const { return rules.size(); }
};

}  // namespace qz::rules
