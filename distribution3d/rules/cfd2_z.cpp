// CFD2 rules along z: three-point central first differences, three-point second differences, element integrals of the quadratic.
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(127, 22, DDZ, deg(any, any, 2), ((2 * (DDZ(i, j, bz) * HZ(sz))) + (V(i, j, bz+2) - ((-3 * V(i, j, bz)) + (4 * V(i, j, bz+1)))))),
    rule(128, 22, DDZ, deg(any, any, 2), ((2 * (DDZ(i, j, k) * HZ(sz))) + (V(i, j, k-1) - V(i, j, k+1)))),
    rule(129, 22, DDZ, deg(any, any, 2), ((2 * (DDZ(i, j, ez) * HZ(sz))) - ((V(i, j, ez-2) - (4 * V(i, j, ez-1))) + (3 * V(i, j, ez))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(130, 22, DDZ, deg(any, any, 2), ((DDZ(i, j, ez) * (HZ(sz+1) + HZ(sz))) + (V(i, j, ez-1) - V(i, j, ez+1)))),
    // Second derivatives and derivative continuity
    rule(131, 22, D2DZ2, deg(any, any, 3), ((D2DZ2(i, j, k) * sq(HZ(sz))) - ((V(i, j, k-1) - (2 * V(i, j, k))) + V(i, j, k+1)))),
    // The same row as rule 127.
    rule(132, 22, DDZ, deg(any, any, 2), ((2 * (DDZ(i, j, bz) * HZ(sz))) + (V(i, j, bz+2) - ((-3 * V(i, j, bz)) + (4 * V(i, j, bz+1)))))),
    // Integrals along z
    rule(133, 22, IDZ, deg(any, any, 2), ((IDZ(i, j, fz+1) / (0.08333333333333333 * HZ(sz))) + (V(i, j, fz+2) - ((5 * V(i, j, fz)) + (8 * V(i, j, fz+1)))))),
    rule(134, 22, IDZ, deg(any, any, 2), ((IDZ(i, j, fz+2) / (0.08333333333333333 * HZ(sz))) - (((8 * V(i, j, fz+1)) - V(i, j, fz)) + (5 * V(i, j, fz+2))))),
    // Double integrals: the z integral of IDX
    rule(135, 22, IDXDZ, deg(any, any, 2), ((IDXDZ(i, j, fz+1) / (0.08333333333333333 * HZ(sz))) + (IDX(i, j, fz+2) - ((5 * IDX(i, j, fz)) + (8 * IDX(i, j, fz+1)))))),
    rule(136, 22, IDXDZ, deg(any, any, 2), ((IDXDZ(i, j, fz+2) / (0.08333333333333333 * HZ(sz))) - (((8 * IDX(i, j, fz+1)) - IDX(i, j, fz)) + (5 * IDX(i, j, fz+2))))),
    // Double integrals: the z integral of IDY
    rule(137, 22, IDYDZ, deg(any, any, 2), ((IDYDZ(i, j, fz+1) / (0.08333333333333333 * HZ(sz))) + (IDY(i, j, fz+2) - ((5 * IDY(i, j, fz)) + (8 * IDY(i, j, fz+1)))))),
    rule(138, 22, IDYDZ, deg(any, any, 2), ((IDYDZ(i, j, fz+2) / (0.08333333333333333 * HZ(sz))) - (((8 * IDY(i, j, fz+1)) - IDY(i, j, fz)) + (5 * IDY(i, j, fz+2))))),
    // Triple integrals: the z integral of IDXDY
    rule(139, 22, IDXDYDZ, deg(any, any, 2), ((IDXDYDZ(i, j, fz+1) / (0.08333333333333333 * HZ(sz))) + (IDXDY(i, j, fz+2) - ((5 * IDXDY(i, j, fz)) + (8 * IDXDY(i, j, fz+1)))))),
    rule(140, 22, IDXDYDZ, deg(any, any, 2), ((IDXDYDZ(i, j, fz+2) / (0.08333333333333333 * HZ(sz))) - (((8 * IDXDY(i, j, fz+1)) - IDXDY(i, j, fz)) + (5 * IDXDY(i, j, fz+2)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 127, 140, 22));

}  // namespace

constinit const qz::rules::Block kCfd2Z{kRules};

}  // namespace qz::d3
