// OCFE4 rules along x: collocation on elements of four node intervals (the quartic through five nodes).
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(355, 35, DDX, deg(4, any, any), ((DDX(b, j, k) * HX(s)) + (V(b+4, j, k) - ((((-13.0 * V(b, j, k)) + (14.78831 * V(b+1, j, k))) - (2.66667 * V(b+2, j, k))) + (1.87836 * V(b+3, j, k)))))),
    // The end row at a section's last node, its terms from that node backwards.
    rule(356, 35, DDX, deg(4, any, any), ((DDX(e, j, k) * HX(s)) - (((((13.0 * V(e, j, k)) - (14.78831 * V(e-1, j, k))) + (2.66667 * V(e-2, j, k))) - (1.87836 * V(e-3, j, k))) + V(e-4, j, k)))),
    rule(357, 35, DDX, deg(4, any, any), ((DDX(f+1, j, k) * HX(s)) - (((((-5.32379 * V(f, j, k)) + (3.87298 * V(f+1, j, k))) + (2.06559 * V(f+2, j, k))) - (1.29099 * V(f+3, j, k))) + (0.67621 * V(f+4, j, k))))),
    rule(358, 35, DDX, deg(4, any, any), ((DDX(f+2, j, k) * HX(s)) + ((1.5 * V(f+4, j, k)) - (((1.5 * V(f, j, k)) - (3.22749 * V(f+1, j, k))) + (3.22749 * V(f+3, j, k)))))),
    rule(359, 35, DDX, deg(4, any, any), ((DDX(f+3, j, k) * HX(s)) - (((((-0.67621 * V(f, j, k)) + (1.29099 * V(f+1, j, k))) - (2.06559 * V(f+2, j, k))) - (3.87298 * V(f+3, j, k))) + (5.32379 * V(f+4, j, k))))),
    rule(360, 35, DDX, deg(4, any, any), ((DDX(f+4, j, k) * HX(s)) - ((((V(f, j, k) - (1.87836 * V(f+1, j, k))) + (2.66667 * V(f+2, j, k))) - (14.78831 * V(f+3, j, k))) + (13.0 * V(f+4, j, k))))),
    rule(361, 35, DDX, deg(4, any, any), ((DDX(f, j, k) * HX(s)) + (V(f+4, j, k) - ((((-13.0 * V(f, j, k)) + (14.78831 * V(f+1, j, k))) - (2.66667 * V(f+2, j, k))) + (1.87836 * V(f+3, j, k)))))),
    // Second derivatives and derivative continuity
    rule(362, 35, D2DX2, deg(4, any, any), ((D2DX2(f+1, j, k) * sq(HX(s))) - (((((53.2379 * V(f, j, k)) - (73.33333 * V(f+1, j, k))) + (26.66666 * V(f+2, j, k))) - (13.33333 * V(f+3, j, k))) + (6.7621 * V(f+4, j, k))))),
    rule(363, 35, D2DX2, deg(5, any, any), ((D2DX2(f+2, j, k) * sq(HX(s))) + ((6.0 * V(f+4, j, k)) - ((((-6.0 * V(f, j, k)) + (16.66667 * V(f+1, j, k))) - (21.33334 * V(f+2, j, k))) + (16.66667 * V(f+3, j, k)))))),
    rule(364, 35, D2DX2, deg(4, any, any), ((D2DX2(f+3, j, k) * sq(HX(s))) - (((((6.7621 * V(f, j, k)) - (13.33333 * V(f+1, j, k))) + (26.66666 * V(f+2, j, k))) - (73.33333 * V(f+3, j, k))) + (53.2379 * V(f+4, j, k))))),
    // The same row as rule 361.
    rule(365, 35, DDX, deg(4, any, any), ((DDX(f, j, k) * HX(s)) + (V(f+4, j, k) - ((((-13.0 * V(f, j, k)) + (14.78831 * V(f+1, j, k))) - (2.66667 * V(f+2, j, k))) + (1.87836 * V(f+3, j, k)))))),
    // The same row as rule 360.
    rule(366, 35, DDX, deg(4, any, any), ((DDX(f+4, j, k) * HX(s)) - ((((V(f, j, k) - (1.87836 * V(f+1, j, k))) + (2.66667 * V(f+2, j, k))) - (14.78831 * V(f+3, j, k))) + (13.0 * V(f+4, j, k))))),
    // Integrals along x
    rule(367, 35, IDX, deg(4, any, any), (IDX(f+1, j, k) - (HX(s) * (((((0.04824 * V(f, j, k)) + (0.06788 * V(f+1, j, k))) - (0.00499 * V(f+2, j, k))) + (0.00333 * V(f+3, j, k))) - (0.00176 * V(f+4, j, k)))))),
    rule(368, 35, IDX, deg(4, any, any), (IDX(f+2, j, k) - (HX(s) * (((((-0.07949 * V(f, j, k)) + (0.27272 * V(f+1, j, k))) + (0.22722 * V(f+2, j, k))) - (0.06616 * V(f+3, j, k))) + (0.03301 * V(f+4, j, k)))))),
    rule(369, 35, IDX, deg(4, any, any), (IDX(f+3, j, k) - (HX(s) * (((((0.03301 * V(f, j, k)) - (0.06616 * V(f+1, j, k))) + (0.22722 * V(f+2, j, k))) + (0.27272 * V(f+3, j, k))) - (0.07949 * V(f+4, j, k)))))),
    rule(370, 35, IDX, deg(4, any, any), (IDX(f+4, j, k) - (HX(s) * (((((-0.00176 * V(f, j, k)) + (0.00333 * V(f+1, j, k))) - (0.00499 * V(f+2, j, k))) + (0.06788 * V(f+3, j, k))) + (0.04824 * V(f+4, j, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Each row is zero exactly when the scaled derivative or IDX value equals a weighted sum over five
// nodes. In rule 355 the weights are −13, 14.78831, −2.66667, 1.87836 and −1, and they sum to
// zero. Rule 356 takes them negated and reads them from e back to e−4. Rule 358 at the middle node
// f+2 has no V(f+2) term, and its weights change sign under reversal: 1.5, −3.22749, 0, 3.22749,
// −1.5. The check covers 355 to 370: sixteen rules in group 35, numbered on from the OCFE3 z
// file's 354.
static_assert(numbered(kRules, 355, 370, 35));

}  // namespace

// constinit requires kOcfe4X to be constant-initialized, so it is complete before any dynamic
// initializer runs. Take V equal to 1 at all five nodes. Rules 367 to 370 then give IDX values of
// 0.1127, 0.3873, 0.3873 and 0.1127 times HX(s), which add to HX(s). Rules 368 and 369 hold the
// same weights in reverse order of each other, and so do 367 and 370. The second derivative rows
// 362 and 364 are likewise reverses of each other. The weights of rule 362 are 53.2379, −73.33333,
// 26.66666, −13.33333 and 6.7621, and they add to zero.
constinit const qz::rules::Block kOcfe4X{kRules};

}  // namespace qz::d3
