// CFD4 rules along z: five-point central first and second differences, element integrals of the quartic.
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(181, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz) * HZ(sz))) + ((6 * V(i, j, bz+4)) - ((((-50 * V(i, j, bz)) + (96 * V(i, j, bz+1))) - (72 * V(i, j, bz+2))) + (32 * V(i, j, bz+3)))))),
    rule(182, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz+1) * HZ(sz))) - (((((-6 * V(i, j, bz)) - (20 * V(i, j, bz+1))) + (36 * V(i, j, bz+2))) - (12 * V(i, j, bz+3))) + (2 * V(i, j, bz+4))))),
    rule(183, 25, DDZ, deg(any, any, 2), ((2 * (DDZ(i, j, bz+1) * HZ(sz))) + (V(i, j, bz) - V(i, j, bz+2)))),
    rule(184, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz+1) * HZ(sz))) + ((2 * V(i, j, bz+3)) - (((2 * V(i, j, bz-1)) - (16 * V(i, j, bz))) + (16 * V(i, j, bz+2)))))),
    rule(185, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, k) * HZ(sz))) + ((2 * V(i, j, k+2)) - (((2 * V(i, j, k-2)) - (16 * V(i, j, k-1))) + (16 * V(i, j, k+1)))))),
    rule(186, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, ez-1) * HZ(sz))) - (((((-2 * V(i, j, ez-4)) + (12 * V(i, j, ez-3))) - (36 * V(i, j, ez-2))) + (20 * V(i, j, ez-1))) + (6 * V(i, j, ez))))),
    rule(187, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, ez) * HZ(sz))) - (((((6 * V(i, j, ez-4)) - (32 * V(i, j, ez-3))) + (72 * V(i, j, ez-2))) - (96 * V(i, j, ez-1))) + (50 * V(i, j, ez))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(188, 25, DDZ, deg(any, any, 2), ((DDZ(i, j, ez) * (HZ(sz+1) + HZ(sz))) + (V(i, j, ez-1) - V(i, j, ez+1)))),
    rule(189, 25, DDZ, deg(any, any, 2), ((2 * (DDZ(i, j, ez-1) * HZ(sz))) + (V(i, j, ez-2) - V(i, j, ez)))),
    // The same row as rule 185.
    rule(190, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, k) * HZ(sz))) + ((2 * V(i, j, k+2)) - (((2 * V(i, j, k-2)) - (16 * V(i, j, k-1))) + (16 * V(i, j, k+1)))))),
    // Second derivatives and derivative continuity
    rule(191, 25, D2DZ2, deg(any, any, 4), ((12 * (D2DZ2(i, j, bz+1) * sq(HZ(sz)))) + (V(i, j, bz+4) - ((((11 * V(i, j, bz)) - (20 * V(i, j, bz+1))) + (6 * V(i, j, bz+2))) + (4 * V(i, j, bz+3)))))),
    rule(192, 25, D2DZ2, deg(any, any, 5), ((12 * (D2DZ2(i, j, k) * sq(HZ(sz)))) + (V(i, j, k+2) - ((((16 * V(i, j, k-1)) - V(i, j, k-2)) - (30 * V(i, j, k))) + (16 * V(i, j, k+1)))))),
    rule(193, 25, D2DZ2, deg(any, any, 4), ((12 * (D2DZ2(i, j, ez-1) * sq(HZ(sz)))) - (((((4 * V(i, j, ez-3)) - V(i, j, ez-4)) + (6 * V(i, j, ez-2))) - (20 * V(i, j, ez-1))) + (11 * V(i, j, ez))))),
    // The same row as rule 181.
    rule(194, 25, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz) * HZ(sz))) + ((6 * V(i, j, bz+4)) - ((((-50 * V(i, j, bz)) + (96 * V(i, j, bz+1))) - (72 * V(i, j, bz+2))) + (32 * V(i, j, bz+3)))))),
    // Integrals along z
    rule(195, 25, IDZ, deg(any, any, 4), (IDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * V(i, j, fz)) + (646 * V(i, j, fz+1))) - (264 * V(i, j, fz+2))) + (106 * V(i, j, fz+3))) - (19 * V(i, j, fz+4))))))),
    rule(196, 25, IDZ, deg(any, any, 4), (IDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * V(i, j, fz)) + (346 * V(i, j, fz+1))) + (456 * V(i, j, fz+2))) - (74 * V(i, j, fz+3))) + (11 * V(i, j, fz+4))))))),
    rule(197, 25, IDZ, deg(any, any, 4), (IDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * V(i, j, fz)) - (74 * V(i, j, fz+1))) + (456 * V(i, j, fz+2))) + (346 * V(i, j, fz+3))) - (19 * V(i, j, fz+4))))))),
    rule(198, 25, IDZ, deg(any, any, 4), (IDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * V(i, j, fz)) + (106 * V(i, j, fz+1))) - (264 * V(i, j, fz+2))) + (646 * V(i, j, fz+3))) + (251 * V(i, j, fz+4))))))),
    // Double integrals: the z integral of IDX
    rule(199, 25, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * IDX(i, j, fz)) + (646 * IDX(i, j, fz+1))) - (264 * IDX(i, j, fz+2))) + (106 * IDX(i, j, fz+3))) - (19 * IDX(i, j, fz+4))))))),
    rule(200, 25, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDX(i, j, fz)) + (346 * IDX(i, j, fz+1))) + (456 * IDX(i, j, fz+2))) - (74 * IDX(i, j, fz+3))) + (11 * IDX(i, j, fz+4))))))),
    rule(201, 25, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * IDX(i, j, fz)) - (74 * IDX(i, j, fz+1))) + (456 * IDX(i, j, fz+2))) + (346 * IDX(i, j, fz+3))) - (19 * IDX(i, j, fz+4))))))),
    rule(202, 25, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDX(i, j, fz)) + (106 * IDX(i, j, fz+1))) - (264 * IDX(i, j, fz+2))) + (646 * IDX(i, j, fz+3))) + (251 * IDX(i, j, fz+4))))))),
    // Double integrals: the z integral of IDY
    rule(203, 25, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * IDY(i, j, fz)) + (646 * IDY(i, j, fz+1))) - (264 * IDY(i, j, fz+2))) + (106 * IDY(i, j, fz+3))) - (19 * IDY(i, j, fz+4))))))),
    rule(204, 25, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDY(i, j, fz)) + (346 * IDY(i, j, fz+1))) + (456 * IDY(i, j, fz+2))) - (74 * IDY(i, j, fz+3))) + (11 * IDY(i, j, fz+4))))))),
    rule(205, 25, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * IDY(i, j, fz)) - (74 * IDY(i, j, fz+1))) + (456 * IDY(i, j, fz+2))) + (346 * IDY(i, j, fz+3))) - (19 * IDY(i, j, fz+4))))))),
    rule(206, 25, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDY(i, j, fz)) + (106 * IDY(i, j, fz+1))) - (264 * IDY(i, j, fz+2))) + (646 * IDY(i, j, fz+3))) + (251 * IDY(i, j, fz+4))))))),
    // Triple integrals: the z integral of IDXDY
    rule(207, 25, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * IDXDY(i, j, fz)) + (646 * IDXDY(i, j, fz+1))) - (264 * IDXDY(i, j, fz+2))) + (106 * IDXDY(i, j, fz+3))) - (19 * IDXDY(i, j, fz+4))))))),
    rule(208, 25, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDXDY(i, j, fz)) + (346 * IDXDY(i, j, fz+1))) + (456 * IDXDY(i, j, fz+2))) - (74 * IDXDY(i, j, fz+3))) + (11 * IDXDY(i, j, fz+4))))))),
    rule(209, 25, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * IDXDY(i, j, fz)) - (74 * IDXDY(i, j, fz+1))) + (456 * IDXDY(i, j, fz+2))) + (346 * IDXDY(i, j, fz+3))) - (19 * IDXDY(i, j, fz+4))))))),
    rule(210, 25, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDXDY(i, j, fz)) + (106 * IDXDY(i, j, fz+1))) - (264 * IDXDY(i, j, fz+2))) + (646 * IDXDY(i, j, fz+3))) + (251 * IDXDY(i, j, fz+4)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Evaluated at compile time, this static_assert stops the build when numbered returns false for
// kRules. The range 181 to 210 spans 30 numbers, which equals the 30 rules in kTable. They are
// seven first differences, the two degree-2 rows 188 and 189, the repeat 190 of rule 185, three
// second differences, the repeat 194 of rule 181, and four groups of four integrals. 25 is the
// group number on every row, following 23 for x and 24 for y. Adding or removing a row leaves
// these arguments out of step with the table.
static_assert(numbered(kRules, 181, 210, 25));

}  // namespace

// constinit makes this definition compile only if building Block from kRules is constant
// initialization, so the block exists before any dynamic initializer runs. The last twelve rules
// read earlier integrals instead of V: 199 to 202 take IDX, 203 to 206 take IDY, and 207 to 210
// take IDXDY. All of them use the weights of rules 195 to 198. Each weight row sums to 720, for
// example 251 + 646 - 264 + 106 - 19, and 0.001388888888888889 times 720 is 1. So for a constant
// integrand c, the subtracted term is c times HZ(sz).
constinit const qz::rules::Block kCfd4Z{kRules};

}  // namespace qz::d3
