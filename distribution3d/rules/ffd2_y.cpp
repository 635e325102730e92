// FFD2 rules along y: three-point forward first differences, three-point second differences, element integrals of the quadratic.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(87, 18, DDY, deg(any, 2, any), ((2 * (DDY(i, j, k) * HY(sy))) + (V(i, j+2, k) - ((-3 * V(i, j, k)) + (4 * V(i, j+1, k)))))),
    rule(88, 18, DDY, deg(any, 2, any), ((2 * (DDY(i, ey-1, k) * HY(sy))) + (V(i, ey-2, k) - V(i, ey, k)))),
    rule(89, 18, DDY, deg(any, 2, any), ((2 * (DDY(i, ey, k) * HY(sy))) - ((V(i, ey-2, k) - (4 * V(i, ey-1, k))) + (3 * V(i, ey, k))))),
    // Second derivatives and derivative continuity
    rule(90, 18, D2DY2, deg(any, 3, any), ((D2DY2(i, j, k) * sq(HY(sy))) - ((V(i, j-1, k) - (2 * V(i, j, k))) + V(i, j+1, k)))),
    // The same row as rule 89.
    rule(91, 18, DDY, deg(any, 2, any), ((2 * (DDY(i, ey, k) * HY(sy))) - ((V(i, ey-2, k) - (4 * V(i, ey-1, k))) + (3 * V(i, ey, k))))),
    // Integrals along y
    rule(92, 18, IDY, deg(any, 2, any), ((IDY(i, fy+1, k) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2, k) - ((5 * V(i, fy, k)) + (8 * V(i, fy+1, k)))))),
    rule(93, 18, IDY, deg(any, 2, any), ((IDY(i, fy+2, k) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1, k)) - V(i, fy, k)) + (5 * V(i, fy+2, k))))),
    // Double integrals: the y integral of IDX
    rule(94, 18, IDXDY, deg(any, 2, any), ((IDXDY(i, fy+1, k) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2, k) - ((5 * IDX(i, fy, k)) + (8 * IDX(i, fy+1, k)))))),
    rule(95, 18, IDXDY, deg(any, 2, any), ((IDXDY(i, fy+2, k) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1, k)) - IDX(i, fy, k)) + (5 * IDX(i, fy+2, k)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 87, 95, 18));

}  // namespace

constinit const qz::rules::Block kFfd2Y{kRules};

}  // namespace qz::d3
