// OCFE2 rules along y: collocation on elements of two node intervals (the quadratic through three nodes).
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(157, 19, DDY, deg(any, 2), ((DDY(i, by) * HY(sy)) + (V(i, by+2) - ((-3.0 * V(i, by)) + (4.0 * V(i, by+1)))))),
    rule(158, 19, DDY, deg(any, 2), ((DDY(i, ey) * HY(sy)) - (((3.0 * V(i, ey)) - (4.0 * V(i, ey-1))) + V(i, ey-2)))),
    rule(159, 19, DDY, deg(any, 2), ((DDY(i, fy+1) * HY(sy)) + (V(i, fy) - V(i, fy+2)))),
    rule(160, 19, DDY, deg(any, 2), ((DDY(i, fy+2) * HY(sy)) - ((V(i, fy) - (4.0 * V(i, fy+1))) + (3.0 * V(i, fy+2))))),
    rule(161, 19, DDY, deg(any, 2), ((DDY(i, fy) * HY(sy)) + ((3.0 * V(i, fy)) + (V(i, fy+2) - (4.0 * V(i, fy+1)))))),
    // Second derivatives and derivative continuity
    rule(162, 19, DDY, deg(any, 2), ((DDY(i, fy) * HY(sy)) + (V(i, fy+2) - ((-3.0 * V(i, fy)) + (4.0 * V(i, fy+1)))))),
    rule(163, 19, DDY, deg(any, 2), ((DDY(i, fy+2) * HY(sy)) - (((3.0 * V(i, fy+2)) - (4.0 * V(i, fy+1))) + V(i, fy)))),
    rule(164, 19, D2DY2, deg(any, 3), ((D2DY2(i, fy+1) * sq(HY(sy))) - (((4.0 * V(i, fy)) - (8.0 * V(i, fy+1))) + (4.0 * V(i, fy+2))))),
    // Integrals along y
    rule(165, 19, IDY, deg(any, 2), (IDY(i, fy+1) - (HY(sy) * (((0.20833 * V(i, fy)) + (0.33333 * V(i, fy+1))) - (0.04166 * V(i, fy+2)))))),
    rule(166, 19, IDY, deg(any, 2), (IDY(i, fy+2) - (HY(sy) * (((-0.04166 * V(i, fy)) + (0.33333 * V(i, fy+1))) + (0.20833 * V(i, fy+2)))))),
    // Double integrals: the y integral of IDX
    rule(167, 19, IDXDY, deg(any, 2), (IDXDY(i, fy+1) - (HY(sy) * (((0.20833 * IDX(i, fy)) + (0.33333 * IDX(i, fy+1))) - (0.04166 * IDX(i, fy+2)))))),
    rule(168, 19, IDXDY, deg(any, 2), (IDXDY(i, fy+2) - (HY(sy) * (((-0.04166 * IDX(i, fy)) + (0.33333 * IDX(i, fy+1))) + (0.20833 * IDX(i, fy+2))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 157, 168, 19));

}  // namespace

constinit const qz::rules::Block kOcfe2Y{kRules};

}  // namespace qz::d2
