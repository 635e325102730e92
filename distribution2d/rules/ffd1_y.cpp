// FFD1 rules along y: forward first differences, three-point second differences, trapezoidal node-interval integrals.
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(37, 9, DDY, deg(any, 1), ((DDY(i, j) * HY(sy)) + (V(i, j) - V(i, j+1)))),
    rule(38, 9, DDY, deg(any, 1), ((DDY(i, ey) * HY(sy)) + (V(i, ey-1) - V(i, ey)))),
    // Second derivatives and derivative continuity
    rule(39, 9, D2DY2, deg(any, 3), ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(40, 9, DDY, deg(any, 1), ((DDY(i, ey) * HY(sy)) + (V(i, ey-1) - V(i, ey)))),
    // Integrals along y
    rule(41, 9, IDY, deg(any, 1), (IDY(i, j+1) - (HY(sy) * ((0.5 * V(i, j)) + (0.5 * V(i, j+1)))))),
    // Double integrals: the y integral of IDX
    rule(42, 9, IDXDY, deg(any, 1), (IDXDY(i, j+1) - (HY(sy) * ((0.5 * IDX(i, j)) + (0.5 * IDX(i, j+1))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 37, 42, 9));

}  // namespace

constinit const qz::rules::Block kFfd1Y{kRules};

}  // namespace qz::d2
