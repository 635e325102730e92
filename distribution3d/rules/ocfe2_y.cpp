// OCFE2 rules along y: collocation on elements of two node intervals (the quadratic through three nodes).
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(276, 30, DDY, deg(any, 2, any), ((DDY(i, by, k) * HY(sy)) + (V(i, by+2, k) - ((-3.0 * V(i, by, k)) + (4.0 * V(i, by+1, k)))))),
    rule(277, 30, DDY, deg(any, 2, any), ((DDY(i, ey, k) * HY(sy)) - (((3.0 * V(i, ey, k)) - (4.0 * V(i, ey-1, k))) + V(i, ey-2, k)))),
    rule(278, 30, DDY, deg(any, 2, any), ((DDY(i, fy+1, k) * HY(sy)) + (V(i, fy, k) - V(i, fy+2, k)))),
    rule(279, 30, DDY, deg(any, 2, any), ((DDY(i, fy+2, k) * HY(sy)) - ((V(i, fy, k) - (4.0 * V(i, fy+1, k))) + (3.0 * V(i, fy+2, k))))),
    rule(280, 30, DDY, deg(any, 2, any), ((DDY(i, fy, k) * HY(sy)) + ((3.0 * V(i, fy, k)) + (V(i, fy+2, k) - (4.0 * V(i, fy+1, k)))))),
    // Second derivatives and derivative continuity
    rule(281, 30, D2DY2, deg(any, 3, any), ((D2DY2(i, fy+1, k) * sq(HY(sy))) - (((4.0 * V(i, fy, k)) - (8.0 * V(i, fy+1, k))) + (4.0 * V(i, fy+2, k))))),
    rule(282, 30, DDY, deg(any, 2, any), ((DDY(i, fy, k) * HY(sy)) + (V(i, fy+2, k) - ((-3.0 * V(i, fy, k)) + (4.0 * V(i, fy+1, k)))))),
    // The same row as rule 279.
    rule(283, 30, DDY, deg(any, 2, any), ((DDY(i, fy+2, k) * HY(sy)) - ((V(i, fy, k) - (4.0 * V(i, fy+1, k))) + (3.0 * V(i, fy+2, k))))),
    // Integrals along y
    rule(284, 30, IDY, deg(any, 2, any), (IDY(i, fy+1, k) - (HY(sy) * (((0.20833 * V(i, fy, k)) + (0.33333 * V(i, fy+1, k))) - (0.04166 * V(i, fy+2, k)))))),
    rule(285, 30, IDY, deg(any, 2, any), (IDY(i, fy+2, k) - (HY(sy) * (((-0.04166 * V(i, fy, k)) + (0.33333 * V(i, fy+1, k))) + (0.20833 * V(i, fy+2, k)))))),
    // Double integrals: the y integral of IDX
    rule(286, 30, IDXDY, deg(any, 2, any), (IDXDY(i, fy+1, k) - (HY(sy) * (((0.20833 * IDX(i, fy, k)) + (0.33333 * IDX(i, fy+1, k))) - (0.04166 * IDX(i, fy+2, k)))))),
    rule(287, 30, IDXDY, deg(any, 2, any), (IDXDY(i, fy+2, k) - (HY(sy) * (((-0.04166 * IDX(i, fy, k)) + (0.33333 * IDX(i, fy+1, k))) + (0.20833 * IDX(i, fy+2, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 276, 287, 30));

}  // namespace

constinit const qz::rules::Block kOcfe2Y{kRules};

}  // namespace qz::d3
