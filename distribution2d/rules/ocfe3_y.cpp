// OCFE3 rules along y: collocation on elements of three node intervals (the cubic through four nodes).
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(182, 21, DDY, deg(any, 3), ((DDY(i, by) * HY(sy)) - ((((-7.0 * V(i, by)) + (8.19615 * V(i, by+1))) - (2.19615 * V(i, by+2))) + V(i, by+3)))),
    rule(183, 21, DDY, deg(any, 3), ((DDY(i, ey) * HY(sy)) + (V(i, ey-3) - (((7.0 * V(i, ey)) - (8.19615 * V(i, ey-1))) + (2.19615 * V(i, ey-2)))))),
    rule(184, 21, DDY, deg(any, 3), ((DDY(i, fy+1) * HY(sy)) + ((0.73205 * V(i, fy+3)) - (((-2.73205 * V(i, fy)) + (1.73205 * V(i, fy+1))) + (1.73205 * V(i, fy+2)))))),
    rule(185, 21, DDY, deg(any, 3), ((DDY(i, fy+2) * HY(sy)) - ((((0.73205 * V(i, fy)) - (1.73205 * V(i, fy+1))) - (1.73205 * V(i, fy+2))) + (2.73205 * V(i, fy+3))))),
    rule(186, 21, DDY, deg(any, 3), ((DDY(i, fy+3) * HY(sy)) - ((((2.19615 * V(i, fy+1)) - V(i, fy)) - (8.19615 * V(i, fy+2))) + (7.0 * V(i, fy+3))))),
    rule(187, 21, DDY, deg(any, 3), ((DDY(i, fy) * HY(sy)) + ((7.0 * V(i, fy)) - ((V(i, fy+3) - (2.19615 * V(i, fy+2))) + (8.19615 * V(i, fy+1)))))),
    // Second derivatives and derivative continuity
    rule(188, 21, D2DY2, deg(any, 3), ((D2DY2(i, fy+1) * sq(HY(sy))) + ((4.3923 * V(i, fy+3)) - (((16.3923 * V(i, fy)) - (24.0 * V(i, fy+1))) + (12.0 * V(i, fy+2)))))),
    rule(189, 21, D2DY2, deg(any, 3), ((D2DY2(i, fy+2) * sq(HY(sy))) - ((((-4.3923 * V(i, fy)) + (12.0 * V(i, fy+1))) - (24.0 * V(i, fy+2))) + (16.3923 * V(i, fy+3))))),
    rule(190, 21, DDY, deg(any, 3), ((DDY(i, fy) * HY(sy)) - ((((-7.0 * V(i, fy)) + (8.19615 * V(i, fy+1))) - (2.19615 * V(i, fy+2))) + V(i, fy+3)))),
    rule(191, 21, DDY, deg(any, 3), ((DDY(i, fy+3) * HY(sy)) + (V(i, fy) - (((7.0 * V(i, fy+3)) - (8.19615 * V(i, fy+2))) + (2.19615 * V(i, fy+1)))))),
    // Integrals along y
    rule(192, 21, IDY, deg(any, 3), (IDY(i, fy+1) - (HY(sy) * ((((0.08978 * V(i, fy)) + (0.12972 * V(i, fy+1))) - (0.01462 * V(i, fy+2))) + (0.00645 * V(i, fy+3)))))),
    rule(193, 21, IDY, deg(any, 3), (IDY(i, fy+2) - (HY(sy) * ((((-0.09623 * V(i, fy)) + (0.3849 * V(i, fy+1))) + (0.3849 * V(i, fy+2))) - (0.09623 * V(i, fy+3)))))),
    rule(194, 21, IDY, deg(any, 3), (IDY(i, fy+3) - (HY(sy) * ((((0.00645 * V(i, fy)) - (0.01462 * V(i, fy+1))) + (0.12972 * V(i, fy+2))) + (0.08978 * V(i, fy+3)))))),
    // Double integrals: the y integral of IDX
    rule(195, 21, IDXDY, deg(any, 3), (IDXDY(i, fy+1) - (HY(sy) * ((((0.08978 * IDX(i, fy)) + (0.12972 * IDX(i, fy+1))) - (0.01462 * IDX(i, fy+2))) + (0.00645 * IDX(i, fy+3)))))),
    rule(196, 21, IDXDY, deg(any, 3), (IDXDY(i, fy+2) - (HY(sy) * ((((-0.09623 * IDX(i, fy)) + (0.3849 * IDX(i, fy+1))) + (0.3849 * IDX(i, fy+2))) - (0.09623 * IDX(i, fy+3)))))),
    rule(197, 21, IDXDY, deg(any, 3), (IDXDY(i, fy+3) - (HY(sy) * ((((0.00645 * IDX(i, fy)) - (0.01462 * IDX(i, fy+1))) + (0.12972 * IDX(i, fy+2))) + (0.08978 * IDX(i, fy+3))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Compilation stops here unless numbered() holds for kRules; 182 and 197 are the first and last
// rule numbers and 21 is the second argument of all sixteen rules. The continuity group lists
// D2DY2 (188, 189) before DDY (190, 191), the reverse of the ocfe3_x table, so a y rule is not its
// x twin's number plus a fixed offset. Rules 187 and 190 state one row, as do 186 and 191. Rules
// 195 to 197 reuse the weights of 192 to 194 on IDX: with IDX(i, fy+k) = c they give IDXDY =
// HY(sy)·c times 0.21133, 0.57734 and 0.21133.
static_assert(numbered(kRules, 182, 197, 21));

}  // namespace

// constinit makes the compiler reject this definition unless it is constant-initialized, so the
// block is set before any dynamic initializer in another file can read it; the table behind it is
// in the unnamed namespace and cannot be named from other files.
constinit const qz::rules::Block kOcfe3Y{kRules};

}  // namespace qz::d2
