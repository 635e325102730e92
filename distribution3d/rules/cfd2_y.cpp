// CFD2 rules along y: three-point central first differences, three-point second differences, element integrals of the quadratic.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(117, 21, DDY, deg(any, 2, any), ((2 * (DDY(i, by, k) * HY(sy))) + (V(i, by+2, k) - ((-3 * V(i, by, k)) + (4 * V(i, by+1, k)))))),
    rule(118, 21, DDY, deg(any, 2, any), ((2 * (DDY(i, j, k) * HY(sy))) + (V(i, j-1, k) - V(i, j+1, k)))),
    rule(119, 21, DDY, deg(any, 2, any), ((2 * (DDY(i, ey, k) * HY(sy))) - ((V(i, ey-2, k) - (4 * V(i, ey-1, k))) + (3 * V(i, ey, k))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(120, 21, DDY, deg(any, 2, any), ((DDY(i, ey, k) * (HY(sy+1) + HY(sy))) + (V(i, ey-1, k) - V(i, ey+1, k)))),
    // Second derivatives and derivative continuity
    rule(121, 21, D2DY2, deg(any, 3, any), ((D2DY2(i, j, k) * sq(HY(sy))) - ((V(i, j-1, k) - (2 * V(i, j, k))) + V(i, j+1, k)))),
    // The same row as rule 117.
    rule(122, 21, DDY, deg(any, 2, any), ((2 * (DDY(i, by, k) * HY(sy))) + (V(i, by+2, k) - ((-3 * V(i, by, k)) + (4 * V(i, by+1, k)))))),
    // Integrals along y
    rule(123, 21, IDY, deg(any, 2, any), ((IDY(i, fy+1, k) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2, k) - ((5 * V(i, fy, k)) + (8 * V(i, fy+1, k)))))),
    rule(124, 21, IDY, deg(any, 2, any), ((IDY(i, fy+2, k) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1, k)) - V(i, fy, k)) + (5 * V(i, fy+2, k))))),
    // Double integrals: the y integral of IDX
    rule(125, 21, IDXDY, deg(any, 2, any), ((IDXDY(i, fy+1, k) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2, k) - ((5 * IDX(i, fy, k)) + (8 * IDX(i, fy+1, k)))))),
    rule(126, 21, IDXDY, deg(any, 2, any), ((IDXDY(i, fy+2, k) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1, k)) - IDX(i, fy, k)) + (5 * IDX(i, fy+2, k)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 117, 126, 21));

}  // namespace

constinit const qz::rules::Block kCfd2Y{kRules};

}  // namespace qz::d3
