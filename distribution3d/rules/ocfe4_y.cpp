// OCFE4 rules along y: collocation on elements of four node intervals (the quartic through five nodes).
// Each rule is the x rule of its row along y; the last ones integrate IDX along y.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(371, 36, DDY, deg(any, 4, any), ((DDY(i, by, k) * HY(sy)) + (V(i, by+4, k) - ((((-13.0 * V(i, by, k)) + (14.78831 * V(i, by+1, k))) - (2.66667 * V(i, by+2, k))) + (1.87836 * V(i, by+3, k)))))),
    // The end row at a section's last node, its terms from that node backwards.
    rule(372, 36, DDY, deg(any, 4, any), ((DDY(i, ey, k) * HY(sy)) - (((((13.0 * V(i, ey, k)) - (14.78831 * V(i, ey-1, k))) + (2.66667 * V(i, ey-2, k))) - (1.87836 * V(i, ey-3, k))) + V(i, ey-4, k)))),
    rule(373, 36, DDY, deg(any, 4, any), ((DDY(i, fy+1, k) * HY(sy)) - (((((-5.32379 * V(i, fy, k)) + (3.87298 * V(i, fy+1, k))) + (2.06559 * V(i, fy+2, k))) - (1.29099 * V(i, fy+3, k))) + (0.67621 * V(i, fy+4, k))))),
    rule(374, 36, DDY, deg(any, 4, any), ((DDY(i, fy+2, k) * HY(sy)) + ((1.5 * V(i, fy+4, k)) - (((1.5 * V(i, fy, k)) - (3.22749 * V(i, fy+1, k))) + (3.22749 * V(i, fy+3, k)))))),
    rule(375, 36, DDY, deg(any, 4, any), ((DDY(i, fy+3, k) * HY(sy)) - (((((-0.67621 * V(i, fy, k)) + (1.29099 * V(i, fy+1, k))) - (2.06559 * V(i, fy+2, k))) - (3.87298 * V(i, fy+3, k))) + (5.32379 * V(i, fy+4, k))))),
    rule(376, 36, DDY, deg(any, 4, any), ((DDY(i, fy+4, k) * HY(sy)) - ((((V(i, fy, k) - (1.87836 * V(i, fy+1, k))) + (2.66667 * V(i, fy+2, k))) - (14.78831 * V(i, fy+3, k))) + (13.0 * V(i, fy+4, k))))),
    rule(377, 36, DDY, deg(any, 4, any), ((DDY(i, fy, k) * HY(sy)) + (V(i, fy+4, k) - ((((-13.0 * V(i, fy, k)) + (14.78831 * V(i, fy+1, k))) - (2.66667 * V(i, fy+2, k))) + (1.87836 * V(i, fy+3, k)))))),
    // Second derivatives and derivative continuity
    rule(378, 36, D2DY2, deg(any, 4, any), ((D2DY2(i, fy+1, k) * sq(HY(sy))) - (((((53.2379 * V(i, fy, k)) - (73.33333 * V(i, fy+1, k))) + (26.66666 * V(i, fy+2, k))) - (13.33333 * V(i, fy+3, k))) + (6.7621 * V(i, fy+4, k))))),
    rule(379, 36, D2DY2, deg(any, 5, any), ((D2DY2(i, fy+2, k) * sq(HY(sy))) + ((6.0 * V(i, fy+4, k)) - ((((-6.0 * V(i, fy, k)) + (16.66667 * V(i, fy+1, k))) - (21.33334 * V(i, fy+2, k))) + (16.66667 * V(i, fy+3, k)))))),
    rule(380, 36, D2DY2, deg(any, 4, any), ((D2DY2(i, fy+3, k) * sq(HY(sy))) - (((((6.7621 * V(i, fy, k)) - (13.33333 * V(i, fy+1, k))) + (26.66666 * V(i, fy+2, k))) - (73.33333 * V(i, fy+3, k))) + (53.2379 * V(i, fy+4, k))))),
    // The same row as rule 377.
    rule(381, 36, DDY, deg(any, 4, any), ((DDY(i, fy, k) * HY(sy)) + (V(i, fy+4, k) - ((((-13.0 * V(i, fy, k)) + (14.78831 * V(i, fy+1, k))) - (2.66667 * V(i, fy+2, k))) + (1.87836 * V(i, fy+3, k)))))),
    // The same row as rule 376.
    rule(382, 36, DDY, deg(any, 4, any), ((DDY(i, fy+4, k) * HY(sy)) - ((((V(i, fy, k) - (1.87836 * V(i, fy+1, k))) + (2.66667 * V(i, fy+2, k))) - (14.78831 * V(i, fy+3, k))) + (13.0 * V(i, fy+4, k))))),
    // Integrals along y
    rule(383, 36, IDY, deg(any, 4, any), (IDY(i, fy+1, k) - (HY(sy) * (((((0.04824 * V(i, fy, k)) + (0.06788 * V(i, fy+1, k))) - (0.00499 * V(i, fy+2, k))) + (0.00333 * V(i, fy+3, k))) - (0.00176 * V(i, fy+4, k)))))),
    rule(384, 36, IDY, deg(any, 4, any), (IDY(i, fy+2, k) - (HY(sy) * (((((-0.07949 * V(i, fy, k)) + (0.27272 * V(i, fy+1, k))) + (0.22722 * V(i, fy+2, k))) - (0.06616 * V(i, fy+3, k))) + (0.03301 * V(i, fy+4, k)))))),
    rule(385, 36, IDY, deg(any, 4, any), (IDY(i, fy+3, k) - (HY(sy) * (((((0.03301 * V(i, fy, k)) - (0.06616 * V(i, fy+1, k))) + (0.22722 * V(i, fy+2, k))) + (0.27272 * V(i, fy+3, k))) - (0.07949 * V(i, fy+4, k)))))),
    rule(386, 36, IDY, deg(any, 4, any), (IDY(i, fy+4, k) - (HY(sy) * (((((-0.00176 * V(i, fy, k)) + (0.00333 * V(i, fy+1, k))) - (0.00499 * V(i, fy+2, k))) + (0.06788 * V(i, fy+3, k))) + (0.04824 * V(i, fy+4, k)))))),
    // Double integrals: the y integral of IDX
    rule(387, 36, IDXDY, deg(any, 4, any), (IDXDY(i, fy+1, k) - (HY(sy) * (((((0.04824 * IDX(i, fy, k)) + (0.06788 * IDX(i, fy+1, k))) - (0.00499 * IDX(i, fy+2, k))) + (0.00333 * IDX(i, fy+3, k))) - (0.00176 * IDX(i, fy+4, k)))))),
    rule(388, 36, IDXDY, deg(any, 4, any), (IDXDY(i, fy+2, k) - (HY(sy) * (((((-0.07949 * IDX(i, fy, k)) + (0.27272 * IDX(i, fy+1, k))) + (0.22722 * IDX(i, fy+2, k))) - (0.06616 * IDX(i, fy+3, k))) + (0.03301 * IDX(i, fy+4, k)))))),
    rule(389, 36, IDXDY, deg(any, 4, any), (IDXDY(i, fy+3, k) - (HY(sy) * (((((0.03301 * IDX(i, fy, k)) - (0.06616 * IDX(i, fy+1, k))) + (0.22722 * IDX(i, fy+2, k))) + (0.27272 * IDX(i, fy+3, k))) - (0.07949 * IDX(i, fy+4, k)))))),
    rule(390, 36, IDXDY, deg(any, 4, any), (IDXDY(i, fy+4, k) - (HY(sy) * (((((-0.00176 * IDX(i, fy, k)) + (0.00333 * IDX(i, fy+1, k))) - (0.00499 * IDX(i, fy+2, k))) + (0.06788 * IDX(i, fy+3, k))) + (0.04824 * IDX(i, fy+4, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Rows 371 to 386 carry the weights of the x rules 355 to 370 into the second index, with deg(any,
// 4, any) and D2DY2 scaled by sq(HY(sy)). Rules 387 to 390 apply the four integral rows of rules
// 383 to 386 to IDX instead of V. IDXDY at fy+1 to fy+4 therefore follows from IDX at the same
// five y nodes, fy to fy+4. The checked range, 371 to 390, holds twenty rules in group 36 and is
// numbered straight on from the x file's 370.
static_assert(numbered(kRules, 371, 390, 36));

}  // namespace

constinit const qz::rules::Block kOcfe4Y{kRules};

}  // namespace qz::d3
