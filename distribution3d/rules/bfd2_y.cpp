// BFD2 rules along y: three-point backward first differences, three-point second differences, element integrals of the quadratic.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(39, 12, DDY, deg(any, 2, any), ((2 * (DDY(i, by, k) * HY(sy))) + (V(i, by+2, k) - ((-3 * V(i, by, k)) + (4 * V(i, by+1, k)))))),
    rule(40, 12, DDY, deg(any, 2, any), ((2 * (DDY(i, by+1, k) * HY(sy))) + (V(i, by, k) - V(i, by+2, k)))),
    rule(41, 12, DDY, deg(any, 2, any), ((2 * (DDY(i, j, k) * HY(sy))) - ((V(i, j-2, k) - (4 * V(i, j-1, k))) + (3 * V(i, j, k))))),
    // Second derivatives and derivative continuity
    rule(42, 12, D2DY2, deg(any, 3, any), ((D2DY2(i, j, k) * sq(HY(sy))) - ((V(i, j-1, k) - (2 * V(i, j, k))) + V(i, j+1, k)))),
    // The same row as rule 39.
    rule(43, 12, DDY, deg(any, 2, any), ((2 * (DDY(i, by, k) * HY(sy))) + (V(i, by+2, k) - ((-3 * V(i, by, k)) + (4 * V(i, by+1, k)))))),
    // Integrals along y
    rule(44, 12, IDY, deg(any, 2, any), ((IDY(i, fy+1, k) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2, k) - ((5 * V(i, fy, k)) + (8 * V(i, fy+1, k)))))),
    rule(45, 12, IDY, deg(any, 2, any), ((IDY(i, fy+2, k) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1, k)) - V(i, fy, k)) + (5 * V(i, fy+2, k))))),
    // Double integrals: the y integral of IDX
    rule(46, 12, IDXDY, deg(any, 2, any), ((IDXDY(i, fy+1, k) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2, k) - ((5 * IDX(i, fy, k)) + (8 * IDX(i, fy+1, k)))))),
    rule(47, 12, IDXDY, deg(any, 2, any), ((IDXDY(i, fy+2, k) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1, k)) - IDX(i, fy, k)) + (5 * IDX(i, fy+2, k)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 39, 47, 12));

}  // namespace

constinit const qz::rules::Block kBfd2Y{kRules};

}  // namespace qz::d3
