// OCFE2 rules along z: collocation on elements of two node intervals (the quadratic through three nodes).
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(288, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, bz) * HZ(sz)) + (V(i, j, bz+2) - ((-3.0 * V(i, j, bz)) + (4.0 * V(i, j, bz+1)))))),
    rule(289, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, ez) * HZ(sz)) - (((3.0 * V(i, j, ez)) - (4.0 * V(i, j, ez-1))) + V(i, j, ez-2)))),
    rule(290, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, fz+1) * HZ(sz)) + (V(i, j, fz) - V(i, j, fz+2)))),
    rule(291, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, fz+2) * HZ(sz)) - ((V(i, j, fz) - (4.0 * V(i, j, fz+1))) + (3.0 * V(i, j, fz+2))))),
    rule(292, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, fz) * HZ(sz)) + ((3.0 * V(i, j, fz)) + (V(i, j, fz+2) - (4.0 * V(i, j, fz+1)))))),
    // Second derivatives and derivative continuity
    rule(293, 31, D2DZ2, deg(any, any, 3), ((D2DZ2(i, j, fz+1) * sq(HZ(sz))) - (((4.0 * V(i, j, fz)) - (8.0 * V(i, j, fz+1))) + (4.0 * V(i, j, fz+2))))),
    rule(294, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, fz) * HZ(sz)) + (V(i, j, fz+2) - ((-3.0 * V(i, j, fz)) + (4.0 * V(i, j, fz+1)))))),
    rule(295, 31, DDZ, deg(any, any, 2), ((DDZ(i, j, fz+2) * HZ(sz)) - (((3.0 * V(i, j, fz+2)) - (4.0 * V(i, j, fz+1))) + V(i, j, fz)))),
    // Integrals along z
    rule(296, 31, IDZ, deg(any, any, 2), (IDZ(i, j, fz+1) - (HZ(sz) * (((0.20833 * V(i, j, fz)) + (0.33333 * V(i, j, fz+1))) - (0.04166 * V(i, j, fz+2)))))),
    rule(297, 31, IDZ, deg(any, any, 2), (IDZ(i, j, fz+2) - (HZ(sz) * (((-0.04166 * V(i, j, fz)) + (0.33333 * V(i, j, fz+1))) + (0.20833 * V(i, j, fz+2)))))),
    // Double integrals: the z integral of IDX
    rule(298, 31, IDXDZ, deg(any, any, 2), (IDXDZ(i, j, fz+1) - (HZ(sz) * (((0.20833 * IDX(i, j, fz)) + (0.33333 * IDX(i, j, fz+1))) - (0.04166 * IDX(i, j, fz+2)))))),
    rule(299, 31, IDXDZ, deg(any, any, 2), (IDXDZ(i, j, fz+2) - (HZ(sz) * (((-0.04166 * IDX(i, j, fz)) + (0.33333 * IDX(i, j, fz+1))) + (0.20833 * IDX(i, j, fz+2)))))),
    // Double integrals: the z integral of IDY
    rule(300, 31, IDYDZ, deg(any, any, 2), (IDYDZ(i, j, fz+1) - (HZ(sz) * (((0.20833 * IDY(i, j, fz)) + (0.33333 * IDY(i, j, fz+1))) - (0.04166 * IDY(i, j, fz+2)))))),
    rule(301, 31, IDYDZ, deg(any, any, 2), (IDYDZ(i, j, fz+2) - (HZ(sz) * (((-0.04166 * IDY(i, j, fz)) + (0.33333 * IDY(i, j, fz+1))) + (0.20833 * IDY(i, j, fz+2)))))),
    // Triple integrals: the z integral of IDXDY
    rule(302, 31, IDXDYDZ, deg(any, any, 2), (IDXDYDZ(i, j, fz+1) - (HZ(sz) * (((0.20833 * IDXDY(i, j, fz)) + (0.33333 * IDXDY(i, j, fz+1))) - (0.04166 * IDXDY(i, j, fz+2)))))),
    rule(303, 31, IDXDYDZ, deg(any, any, 2), (IDXDYDZ(i, j, fz+2) - (HZ(sz) * (((-0.04166 * IDXDY(i, j, fz)) + (0.33333 * IDXDY(i, j, fz+1))) + (0.20833 * IDXDY(i, j, fz+2))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 288, 303, 31));

}  // namespace

constinit const qz::rules::Block kOcfe2Z{kRules};

}  // namespace qz::d3
