// FFD2 rules along y: three-point forward first differences, three-point second differences, element integrals of the quadratic.
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(50, 11, DDY, deg(any, 2), ((2 * (DDY(i, j) * HY(sy))) + (V(i, j+2) - ((-3 * V(i, j)) + (4 * V(i, j+1)))))),
    rule(51, 11, DDY, deg(any, 2), ((2 * (DDY(i, ey-1) * HY(sy))) + (V(i, ey-2) - V(i, ey)))),
    rule(52, 11, DDY, deg(any, 2), ((2 * (DDY(i, ey) * HY(sy))) - ((V(i, ey-2) - (4 * V(i, ey-1))) + (3 * V(i, ey))))),
    // Second derivatives and derivative continuity
    rule(53, 11, D2DY2, deg(any, 3), ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(54, 11, DDY, deg(any, 2), ((2 * (DDY(i, ey) * HY(sy))) - ((V(i, ey-2) - (4 * V(i, ey-1))) + (3 * V(i, ey))))),
    // Integrals along y
    rule(55, 11, IDY, deg(any, 2), ((IDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2) - ((5 * V(i, fy)) + (8 * V(i, fy+1)))))),
    rule(56, 11, IDY, deg(any, 2), ((IDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1)) - V(i, fy)) + (5 * V(i, fy+2))))),
    // Double integrals: the y integral of IDX
    rule(57, 11, IDXDY, deg(any, 2), ((IDXDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2) - ((5 * IDX(i, fy)) + (8 * IDX(i, fy+1)))))),
    rule(58, 11, IDXDY, deg(any, 2), ((IDXDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1)) - IDX(i, fy)) + (5 * IDX(i, fy+2)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 50, 58, 11));

}  // namespace

constinit const qz::rules::Block kFfd2Y{kRules};

}  // namespace qz::d2
