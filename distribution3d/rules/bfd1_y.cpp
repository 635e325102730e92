// BFD1 rules along y: backward first differences, three-point second differences, trapezoidal node-interval integrals.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(18, 9, DDY, deg(any, 1, any), ((DDY(i, by, k) * HY(sy)) + (V(i, by, k) - V(i, by+1, k)))),
    rule(19, 9, DDY, deg(any, 1, any), ((DDY(i, j, k) * HY(sy)) + (V(i, j-1, k) - V(i, j, k)))),
    // Second derivatives and derivative continuity
    rule(20, 9, D2DY2, deg(any, 3, any), ((D2DY2(i, j, k) * sq(HY(sy))) - ((V(i, j-1, k) - (2 * V(i, j, k))) + V(i, j+1, k)))),
    // The same row as rule 18.
    rule(21, 9, DDY, deg(any, 1, any), ((DDY(i, by, k) * HY(sy)) + (V(i, by, k) - V(i, by+1, k)))),
    // Integrals along y
    rule(22, 9, IDY, deg(any, 1, any), (IDY(i, j+1, k) - (HY(sy) * ((0.5 * V(i, j, k)) + (0.5 * V(i, j+1, k)))))),
    // Double integrals: the y integral of IDX
    rule(23, 9, IDXDY, deg(any, 1, any), (IDXDY(i, j+1, k) - (HY(sy) * ((0.5 * IDX(i, j, k)) + (0.5 * IDX(i, j+1, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 18, 23, 9));

}  // namespace

constinit const qz::rules::Block kBfd1Y{kRules};

}  // namespace qz::d3
