// CFD4 rules along y: five-point central first and second differences, element integrals of the quartic.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(159, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, by, k) * HY(sy))) + ((6 * V(i, by+4, k)) - ((((-50 * V(i, by, k)) + (96 * V(i, by+1, k))) - (72 * V(i, by+2, k))) + (32 * V(i, by+3, k)))))),
    rule(160, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, by+1, k) * HY(sy))) - (((((-6 * V(i, by, k)) - (20 * V(i, by+1, k))) + (36 * V(i, by+2, k))) - (12 * V(i, by+3, k))) + (2 * V(i, by+4, k))))),
    rule(161, 24, DDY, deg(any, 2, any), ((2 * (DDY(i, by+1, k) * HY(sy))) + (V(i, by, k) - V(i, by+2, k)))),
    rule(162, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, by+1, k) * HY(sy))) + ((2 * V(i, by+3, k)) - (((2 * V(i, by-1, k)) - (16 * V(i, by, k))) + (16 * V(i, by+2, k)))))),
    rule(163, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, j, k) * HY(sy))) + ((2 * V(i, j+2, k)) - (((2 * V(i, j-2, k)) - (16 * V(i, j-1, k))) + (16 * V(i, j+1, k)))))),
    rule(164, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, ey-1, k) * HY(sy))) - (((((-2 * V(i, ey-4, k)) + (12 * V(i, ey-3, k))) - (36 * V(i, ey-2, k))) + (20 * V(i, ey-1, k))) + (6 * V(i, ey, k))))),
    rule(165, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, ey, k) * HY(sy))) - (((((6 * V(i, ey-4, k)) - (32 * V(i, ey-3, k))) + (72 * V(i, ey-2, k))) - (96 * V(i, ey-1, k))) + (50 * V(i, ey, k))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(166, 24, DDY, deg(any, 2, any), ((DDY(i, ey, k) * (HY(sy+1) + HY(sy))) + (V(i, ey-1, k) - V(i, ey+1, k)))),
    rule(167, 24, DDY, deg(any, 2, any), ((2 * (DDY(i, ey-1, k) * HY(sy))) + (V(i, ey-2, k) - V(i, ey, k)))),
    // The same row as rule 163.
    rule(168, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, j, k) * HY(sy))) + ((2 * V(i, j+2, k)) - (((2 * V(i, j-2, k)) - (16 * V(i, j-1, k))) + (16 * V(i, j+1, k)))))),
    // Second derivatives and derivative continuity
    rule(169, 24, D2DY2, deg(any, 4, any), ((12 * (D2DY2(i, by+1, k) * sq(HY(sy)))) + (V(i, by+4, k) - ((((11 * V(i, by, k)) - (20 * V(i, by+1, k))) + (6 * V(i, by+2, k))) + (4 * V(i, by+3, k)))))),
    rule(170, 24, D2DY2, deg(any, 5, any), ((12 * (D2DY2(i, j, k) * sq(HY(sy)))) + (V(i, j+2, k) - ((((16 * V(i, j-1, k)) - V(i, j-2, k)) - (30 * V(i, j, k))) + (16 * V(i, j+1, k)))))),
    rule(171, 24, D2DY2, deg(any, 4, any), ((12 * (D2DY2(i, ey-1, k) * sq(HY(sy)))) - (((((4 * V(i, ey-3, k)) - V(i, ey-4, k)) + (6 * V(i, ey-2, k))) - (20 * V(i, ey-1, k))) + (11 * V(i, ey, k))))),
    // The same row as rule 159.
    rule(172, 24, DDY, deg(any, 4, any), ((24 * (DDY(i, by, k) * HY(sy))) + ((6 * V(i, by+4, k)) - ((((-50 * V(i, by, k)) + (96 * V(i, by+1, k))) - (72 * V(i, by+2, k))) + (32 * V(i, by+3, k)))))),
    // Integrals along y
    rule(173, 24, IDY, deg(any, 4, any), (IDY(i, fy+1, k) - (0.001388888888888889 * (HY(sy) * (((((251 * V(i, fy, k)) + (646 * V(i, fy+1, k))) - (264 * V(i, fy+2, k))) + (106 * V(i, fy+3, k))) - (19 * V(i, fy+4, k))))))),
    rule(174, 24, IDY, deg(any, 4, any), (IDY(i, fy+2, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy, k)) + (346 * V(i, fy+1, k))) + (456 * V(i, fy+2, k))) - (74 * V(i, fy+3, k))) + (11 * V(i, fy+4, k))))))),
    rule(175, 24, IDY, deg(any, 4, any), (IDY(i, fy+3, k) - (0.001388888888888889 * (HY(sy) * (((((11 * V(i, fy, k)) - (74 * V(i, fy+1, k))) + (456 * V(i, fy+2, k))) + (346 * V(i, fy+3, k))) - (19 * V(i, fy+4, k))))))),
    rule(176, 24, IDY, deg(any, 4, any), (IDY(i, fy+4, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy, k)) + (106 * V(i, fy+1, k))) - (264 * V(i, fy+2, k))) + (646 * V(i, fy+3, k))) + (251 * V(i, fy+4, k))))))),
    // Double integrals: the y integral of IDX
    rule(177, 24, IDXDY, deg(any, 4, any), (IDXDY(i, fy+1, k) - (0.001388888888888889 * (HY(sy) * (((((251 * IDX(i, fy, k)) + (646 * IDX(i, fy+1, k))) - (264 * IDX(i, fy+2, k))) + (106 * IDX(i, fy+3, k))) - (19 * IDX(i, fy+4, k))))))),
    rule(178, 24, IDXDY, deg(any, 4, any), (IDXDY(i, fy+2, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy, k)) + (346 * IDX(i, fy+1, k))) + (456 * IDX(i, fy+2, k))) - (74 * IDX(i, fy+3, k))) + (11 * IDX(i, fy+4, k))))))),
    rule(179, 24, IDXDY, deg(any, 4, any), (IDXDY(i, fy+3, k) - (0.001388888888888889 * (HY(sy) * (((((11 * IDX(i, fy, k)) - (74 * IDX(i, fy+1, k))) + (456 * IDX(i, fy+2, k))) + (346 * IDX(i, fy+3, k))) - (19 * IDX(i, fy+4, k))))))),
    rule(180, 24, IDXDY, deg(any, 4, any), (IDXDY(i, fy+4, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy, k)) + (106 * IDX(i, fy+1, k))) - (264 * IDX(i, fy+2, k))) + (646 * IDX(i, fy+3, k))) + (251 * IDX(i, fy+4, k)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// As a static_assert, this check runs at compile time, and a false result stops the build. The
// range 159 to 180 spans 22 numbers, matching the 22 rules in kTable. Rules 168 and 172 count on
// their own even though they repeat the rows of rules 163 and 159, and 24 is the group number on
// every row. The range starts right after the x block's last number, 158, and ends right before
// the z block's first, 181. Renumbering here therefore means checking both neighbouring blocks as
// well as these arguments.
static_assert(numbered(kRules, 159, 180, 24));

}  // namespace

// constinit forces the Block built from kRules to be constant-initialized, so this definition
// fails to compile if that construction needs any run-time step, and the block is ready before
// dynamic initialization in any translation unit. Rules 177 to 180 read IDX rather than V, and IDX
// is the quantity the x rules 155 to 158 define. They apply the same weights as rules 173 to 176,
// so changing one set of weights without the other makes the IDXDY rows integrate differently from
// the IDY rows.
constinit const qz::rules::Block kCfd4Y{kRules};

}  // namespace qz::d3
