// UBFD4 rules along z: five-point upwind-biased first and second differences, element integrals of the quartic.
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(241, 28, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz) * HZ(sz))) + ((6 * V(i, j, bz+4)) - ((((-50 * V(i, j, bz)) + (96 * V(i, j, bz+1))) - (72 * V(i, j, bz+2))) + (32 * V(i, j, bz+3)))))),
    rule(242, 28, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz+1) * HZ(sz))) - (((((-6 * V(i, j, bz)) - (20 * V(i, j, bz+1))) + (36 * V(i, j, bz+2))) - (12 * V(i, j, bz+3))) + (2 * V(i, j, bz+4))))),
    rule(243, 28, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz+2) * HZ(sz))) + ((2 * V(i, j, bz+4)) - (((2 * V(i, j, bz)) - (16 * V(i, j, bz+1))) + (16 * V(i, j, bz+3)))))),
    rule(244, 28, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, k) * HZ(sz))) - (((((-2 * V(i, j, k-3)) + (12 * V(i, j, k-2))) - (36 * V(i, j, k-1))) + (20 * V(i, j, k))) + (6 * V(i, j, k+1))))),
    rule(245, 28, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, ez) * HZ(sz))) - (((((6 * V(i, j, ez-4)) - (32 * V(i, j, ez-3))) + (72 * V(i, j, ez-2))) - (96 * V(i, j, ez-1))) + (50 * V(i, j, ez))))),
    // Second derivatives and derivative continuity
    rule(246, 28, D2DZ2, deg(any, any, 4), ((12 * (D2DZ2(i, j, bz+1) * sq(HZ(sz)))) + (V(i, j, bz+4) - ((((11 * V(i, j, bz)) - (20 * V(i, j, bz+1))) + (6 * V(i, j, bz+2))) + (4 * V(i, j, bz+3)))))),
    rule(247, 28, D2DZ2, deg(any, any, 5), ((12 * (D2DZ2(i, j, bz+2) * sq(HZ(sz)))) + (V(i, j, bz+4) - ((((16 * V(i, j, bz+1)) - V(i, j, bz)) - (30 * V(i, j, bz+2))) + (16 * V(i, j, bz+3)))))),
    rule(248, 28, D2DZ2, deg(any, any, 4), ((12 * (D2DZ2(i, j, k) * sq(HZ(sz)))) - (((((4 * V(i, j, k-2)) - V(i, j, k-3)) + (6 * V(i, j, k-1))) - (20 * V(i, j, k))) + (11 * V(i, j, k+1))))),
    // The same row as rule 241.
    rule(249, 28, DDZ, deg(any, any, 4), ((24 * (DDZ(i, j, bz) * HZ(sz))) + ((6 * V(i, j, bz+4)) - ((((-50 * V(i, j, bz)) + (96 * V(i, j, bz+1))) - (72 * V(i, j, bz+2))) + (32 * V(i, j, bz+3)))))),
    // Integrals along z
    rule(250, 28, IDZ, deg(any, any, 4), (IDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * V(i, j, fz)) + (646 * V(i, j, fz+1))) - (264 * V(i, j, fz+2))) + (106 * V(i, j, fz+3))) - (19 * V(i, j, fz+4))))))),
    rule(251, 28, IDZ, deg(any, any, 4), (IDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * V(i, j, fz)) + (346 * V(i, j, fz+1))) + (456 * V(i, j, fz+2))) - (74 * V(i, j, fz+3))) + (11 * V(i, j, fz+4))))))),
    rule(252, 28, IDZ, deg(any, any, 4), (IDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * V(i, j, fz)) - (74 * V(i, j, fz+1))) + (456 * V(i, j, fz+2))) + (346 * V(i, j, fz+3))) - (19 * V(i, j, fz+4))))))),
    rule(253, 28, IDZ, deg(any, any, 4), (IDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * V(i, j, fz)) + (106 * V(i, j, fz+1))) - (264 * V(i, j, fz+2))) + (646 * V(i, j, fz+3))) + (251 * V(i, j, fz+4))))))),
    // Double integrals: the z integral of IDX
    rule(254, 28, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * IDX(i, j, fz)) + (646 * IDX(i, j, fz+1))) - (264 * IDX(i, j, fz+2))) + (106 * IDX(i, j, fz+3))) - (19 * IDX(i, j, fz+4))))))),
    rule(255, 28, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDX(i, j, fz)) + (346 * IDX(i, j, fz+1))) + (456 * IDX(i, j, fz+2))) - (74 * IDX(i, j, fz+3))) + (11 * IDX(i, j, fz+4))))))),
    rule(256, 28, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * IDX(i, j, fz)) - (74 * IDX(i, j, fz+1))) + (456 * IDX(i, j, fz+2))) + (346 * IDX(i, j, fz+3))) - (19 * IDX(i, j, fz+4))))))),
    rule(257, 28, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDX(i, j, fz)) + (106 * IDX(i, j, fz+1))) - (264 * IDX(i, j, fz+2))) + (646 * IDX(i, j, fz+3))) + (251 * IDX(i, j, fz+4))))))),
    // Double integrals: the z integral of IDY
    rule(258, 28, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * IDY(i, j, fz)) + (646 * IDY(i, j, fz+1))) - (264 * IDY(i, j, fz+2))) + (106 * IDY(i, j, fz+3))) - (19 * IDY(i, j, fz+4))))))),
    rule(259, 28, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDY(i, j, fz)) + (346 * IDY(i, j, fz+1))) + (456 * IDY(i, j, fz+2))) - (74 * IDY(i, j, fz+3))) + (11 * IDY(i, j, fz+4))))))),
    rule(260, 28, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * IDY(i, j, fz)) - (74 * IDY(i, j, fz+1))) + (456 * IDY(i, j, fz+2))) + (346 * IDY(i, j, fz+3))) - (19 * IDY(i, j, fz+4))))))),
    rule(261, 28, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDY(i, j, fz)) + (106 * IDY(i, j, fz+1))) - (264 * IDY(i, j, fz+2))) + (646 * IDY(i, j, fz+3))) + (251 * IDY(i, j, fz+4))))))),
    // Triple integrals: the z integral of IDXDY
    rule(262, 28, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+1) - (0.001388888888888889 * (HZ(sz) * (((((251 * IDXDY(i, j, fz)) + (646 * IDXDY(i, j, fz+1))) - (264 * IDXDY(i, j, fz+2))) + (106 * IDXDY(i, j, fz+3))) - (19 * IDXDY(i, j, fz+4))))))),
    rule(263, 28, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+2) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDXDY(i, j, fz)) + (346 * IDXDY(i, j, fz+1))) + (456 * IDXDY(i, j, fz+2))) - (74 * IDXDY(i, j, fz+3))) + (11 * IDXDY(i, j, fz+4))))))),
    rule(264, 28, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+3) - (0.001388888888888889 * (HZ(sz) * (((((11 * IDXDY(i, j, fz)) - (74 * IDXDY(i, j, fz+1))) + (456 * IDXDY(i, j, fz+2))) + (346 * IDXDY(i, j, fz+3))) - (19 * IDXDY(i, j, fz+4))))))),
    rule(265, 28, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+4) - (0.001388888888888889 * (HZ(sz) * (((((-19 * IDXDY(i, j, fz)) + (106 * IDXDY(i, j, fz+1))) - (264 * IDXDY(i, j, fz+2))) + (646 * IDXDY(i, j, fz+3))) + (251 * IDXDY(i, j, fz+4)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Stops the build unless the table holds the twenty-five rules 241 to 265 in group offset 28, the
// range rules_3d.h gives kUbfd4Z, with kOcfe2X starting right after at 266; any added or dropped
// rule moves these bounds and the header's range. A constant profile checks the rows: with V equal
// to c everywhere, rule 241 leaves 24 times DDZ times HZ, since 6 minus (-50 + 96 - 72 + 32) is 0,
// and rule 246 leaves 12 times D2DZ2 times HZ squared, since 1 minus (11 - 20 + 6 + 4) is 0, so
// both derivatives come out 0.
static_assert(numbered(kRules, 241, 265, 28));

}  // namespace

// Exported through rules_3d.h as the Z entry of the UBFD4 row of method_tables(); the walk applies
// it only when the z domain names UBFD4 and runs its first-derivative rows with y, the higher
// other axis, outermost. The walk's integral part reads IDZ at the block's first integral row,
// IDXDZ one row count later, IDYDZ two and IDXDYDZ three, each only when the view has its name, so
// the four groups of four rules must keep this order. constinit fixes the block at compile time,
// so no static-initialisation order across files affects it.
constinit const qz::rules::Block kUbfd4Z{kRules};

}  // namespace qz::d3
