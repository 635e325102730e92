// BFD1 rules along y: backward first differences, three-point second differences, trapezoidal node-interval integrals.
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(10, 5, DDY, deg(any, 1), ((DDY(i, by) * HY(sy)) + (V(i, by) - V(i, by+1)))),
    rule(11, 5, DDY, deg(any, 1), ((DDY(i, j) * HY(sy)) + (V(i, j-1) - V(i, j)))),
    // Second derivatives and derivative continuity
    rule(12, 5, D2DY2, deg(any, 3), ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(13, 5, DDY, deg(any, 1), ((DDY(i, by) * HY(sy)) + (V(i, by) - V(i, by+1)))),
    // Integrals along y
    rule(14, 5, IDY, deg(any, 1), (IDY(i, j+1) - (HY(sy) * ((0.5 * V(i, j)) + (0.5 * V(i, j+1)))))),
    // Double integrals: the y integral of IDX
    rule(15, 5, IDXDY, deg(any, 1), (IDXDY(i, j+1) - (HY(sy) * ((0.5 * IDX(i, j)) + (0.5 * IDX(i, j+1))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 10, 15, 5));

}  // namespace

constinit const qz::rules::Block kBfd1Y{kRules};

}  // namespace qz::d2
