// OCFE3 rules along y: collocation on elements of three node intervals (the cubic through four nodes).
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(317, 33, DDY, deg(any, 3, any), ((DDY(i, by, k) * HY(sy)) - ((((-7.0 * V(i, by, k)) + (8.19615 * V(i, by+1, k))) - (2.19615 * V(i, by+2, k))) + V(i, by+3, k)))),
    rule(318, 33, DDY, deg(any, 3, any), ((DDY(i, ey, k) * HY(sy)) + (V(i, ey-3, k) - (((7.0 * V(i, ey, k)) - (8.19615 * V(i, ey-1, k))) + (2.19615 * V(i, ey-2, k)))))),
    rule(319, 33, DDY, deg(any, 3, any), ((DDY(i, fy+1, k) * HY(sy)) + ((0.73205 * V(i, fy+3, k)) - (((-2.73205 * V(i, fy, k)) + (1.73205 * V(i, fy+1, k))) + (1.73205 * V(i, fy+2, k)))))),
    rule(320, 33, DDY, deg(any, 3, any), ((DDY(i, fy+2, k) * HY(sy)) - ((((0.73205 * V(i, fy, k)) - (1.73205 * V(i, fy+1, k))) - (1.73205 * V(i, fy+2, k))) + (2.73205 * V(i, fy+3, k))))),
    rule(321, 33, DDY, deg(any, 3, any), ((DDY(i, fy+3, k) * HY(sy)) - ((((2.19615 * V(i, fy+1, k)) - V(i, fy, k)) - (8.19615 * V(i, fy+2, k))) + (7.0 * V(i, fy+3, k))))),
    rule(322, 33, DDY, deg(any, 3, any), ((DDY(i, fy, k) * HY(sy)) + ((7.0 * V(i, fy, k)) - ((V(i, fy+3, k) - (2.19615 * V(i, fy+2, k))) + (8.19615 * V(i, fy+1, k)))))),
    // Second derivatives and derivative continuity
    rule(323, 33, D2DY2, deg(any, 3, any), ((D2DY2(i, fy+1, k) * sq(HY(sy))) + ((4.3923 * V(i, fy+3, k)) - (((16.3923 * V(i, fy, k)) - (24.0 * V(i, fy+1, k))) + (12.0 * V(i, fy+2, k)))))),
    rule(324, 33, D2DY2, deg(any, 3, any), ((D2DY2(i, fy+2, k) * sq(HY(sy))) - ((((-4.3923 * V(i, fy, k)) + (12.0 * V(i, fy+1, k))) - (24.0 * V(i, fy+2, k))) + (16.3923 * V(i, fy+3, k))))),
    rule(325, 33, DDY, deg(any, 3, any), ((DDY(i, fy, k) * HY(sy)) - ((((-7.0 * V(i, fy, k)) + (8.19615 * V(i, fy+1, k))) - (2.19615 * V(i, fy+2, k))) + V(i, fy+3, k)))),
    rule(326, 33, DDY, deg(any, 3, any), ((DDY(i, fy+3, k) * HY(sy)) + (V(i, fy, k) - (((7.0 * V(i, fy+3, k)) - (8.19615 * V(i, fy+2, k))) + (2.19615 * V(i, fy+1, k)))))),
    // Integrals along y
    rule(327, 33, IDY, deg(any, 3, any), (IDY(i, fy+1, k) - (HY(sy) * ((((0.08978 * V(i, fy, k)) + (0.12972 * V(i, fy+1, k))) - (0.01462 * V(i, fy+2, k))) + (0.00645 * V(i, fy+3, k)))))),
    rule(328, 33, IDY, deg(any, 3, any), (IDY(i, fy+2, k) - (HY(sy) * ((((-0.09623 * V(i, fy, k)) + (0.3849 * V(i, fy+1, k))) + (0.3849 * V(i, fy+2, k))) - (0.09623 * V(i, fy+3, k)))))),
    rule(329, 33, IDY, deg(any, 3, any), (IDY(i, fy+3, k) - (HY(sy) * ((((0.00645 * V(i, fy, k)) - (0.01462 * V(i, fy+1, k))) + (0.12972 * V(i, fy+2, k))) + (0.08978 * V(i, fy+3, k)))))),
    // Double integrals: the y integral of IDX
    rule(330, 33, IDXDY, deg(any, 3, any), (IDXDY(i, fy+1, k) - (HY(sy) * ((((0.08978 * IDX(i, fy, k)) + (0.12972 * IDX(i, fy+1, k))) - (0.01462 * IDX(i, fy+2, k))) + (0.00645 * IDX(i, fy+3, k)))))),
    rule(331, 33, IDXDY, deg(any, 3, any), (IDXDY(i, fy+2, k) - (HY(sy) * ((((-0.09623 * IDX(i, fy, k)) + (0.3849 * IDX(i, fy+1, k))) + (0.3849 * IDX(i, fy+2, k))) - (0.09623 * IDX(i, fy+3, k)))))),
    rule(332, 33, IDXDY, deg(any, 3, any), (IDXDY(i, fy+3, k) - (HY(sy) * ((((0.00645 * IDX(i, fy, k)) - (0.01462 * IDX(i, fy+1, k))) + (0.12972 * IDX(i, fy+2, k))) + (0.08978 * IDX(i, fy+3, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// The weights are those of the x rules 304 to 316, row for row, with the index and the degree slot
// moved to the second place. Rules 325 and 326 equal rules 322 and 321 term for term, written in
// another order. Rules 330 to 332 reuse the weights of rules 327 to 329 but sum IDX instead of V,
// so each IDXDY value rests on the IDX values at the same four y nodes. The checked range is 317
// to 332: sixteen rules in group 33, starting one past the x file's 316.
static_assert(numbered(kRules, 317, 332, 33));

}  // namespace

// constinit requires constant initialization, so kOcfe3Y cannot depend on any value computed at
// run time. The second derivative rows scale by sq(HY(sy)) rather than HY(sy). In rule 323, D2DY2
// at fy+1 times that square equals 16.3923 V(fy) − 24 V(fy+1) + 12 V(fy+2) − 4.3923 V(fy+3), and
// these weights add to zero. Rule 324 uses the same weights on fy+2 in reversed node order.
constinit const qz::rules::Block kOcfe3Y{kRules};

}  // namespace qz::d3
