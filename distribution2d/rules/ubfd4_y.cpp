// UBFD4 rules along y: five-point upwind-biased first and second differences, element integrals of the quartic.
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(130, 17, DDY, deg(any, 4), ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    rule(131, 17, DDY, deg(any, 4), ((24 * (DDY(i, by+1) * HY(sy))) - (((((-6 * V(i, by)) - (20 * V(i, by+1))) + (36 * V(i, by+2))) - (12 * V(i, by+3))) + (2 * V(i, by+4))))),
    rule(132, 17, DDY, deg(any, 4), ((24 * (DDY(i, by+2) * HY(sy))) + ((2 * V(i, by+4)) - (((2 * V(i, by)) - (16 * V(i, by+1))) + (16 * V(i, by+3)))))),
    rule(133, 17, DDY, deg(any, 4), ((24 * (DDY(i, j) * HY(sy))) - (((((-2 * V(i, j-3)) + (12 * V(i, j-2))) - (36 * V(i, j-1))) + (20 * V(i, j))) + (6 * V(i, j+1))))),
    rule(134, 17, DDY, deg(any, 4), ((24 * (DDY(i, ey) * HY(sy))) - (((((6 * V(i, ey-4)) - (32 * V(i, ey-3))) + (72 * V(i, ey-2))) - (96 * V(i, ey-1))) + (50 * V(i, ey))))),
    // Second derivatives and derivative continuity
    rule(135, 17, D2DY2, deg(any, 4), ((12 * (D2DY2(i, by+1) * sq(HY(sy)))) + (V(i, by+4) - ((((11 * V(i, by)) - (20 * V(i, by+1))) + (6 * V(i, by+2))) + (4 * V(i, by+3)))))),
    rule(136, 17, D2DY2, deg(any, 5), ((12 * (D2DY2(i, by+2) * sq(HY(sy)))) + (V(i, by+4) - ((((16 * V(i, by+1)) - V(i, by)) - (30 * V(i, by+2))) + (16 * V(i, by+3)))))),
    rule(137, 17, D2DY2, deg(any, 4), ((12 * (D2DY2(i, j) * sq(HY(sy)))) - (((((4 * V(i, j-2)) - V(i, j-3)) + (6 * V(i, j-1))) - (20 * V(i, j))) + (11 * V(i, j+1))))),
    // The same row as rule 130.
    rule(138, 17, DDY, deg(any, 4), ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    // Integrals along y
    rule(139, 17, IDY, deg(any, 4), (IDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * V(i, fy)) + (646 * V(i, fy+1))) - (264 * V(i, fy+2))) + (106 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(140, 17, IDY, deg(any, 4), (IDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (346 * V(i, fy+1))) + (456 * V(i, fy+2))) - (74 * V(i, fy+3))) + (11 * V(i, fy+4))))))),
    rule(141, 17, IDY, deg(any, 4), (IDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * V(i, fy)) - (74 * V(i, fy+1))) + (456 * V(i, fy+2))) + (346 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(142, 17, IDY, deg(any, 4), (IDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (106 * V(i, fy+1))) - (264 * V(i, fy+2))) + (646 * V(i, fy+3))) + (251 * V(i, fy+4))))))),
    // Double integrals: the y integral of IDX
    rule(143, 17, IDXDY, deg(any, 4), (IDXDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * IDX(i, fy)) + (646 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (106 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(144, 17, IDXDY, deg(any, 4), (IDXDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (346 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) - (74 * IDX(i, fy+3))) + (11 * IDX(i, fy+4))))))),
    rule(145, 17, IDXDY, deg(any, 4), (IDXDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * IDX(i, fy)) - (74 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) + (346 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(146, 17, IDXDY, deg(any, 4), (IDXDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (106 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (646 * IDX(i, fy+3))) + (251 * IDX(i, fy+4)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Compile-time check through numbered against rules 130 to 146 and group offset 17, the kUbfd4Y
// entry in rules_2d.h. The block has four rows more than kUbfd4X because rules 143 to 146 fill
// IDXDY. They apply the same 1/720 weights as rules 139 to 142, but to IDX at y nodes fy..fy+4
// instead of V, so each IDXDY(i, fy+k) integrates along one y element the x integrals already held
// in IDX.
static_assert(numbered(kRules, 130, 146, 17));

}  // namespace

// Exported with constant initialization, so it exists before dynamic initializers elsewhere run.
// With IDX(i, fy..fy+4) all equal to 2 and HY(sy) = 0.5, each IDXDY row gives 0.5 * 2 * 720 / 720
// = 1. Rule 136 is the central second difference: V(i, by..by+4) = 0, 1, 4, 9, 16 with HY = 1 give
// 12 * D2DY2 + (16 - ((16 - 120) + 144)) = 12 * D2DY2 - 24, so D2DY2 = 2.
constinit const qz::rules::Block kUbfd4Y{kRules};

}  // namespace qz::d2
