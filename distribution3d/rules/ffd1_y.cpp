// FFD1 rules along y: forward first differences, three-point second differences, trapezoidal node-interval integrals.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(66, 15, DDY, deg(any, 1, any), ((DDY(i, j, k) * HY(sy)) + (V(i, j, k) - V(i, j+1, k)))),
    rule(67, 15, DDY, deg(any, 1, any), ((DDY(i, ey, k) * HY(sy)) + (V(i, ey-1, k) - V(i, ey, k)))),
    // Second derivatives and derivative continuity
    rule(68, 15, D2DY2, deg(any, 3, any), ((D2DY2(i, j, k) * sq(HY(sy))) - ((V(i, j-1, k) - (2 * V(i, j, k))) + V(i, j+1, k)))),
    // The same row as rule 67.
    rule(69, 15, DDY, deg(any, 1, any), ((DDY(i, ey, k) * HY(sy)) + (V(i, ey-1, k) - V(i, ey, k)))),
    // Integrals along y
    rule(70, 15, IDY, deg(any, 1, any), (IDY(i, j+1, k) - (HY(sy) * ((0.5 * V(i, j, k)) + (0.5 * V(i, j+1, k)))))),
    // Double integrals: the y integral of IDX
    rule(71, 15, IDXDY, deg(any, 1, any), (IDXDY(i, j+1, k) - (HY(sy) * ((0.5 * IDX(i, j, k)) + (0.5 * IDX(i, j+1, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 66, 71, 15));

}  // namespace

constinit const qz::rules::Block kFfd1Y{kRules};

}  // namespace qz::d3
