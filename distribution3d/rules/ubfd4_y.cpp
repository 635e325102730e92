// UBFD4 rules along y: five-point upwind-biased first and second differences, element integrals of the quartic.
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(224, 27, DDY, deg(any, 4, any), ((24 * (DDY(i, by, k) * HY(sy))) + ((6 * V(i, by+4, k)) - ((((-50 * V(i, by, k)) + (96 * V(i, by+1, k))) - (72 * V(i, by+2, k))) + (32 * V(i, by+3, k)))))),
    rule(225, 27, DDY, deg(any, 4, any), ((24 * (DDY(i, by+1, k) * HY(sy))) - (((((-6 * V(i, by, k)) - (20 * V(i, by+1, k))) + (36 * V(i, by+2, k))) - (12 * V(i, by+3, k))) + (2 * V(i, by+4, k))))),
    rule(226, 27, DDY, deg(any, 4, any), ((24 * (DDY(i, by+2, k) * HY(sy))) + ((2 * V(i, by+4, k)) - (((2 * V(i, by, k)) - (16 * V(i, by+1, k))) + (16 * V(i, by+3, k)))))),
    rule(227, 27, DDY, deg(any, 4, any), ((24 * (DDY(i, j, k) * HY(sy))) - (((((-2 * V(i, j-3, k)) + (12 * V(i, j-2, k))) - (36 * V(i, j-1, k))) + (20 * V(i, j, k))) + (6 * V(i, j+1, k))))),
    rule(228, 27, DDY, deg(any, 4, any), ((24 * (DDY(i, ey, k) * HY(sy))) - (((((6 * V(i, ey-4, k)) - (32 * V(i, ey-3, k))) + (72 * V(i, ey-2, k))) - (96 * V(i, ey-1, k))) + (50 * V(i, ey, k))))),
    // Second derivatives and derivative continuity
    rule(229, 27, D2DY2, deg(any, 4, any), ((12 * (D2DY2(i, by+1, k) * sq(HY(sy)))) + (V(i, by+4, k) - ((((11 * V(i, by, k)) - (20 * V(i, by+1, k))) + (6 * V(i, by+2, k))) + (4 * V(i, by+3, k)))))),
    rule(230, 27, D2DY2, deg(any, 5, any), ((12 * (D2DY2(i, by+2, k) * sq(HY(sy)))) + (V(i, by+4, k) - ((((16 * V(i, by+1, k)) - V(i, by, k)) - (30 * V(i, by+2, k))) + (16 * V(i, by+3, k)))))),
    rule(231, 27, D2DY2, deg(any, 4, any), ((12 * (D2DY2(i, j, k) * sq(HY(sy)))) - (((((4 * V(i, j-2, k)) - V(i, j-3, k)) + (6 * V(i, j-1, k))) - (20 * V(i, j, k))) + (11 * V(i, j+1, k))))),
    // The same row as rule 224.
    rule(232, 27, DDY, deg(any, 4, any), ((24 * (DDY(i, by, k) * HY(sy))) + ((6 * V(i, by+4, k)) - ((((-50 * V(i, by, k)) + (96 * V(i, by+1, k))) - (72 * V(i, by+2, k))) + (32 * V(i, by+3, k)))))),
    // Integrals along y
    rule(233, 27, IDY, deg(any, 4, any), (IDY(i, fy+1, k) - (0.001388888888888889 * (HY(sy) * (((((251 * V(i, fy, k)) + (646 * V(i, fy+1, k))) - (264 * V(i, fy+2, k))) + (106 * V(i, fy+3, k))) - (19 * V(i, fy+4, k))))))),
    rule(234, 27, IDY, deg(any, 4, any), (IDY(i, fy+2, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy, k)) + (346 * V(i, fy+1, k))) + (456 * V(i, fy+2, k))) - (74 * V(i, fy+3, k))) + (11 * V(i, fy+4, k))))))),
    rule(235, 27, IDY, deg(any, 4, any), (IDY(i, fy+3, k) - (0.001388888888888889 * (HY(sy) * (((((11 * V(i, fy, k)) - (74 * V(i, fy+1, k))) + (456 * V(i, fy+2, k))) + (346 * V(i, fy+3, k))) - (19 * V(i, fy+4, k))))))),
    rule(236, 27, IDY, deg(any, 4, any), (IDY(i, fy+4, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy, k)) + (106 * V(i, fy+1, k))) - (264 * V(i, fy+2, k))) + (646 * V(i, fy+3, k))) + (251 * V(i, fy+4, k))))))),
    // Double integrals: the y integral of IDX
    rule(237, 27, IDXDY, deg(any, 4, any), (IDXDY(i, fy+1, k) - (0.001388888888888889 * (HY(sy) * (((((251 * IDX(i, fy, k)) + (646 * IDX(i, fy+1, k))) - (264 * IDX(i, fy+2, k))) + (106 * IDX(i, fy+3, k))) - (19 * IDX(i, fy+4, k))))))),
    rule(238, 27, IDXDY, deg(any, 4, any), (IDXDY(i, fy+2, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy, k)) + (346 * IDX(i, fy+1, k))) + (456 * IDX(i, fy+2, k))) - (74 * IDX(i, fy+3, k))) + (11 * IDX(i, fy+4, k))))))),
    rule(239, 27, IDXDY, deg(any, 4, any), (IDXDY(i, fy+3, k) - (0.001388888888888889 * (HY(sy) * (((((11 * IDX(i, fy, k)) - (74 * IDX(i, fy+1, k))) + (456 * IDX(i, fy+2, k))) + (346 * IDX(i, fy+3, k))) - (19 * IDX(i, fy+4, k))))))),
    rule(240, 27, IDXDY, deg(any, 4, any), (IDXDY(i, fy+4, k) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy, k)) + (106 * IDX(i, fy+1, k))) - (264 * IDX(i, fy+2, k))) + (646 * IDX(i, fy+3, k))) + (251 * IDX(i, fy+4, k)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 224, 240, 27));

}  // namespace

// Exported through rules_3d.h and placed by method_tables() as the Y entry of the UBFD4 row, so
// the walk applies these rows only when the y domain names UBFD4, and runs its first-derivative
// rows with x, the lower other axis, outermost. The walk's integral part reads the IDXDY rows one
// row count after the first IDY row, so the four IDY rules must stay directly ahead of the four
// IDXDY rules. constinit fixes the block at compile time, so other translation units can read it
// during their own static initialisation.
constinit const qz::rules::Block kUbfd4Y{kRules};

}  // namespace qz::d3
