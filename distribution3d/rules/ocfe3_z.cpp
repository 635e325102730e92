// OCFE3 rules along z: collocation on elements of three node intervals (the cubic through four nodes).
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(333, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, bz) * HZ(sz)) - ((((-7.0 * V(i, j, bz)) + (8.19615 * V(i, j, bz+1))) - (2.19615 * V(i, j, bz+2))) + V(i, j, bz+3)))),
    rule(334, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, ez) * HZ(sz)) + (V(i, j, ez-3) - (((7.0 * V(i, j, ez)) - (8.19615 * V(i, j, ez-1))) + (2.19615 * V(i, j, ez-2)))))),
    rule(335, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, fz+1) * HZ(sz)) + ((0.73205 * V(i, j, fz+3)) - (((-2.73205 * V(i, j, fz)) + (1.73205 * V(i, j, fz+1))) + (1.73205 * V(i, j, fz+2)))))),
    rule(336, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, fz+2) * HZ(sz)) - ((((0.73205 * V(i, j, fz)) - (1.73205 * V(i, j, fz+1))) - (1.73205 * V(i, j, fz+2))) + (2.73205 * V(i, j, fz+3))))),
    rule(337, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, fz+3) * HZ(sz)) - ((((2.19615 * V(i, j, fz+1)) - V(i, j, fz)) - (8.19615 * V(i, j, fz+2))) + (7.0 * V(i, j, fz+3))))),
    rule(338, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, fz) * HZ(sz)) - ((((-7.0 * V(i, j, fz)) + (8.19615 * V(i, j, fz+1))) - (2.19615 * V(i, j, fz+2))) + V(i, j, fz+3)))),
    // Second derivatives and derivative continuity
    rule(339, 34, D2DZ2, deg(any, any, 3), ((D2DZ2(i, j, fz+1) * sq(HZ(sz))) + ((4.3923 * V(i, j, fz+3)) - (((16.3923 * V(i, j, fz)) - (24.0 * V(i, j, fz+1))) + (12.0 * V(i, j, fz+2)))))),
    rule(340, 34, D2DZ2, deg(any, any, 3), ((D2DZ2(i, j, fz+2) * sq(HZ(sz))) - ((((-4.3923 * V(i, j, fz)) + (12.0 * V(i, j, fz+1))) - (24.0 * V(i, j, fz+2))) + (16.3923 * V(i, j, fz+3))))),
    // The same row as rule 338.
    rule(341, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, fz) * HZ(sz)) - ((((-7.0 * V(i, j, fz)) + (8.19615 * V(i, j, fz+1))) - (2.19615 * V(i, j, fz+2))) + V(i, j, fz+3)))),
    // The same row as rule 337.
    rule(342, 34, DDZ, deg(any, any, 3), ((DDZ(i, j, fz+3) * HZ(sz)) - ((((2.19615 * V(i, j, fz+1)) - V(i, j, fz)) - (8.19615 * V(i, j, fz+2))) + (7.0 * V(i, j, fz+3))))),
    // Integrals along z
    rule(343, 34, IDZ, deg(any, any, 3), (IDZ(i, j, fz+1) - (HZ(sz) * ((((0.08978 * V(i, j, fz)) + (0.12972 * V(i, j, fz+1))) - (0.01462 * V(i, j, fz+2))) + (0.00645 * V(i, j, fz+3)))))),
    rule(344, 34, IDZ, deg(any, any, 3), (IDZ(i, j, fz+2) - (HZ(sz) * ((((-0.09623 * V(i, j, fz)) + (0.3849 * V(i, j, fz+1))) + (0.3849 * V(i, j, fz+2))) - (0.09623 * V(i, j, fz+3)))))),
    rule(345, 34, IDZ, deg(any, any, 3), (IDZ(i, j, fz+3) - (HZ(sz) * ((((0.00645 * V(i, j, fz)) - (0.01462 * V(i, j, fz+1))) + (0.12972 * V(i, j, fz+2))) + (0.08978 * V(i, j, fz+3)))))),
    // Double integrals: the z integral of IDX
    rule(346, 34, IDXDZ, deg(any, any, 3), (IDXDZ(i, j, fz+1) - (HZ(sz) * ((((0.08978 * IDX(i, j, fz)) + (0.12972 * IDX(i, j, fz+1))) - (0.01462 * IDX(i, j, fz+2))) + (0.00645 * IDX(i, j, fz+3)))))),
    rule(347, 34, IDXDZ, deg(any, any, 3), (IDXDZ(i, j, fz+2) - (HZ(sz) * ((((-0.09623 * IDX(i, j, fz)) + (0.3849 * IDX(i, j, fz+1))) + (0.3849 * IDX(i, j, fz+2))) - (0.09623 * IDX(i, j, fz+3)))))),
    rule(348, 34, IDXDZ, deg(any, any, 3), (IDXDZ(i, j, fz+3) - (HZ(sz) * ((((0.00645 * IDX(i, j, fz)) - (0.01462 * IDX(i, j, fz+1))) + (0.12972 * IDX(i, j, fz+2))) + (0.08978 * IDX(i, j, fz+3)))))),
    // Double integrals: the z integral of IDY
    rule(349, 34, IDYDZ, deg(any, any, 3), (IDYDZ(i, j, fz+1) - (HZ(sz) * ((((0.08978 * IDY(i, j, fz)) + (0.12972 * IDY(i, j, fz+1))) - (0.01462 * IDY(i, j, fz+2))) + (0.00645 * IDY(i, j, fz+3)))))),
    rule(350, 34, IDYDZ, deg(any, any, 3), (IDYDZ(i, j, fz+2) - (HZ(sz) * ((((-0.09623 * IDY(i, j, fz)) + (0.3849 * IDY(i, j, fz+1))) + (0.3849 * IDY(i, j, fz+2))) - (0.09623 * IDY(i, j, fz+3)))))),
    rule(351, 34, IDYDZ, deg(any, any, 3), (IDYDZ(i, j, fz+3) - (HZ(sz) * ((((0.00645 * IDY(i, j, fz)) - (0.01462 * IDY(i, j, fz+1))) + (0.12972 * IDY(i, j, fz+2))) + (0.08978 * IDY(i, j, fz+3)))))),
    // Triple integrals: the z integral of IDXDY
    rule(352, 34, IDXDYDZ, deg(any, any, 3), (IDXDYDZ(i, j, fz+1) - (HZ(sz) * ((((0.08978 * IDXDY(i, j, fz)) + (0.12972 * IDXDY(i, j, fz+1))) - (0.01462 * IDXDY(i, j, fz+2))) + (0.00645 * IDXDY(i, j, fz+3)))))),
    rule(353, 34, IDXDYDZ, deg(any, any, 3), (IDXDYDZ(i, j, fz+2) - (HZ(sz) * ((((-0.09623 * IDXDY(i, j, fz)) + (0.3849 * IDXDY(i, j, fz+1))) + (0.3849 * IDXDY(i, j, fz+2))) - (0.09623 * IDXDY(i, j, fz+3)))))),
    rule(354, 34, IDXDYDZ, deg(any, any, 3), (IDXDYDZ(i, j, fz+3) - (HZ(sz) * ((((0.00645 * IDXDY(i, j, fz)) - (0.01462 * IDXDY(i, j, fz+1))) + (0.12972 * IDXDY(i, j, fz+2))) + (0.08978 * IDXDY(i, j, fz+3))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// The z rules carry the x weights into the third index, with deg(any, any, 3). Rule 334, the end
// row, has rule 333's weights negated and read from ez back to ez−3. After the single integrals,
// three sets reuse the same three integral rows on other inputs: rules 346 to 348 on IDX, 349 to
// 351 on IDY, and 352 to 354 on IDXDY. The triple integral along z therefore takes the IDXDY
// values that the y file's rules 330 to 332 relate to IDX. The checked range is 333 to 354:
// twenty-two rules, all in group 34, starting right after the y file's 332.
static_assert(numbered(kRules, 333, 354, 34));

}  // namespace

// kOcfe3Z is built by constant initialization, which constinit enforces. Its table and views sit
// in the unnamed namespace with static storage, so they exist for the whole run and no other file
// can name them. The middle integral row's weights, −0.09623, 0.3849, 0.3849 and −0.09623, read
// the same in either direction and sum to 0.57734. The two outer rows hold the same four weights
// in reverse order of each other, and each sums to 0.21133. For an input equal to 1 at all four z
// nodes, the three rows of each integral set therefore give 0.21133, 0.57734 and 0.21133 times
// HZ(sz).
constinit const qz::rules::Block kOcfe3Z{kRules};

}  // namespace qz::d3
