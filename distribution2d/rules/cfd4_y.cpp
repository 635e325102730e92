// CFD4 rules along y: five-point central first and second differences, element integrals of the quartic.
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(95, 15, DDY, deg(any, 4), ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    rule(96, 15, DDY, deg(any, 4), ((24 * (DDY(i, by+1) * HY(sy))) - (((((-6 * V(i, by)) - (20 * V(i, by+1))) + (36 * V(i, by+2))) - (12 * V(i, by+3))) + (2 * V(i, by+4))))),
    rule(97, 15, DDY, deg(any, 2), ((2 * (DDY(i, by+1) * HY(sy))) + (V(i, by) - V(i, by+2)))),
    rule(98, 15, DDY, deg(any, 4), ((24 * (DDY(i, by+1) * HY(sy))) + ((2 * V(i, by+3)) - (((2 * V(i, by-1)) - (16 * V(i, by))) + (16 * V(i, by+2)))))),
    rule(99, 15, DDY, deg(any, 4), ((24 * (DDY(i, j) * HY(sy))) + ((2 * V(i, j+2)) - (((2 * V(i, j-2)) - (16 * V(i, j-1))) + (16 * V(i, j+1)))))),
    rule(100, 15, DDY, deg(any, 4), ((24 * (DDY(i, ey-1) * HY(sy))) - (((((-2 * V(i, ey-4)) + (12 * V(i, ey-3))) - (36 * V(i, ey-2))) + (20 * V(i, ey-1))) + (6 * V(i, ey))))),
    rule(101, 15, DDY, deg(any, 4), ((24 * (DDY(i, ey) * HY(sy))) - (((((6 * V(i, ey-4)) - (32 * V(i, ey-3))) + (72 * V(i, ey-2))) - (96 * V(i, ey-1))) + (50 * V(i, ey))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(102, 15, DDY, deg(any, 2), ((DDY(i, ey) * (HY(sy+1) + HY(sy))) + (V(i, ey-1) - V(i, ey+1)))),
    rule(103, 15, DDY, deg(any, 2), ((2 * (DDY(i, ey-1) * HY(sy))) + (V(i, ey-2) - V(i, ey)))),
    // The same row as rule 99.
    rule(104, 15, DDY, deg(any, 4), ((24 * (DDY(i, j) * HY(sy))) + ((2 * V(i, j+2)) - (((2 * V(i, j-2)) - (16 * V(i, j-1))) + (16 * V(i, j+1)))))),
    // Second derivatives and derivative continuity
    rule(105, 15, D2DY2, deg(any, 4), ((12 * (D2DY2(i, by+1) * sq(HY(sy)))) + (V(i, by+4) - ((((11 * V(i, by)) - (20 * V(i, by+1))) + (6 * V(i, by+2))) + (4 * V(i, by+3)))))),
    rule(106, 15, D2DY2, deg(any, 5), ((12 * (D2DY2(i, j) * sq(HY(sy)))) + (V(i, j+2) - ((((16 * V(i, j-1)) - V(i, j-2)) - (30 * V(i, j))) + (16 * V(i, j+1)))))),
    rule(107, 15, D2DY2, deg(any, 4), ((12 * (D2DY2(i, ey-1) * sq(HY(sy)))) - (((((4 * V(i, ey-3)) - V(i, ey-4)) + (6 * V(i, ey-2))) - (20 * V(i, ey-1))) + (11 * V(i, ey))))),
    // The same row as rule 95.
    rule(108, 15, DDY, deg(any, 4), ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    // Integrals along y
    rule(109, 15, IDY, deg(any, 4), (IDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * V(i, fy)) + (646 * V(i, fy+1))) - (264 * V(i, fy+2))) + (106 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(110, 15, IDY, deg(any, 4), (IDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (346 * V(i, fy+1))) + (456 * V(i, fy+2))) - (74 * V(i, fy+3))) + (11 * V(i, fy+4))))))),
    rule(111, 15, IDY, deg(any, 4), (IDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * V(i, fy)) - (74 * V(i, fy+1))) + (456 * V(i, fy+2))) + (346 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(112, 15, IDY, deg(any, 4), (IDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (106 * V(i, fy+1))) - (264 * V(i, fy+2))) + (646 * V(i, fy+3))) + (251 * V(i, fy+4))))))),
    // Double integrals: the y integral of IDX
    rule(113, 15, IDXDY, deg(any, 4), (IDXDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * IDX(i, fy)) + (646 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (106 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(114, 15, IDXDY, deg(any, 4), (IDXDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (346 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) - (74 * IDX(i, fy+3))) + (11 * IDX(i, fy+4))))))),
    rule(115, 15, IDXDY, deg(any, 4), (IDXDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * IDX(i, fy)) - (74 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) + (346 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(116, 15, IDXDY, deg(any, 4), (IDXDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (106 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (646 * IDX(i, fy+3))) + (251 * IDX(i, fy+4)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 95, 116, 15));

}  // namespace

constinit const qz::rules::Block kCfd4Y{kRules};

}  // namespace qz::d2
