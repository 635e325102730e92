// The start equation of the integral of the one-dimensional distribution (group offset 1).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(1, 1, IDX, deg(any), one(IDX(0)))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(qz::rules::numbered_from(kRules, 1) && kRules.size() == 1);

}  // namespace

constinit const qz::rules::Block kStart{kRules};

}  // namespace qz::d1
