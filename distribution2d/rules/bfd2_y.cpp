// BFD2 rules along y: three-point backward first differences, three-point second differences, element integrals of the quadratic.
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(23, 7, DDY, deg(any, 2), ((2 * (DDY(i, by) * HY(sy))) + (V(i, by+2) - ((-3 * V(i, by)) + (4 * V(i, by+1)))))),
    rule(24, 7, DDY, deg(any, 2), ((2 * (DDY(i, by+1) * HY(sy))) + (V(i, by) - V(i, by+2)))),
    rule(25, 7, DDY, deg(any, 2), ((2 * (DDY(i, j) * HY(sy))) - ((V(i, j-2) - (4 * V(i, j-1))) + (3 * V(i, j))))),
    // Second derivatives and derivative continuity
    rule(26, 7, D2DY2, deg(any, 3), ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(27, 7, DDY, deg(any, 2), ((2 * (DDY(i, by) * HY(sy))) + (V(i, by+2) - ((-3 * V(i, by)) + (4 * V(i, by+1)))))),
    // Integrals along y
    rule(28, 7, IDY, deg(any, 2), ((IDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2) - ((5 * V(i, fy)) + (8 * V(i, fy+1)))))),
    rule(29, 7, IDY, deg(any, 2), ((IDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1)) - V(i, fy)) + (5 * V(i, fy+2))))),
    // Double integrals: the y integral of IDX
    rule(30, 7, IDXDY, deg(any, 2), ((IDXDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2) - ((5 * IDX(i, fy)) + (8 * IDX(i, fy+1)))))),
    rule(31, 7, IDXDY, deg(any, 2), ((IDXDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1)) - IDX(i, fy)) + (5 * IDX(i, fy+2)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 23, 31, 7));

}  // namespace

constinit const qz::rules::Block kBfd2Y{kRules};

}  // namespace qz::d2
