// OCFE4 rules along z: collocation on elements of four node intervals (the quartic through five nodes).
// Each rule is the x rule of its row along z; the last ones integrate IDX, IDY and IDXDY along z.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(391, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, bz) * HZ(sz)) + (V(i, j, bz+4) - ((((-13.0 * V(i, j, bz)) + (14.78831 * V(i, j, bz+1))) - (2.66667 * V(i, j, bz+2))) + (1.87836 * V(i, j, bz+3)))))),
    // The end row at a section's last node, its terms from that node backwards.
    rule(392, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, ez) * HZ(sz)) - (((((13.0 * V(i, j, ez)) - (14.78831 * V(i, j, ez-1))) + (2.66667 * V(i, j, ez-2))) - (1.87836 * V(i, j, ez-3))) + V(i, j, ez-4)))),
    rule(393, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz+1) * HZ(sz)) - (((((-5.32379 * V(i, j, fz)) + (3.87298 * V(i, j, fz+1))) + (2.06559 * V(i, j, fz+2))) - (1.29099 * V(i, j, fz+3))) + (0.67621 * V(i, j, fz+4))))),
    rule(394, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz+2) * HZ(sz)) + ((1.5 * V(i, j, fz+4)) - (((1.5 * V(i, j, fz)) - (3.22749 * V(i, j, fz+1))) + (3.22749 * V(i, j, fz+3)))))),
    rule(395, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz+3) * HZ(sz)) - (((((-0.67621 * V(i, j, fz)) + (1.29099 * V(i, j, fz+1))) - (2.06559 * V(i, j, fz+2))) - (3.87298 * V(i, j, fz+3))) + (5.32379 * V(i, j, fz+4))))),
    rule(396, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz+4) * HZ(sz)) - ((((V(i, j, fz) - (1.87836 * V(i, j, fz+1))) + (2.66667 * V(i, j, fz+2))) - (14.78831 * V(i, j, fz+3))) + (13.0 * V(i, j, fz+4))))),
    rule(397, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz) * HZ(sz)) + (V(i, j, fz+4) - ((((-13.0 * V(i, j, fz)) + (14.78831 * V(i, j, fz+1))) - (2.66667 * V(i, j, fz+2))) + (1.87836 * V(i, j, fz+3)))))),
    // Second derivatives and derivative continuity
    rule(398, 37, D2DZ2, deg(any, any, 4), ((D2DZ2(i, j, fz+1) * sq(HZ(sz))) - (((((53.2379 * V(i, j, fz)) - (73.33333 * V(i, j, fz+1))) + (26.66666 * V(i, j, fz+2))) - (13.33333 * V(i, j, fz+3))) + (6.7621 * V(i, j, fz+4))))),
    rule(399, 37, D2DZ2, deg(any, any, 5), ((D2DZ2(i, j, fz+2) * sq(HZ(sz))) + ((6.0 * V(i, j, fz+4)) - ((((-6.0 * V(i, j, fz)) + (16.66667 * V(i, j, fz+1))) - (21.33334 * V(i, j, fz+2))) + (16.66667 * V(i, j, fz+3)))))),
    rule(400, 37, D2DZ2, deg(any, any, 4), ((D2DZ2(i, j, fz+3) * sq(HZ(sz))) - (((((6.7621 * V(i, j, fz)) - (13.33333 * V(i, j, fz+1))) + (26.66666 * V(i, j, fz+2))) - (73.33333 * V(i, j, fz+3))) + (53.2379 * V(i, j, fz+4))))),
    // The same row as rule 397.
    rule(401, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz) * HZ(sz)) + (V(i, j, fz+4) - ((((-13.0 * V(i, j, fz)) + (14.78831 * V(i, j, fz+1))) - (2.66667 * V(i, j, fz+2))) + (1.87836 * V(i, j, fz+3)))))),
    // The same row as rule 396.
    rule(402, 37, DDZ, deg(any, any, 4), ((DDZ(i, j, fz+4) * HZ(sz)) - ((((V(i, j, fz) - (1.87836 * V(i, j, fz+1))) + (2.66667 * V(i, j, fz+2))) - (14.78831 * V(i, j, fz+3))) + (13.0 * V(i, j, fz+4))))),
    // Integrals along z
    rule(403, 37, IDZ, deg(any, any, 4), (IDZ(i, j, fz+1) - (HZ(sz) * (((((0.04824 * V(i, j, fz)) + (0.06788 * V(i, j, fz+1))) - (0.00499 * V(i, j, fz+2))) + (0.00333 * V(i, j, fz+3))) - (0.00176 * V(i, j, fz+4)))))),
    rule(404, 37, IDZ, deg(any, any, 4), (IDZ(i, j, fz+2) - (HZ(sz) * (((((-0.07949 * V(i, j, fz)) + (0.27272 * V(i, j, fz+1))) + (0.22722 * V(i, j, fz+2))) - (0.06616 * V(i, j, fz+3))) + (0.03301 * V(i, j, fz+4)))))),
    rule(405, 37, IDZ, deg(any, any, 4), (IDZ(i, j, fz+3) - (HZ(sz) * (((((0.03301 * V(i, j, fz)) - (0.06616 * V(i, j, fz+1))) + (0.22722 * V(i, j, fz+2))) + (0.27272 * V(i, j, fz+3))) - (0.07949 * V(i, j, fz+4)))))),
    rule(406, 37, IDZ, deg(any, any, 4), (IDZ(i, j, fz+4) - (HZ(sz) * (((((-0.00176 * V(i, j, fz)) + (0.00333 * V(i, j, fz+1))) - (0.00499 * V(i, j, fz+2))) + (0.06788 * V(i, j, fz+3))) + (0.04824 * V(i, j, fz+4)))))),
    // Double integrals: the z integral of IDX
    rule(407, 37, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+1) - (HZ(sz) * (((((0.04824 * IDX(i, j, fz)) + (0.06788 * IDX(i, j, fz+1))) - (0.00499 * IDX(i, j, fz+2))) + (0.00333 * IDX(i, j, fz+3))) - (0.00176 * IDX(i, j, fz+4)))))),
    rule(408, 37, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+2) - (HZ(sz) * (((((-0.07949 * IDX(i, j, fz)) + (0.27272 * IDX(i, j, fz+1))) + (0.22722 * IDX(i, j, fz+2))) - (0.06616 * IDX(i, j, fz+3))) + (0.03301 * IDX(i, j, fz+4)))))),
    rule(409, 37, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+3) - (HZ(sz) * (((((0.03301 * IDX(i, j, fz)) - (0.06616 * IDX(i, j, fz+1))) + (0.22722 * IDX(i, j, fz+2))) + (0.27272 * IDX(i, j, fz+3))) - (0.07949 * IDX(i, j, fz+4)))))),
    rule(410, 37, IDXDZ, deg(any, any, 4), (IDXDZ(i, j, fz+4) - (HZ(sz) * (((((-0.00176 * IDX(i, j, fz)) + (0.00333 * IDX(i, j, fz+1))) - (0.00499 * IDX(i, j, fz+2))) + (0.06788 * IDX(i, j, fz+3))) + (0.04824 * IDX(i, j, fz+4)))))),
    // Double integrals: the z integral of IDY
    rule(411, 37, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+1) - (HZ(sz) * (((((0.04824 * IDY(i, j, fz)) + (0.06788 * IDY(i, j, fz+1))) - (0.00499 * IDY(i, j, fz+2))) + (0.00333 * IDY(i, j, fz+3))) - (0.00176 * IDY(i, j, fz+4)))))),
    rule(412, 37, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+2) - (HZ(sz) * (((((-0.07949 * IDY(i, j, fz)) + (0.27272 * IDY(i, j, fz+1))) + (0.22722 * IDY(i, j, fz+2))) - (0.06616 * IDY(i, j, fz+3))) + (0.03301 * IDY(i, j, fz+4)))))),
    rule(413, 37, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+3) - (HZ(sz) * (((((0.03301 * IDY(i, j, fz)) - (0.06616 * IDY(i, j, fz+1))) + (0.22722 * IDY(i, j, fz+2))) + (0.27272 * IDY(i, j, fz+3))) - (0.07949 * IDY(i, j, fz+4)))))),
    rule(414, 37, IDYDZ, deg(any, any, 4), (IDYDZ(i, j, fz+4) - (HZ(sz) * (((((-0.00176 * IDY(i, j, fz)) + (0.00333 * IDY(i, j, fz+1))) - (0.00499 * IDY(i, j, fz+2))) + (0.06788 * IDY(i, j, fz+3))) + (0.04824 * IDY(i, j, fz+4)))))),
    // Triple integrals: the z integral of IDXDY
    rule(415, 37, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+1) - (HZ(sz) * (((((0.04824 * IDXDY(i, j, fz)) + (0.06788 * IDXDY(i, j, fz+1))) - (0.00499 * IDXDY(i, j, fz+2))) + (0.00333 * IDXDY(i, j, fz+3))) - (0.00176 * IDXDY(i, j, fz+4)))))),
    rule(416, 37, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+2) - (HZ(sz) * (((((-0.07949 * IDXDY(i, j, fz)) + (0.27272 * IDXDY(i, j, fz+1))) + (0.22722 * IDXDY(i, j, fz+2))) - (0.06616 * IDXDY(i, j, fz+3))) + (0.03301 * IDXDY(i, j, fz+4)))))),
    rule(417, 37, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+3) - (HZ(sz) * (((((0.03301 * IDXDY(i, j, fz)) - (0.06616 * IDXDY(i, j, fz+1))) + (0.22722 * IDXDY(i, j, fz+2))) + (0.27272 * IDXDY(i, j, fz+3))) - (0.07949 * IDXDY(i, j, fz+4)))))),
    rule(418, 37, IDXDYDZ, deg(any, any, 4), (IDXDYDZ(i, j, fz+4) - (HZ(sz) * (((((-0.00176 * IDXDY(i, j, fz)) + (0.00333 * IDXDY(i, j, fz+1))) - (0.00499 * IDXDY(i, j, fz+2))) + (0.06788 * IDXDY(i, j, fz+3))) + (0.04824 * IDXDY(i, j, fz+4))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// The twenty-eight rules here, 391 to 418 in group 37, form the checked range, starting one past
// the y file's 390. Rows 391 to 406 carry the x weights of rules 355 to 370 into the third index,
// with deg(any, any, 4). The next three sets of four rows reuse the integral weights of rules 403
// to 406 on IDX, IDY and IDXDY in turn. IDXDYDZ at fz+1 to fz+4 is thus tied to IDXDY at fz to
// fz+4, which the y file's rules 387 to 390 tie in turn to IDX.
static_assert(numbered(kRules, 391, 418, 37));

}  // namespace

// kOcfe4Z must be constant-initialized, which constinit checks at compile time, so it is complete
// before dynamic initializers run. With V equal at all five z nodes, rule 391 gives DDZ times
// HZ(sz) as (−13 + 14.78831 − 2.66667 + 1.87836 − 1) V = 0. Rule 392, with the same weights
// negated and read from ez backwards, gives zero too. Rows 393 and 395 at fz+1 and fz+3 are each
// other's reverse with signs flipped. Their weights are −5.32379, 3.87298, 2.06559, −1.29099,
// 0.67621 against −0.67621, 1.29099, −2.06559, −3.87298, 5.32379.
constinit const qz::rules::Block kOcfe4Z{kRules};

}  // namespace qz::d3
