// FFD1 rules along z: forward first differences, three-point second differences, trapezoidal node-interval integrals.
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(72, 16, DDZ, deg(any, any, 1), ((DDZ(i, j, k) * HZ(sz)) + (V(i, j, k) - V(i, j, k+1)))),
    rule(73, 16, DDZ, deg(any, any, 1), ((DDZ(i, j, ez) * HZ(sz)) + (V(i, j, ez-1) - V(i, j, ez)))),
    // Second derivatives and derivative continuity
    rule(74, 16, D2DZ2, deg(any, any, 3), ((D2DZ2(i, j, k) * sq(HZ(sz))) - ((V(i, j, k-1) - (2 * V(i, j, k))) + V(i, j, k+1)))),
    // The same row as rule 73.
    rule(75, 16, DDZ, deg(any, any, 1), ((DDZ(i, j, ez) * HZ(sz)) + (V(i, j, ez-1) - V(i, j, ez)))),
    // Integrals along z
    rule(76, 16, IDZ, deg(any, any, 1), (IDZ(i, j, k+1) - (HZ(sz) * ((0.5 * V(i, j, k)) + (0.5 * V(i, j, k+1)))))),
    // Double integrals: the z integral of IDX
    rule(77, 16, IDXDZ, deg(any, any, 1), (IDXDZ(i, j, k+1) - (HZ(sz) * ((0.5 * IDX(i, j, k)) + (0.5 * IDX(i, j, k+1)))))),
    // Double integrals: the z integral of IDY
    rule(78, 16, IDYDZ, deg(any, any, 1), (IDYDZ(i, j, k+1) - (HZ(sz) * ((0.5 * IDY(i, j, k)) + (0.5 * IDY(i, j, k+1)))))),
    // Triple integrals: the z integral of IDXDY
    rule(79, 16, IDXDYDZ, deg(any, any, 1), (IDXDYDZ(i, j, k+1) - (HZ(sz) * ((0.5 * IDXDY(i, j, k)) + (0.5 * IDXDY(i, j, k+1))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 72, 79, 16));

}  // namespace

constinit const qz::rules::Block kFfd1Z{kRules};

}  // namespace qz::d3
