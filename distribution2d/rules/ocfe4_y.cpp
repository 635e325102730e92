// OCFE4 rules along y: collocation on elements of four node intervals (the quartic through five nodes).
// Each rule with an x twin is its axis mirror; the last ones integrate IDX along y.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(214, 23, DDY, deg(any, 4), ((DDY(i, by) * HY(sy)) + (V(i, by+4) - ((((-13.0 * V(i, by)) + (14.78831 * V(i, by+1))) - (2.66667 * V(i, by+2))) + (1.87836 * V(i, by+3)))))),
    rule(215, 23, DDY, deg(any, 4), ((DDY(i, ey) * HY(sy)) - ((((V(i, ey-4) - (1.87836 * V(i, ey-3))) + (2.66667 * V(i, ey-2))) - (14.78831 * V(i, ey-1))) + (13.0 * V(i, ey))))),
    rule(216, 23, DDY, deg(any, 4), ((DDY(i, fy+1) * HY(sy)) - (((((-5.32379 * V(i, fy)) + (3.87298 * V(i, fy+1))) + (2.06559 * V(i, fy+2))) - (1.29099 * V(i, fy+3))) + (0.67621 * V(i, fy+4))))),
    rule(217, 23, DDY, deg(any, 4), ((DDY(i, fy+2) * HY(sy)) + ((1.5 * V(i, fy+4)) - (((1.5 * V(i, fy)) - (3.22749 * V(i, fy+1))) + (3.22749 * V(i, fy+3)))))),
    rule(218, 23, DDY, deg(any, 4), ((DDY(i, fy+3) * HY(sy)) - (((((-0.67621 * V(i, fy)) + (1.29099 * V(i, fy+1))) - (2.06559 * V(i, fy+2))) - (3.87298 * V(i, fy+3))) + (5.32379 * V(i, fy+4))))),
    rule(219, 23, DDY, deg(any, 4), ((DDY(i, fy+4) * HY(sy)) - ((((V(i, fy) - (1.87836 * V(i, fy+1))) + (2.66667 * V(i, fy+2))) - (14.78831 * V(i, fy+3))) + (13.0 * V(i, fy+4))))),
    rule(220, 23, DDY, deg(any, 4), ((DDY(i, fy) * HY(sy)) + ((13.0 * V(i, fy)) - ((((1.87836 * V(i, fy+3)) - V(i, fy+4)) - (2.66667 * V(i, fy+2))) + (14.78831 * V(i, fy+1)))))),
    // Second derivatives and derivative continuity
    rule(221, 23, D2DY2, deg(any, 4), ((D2DY2(i, fy+1) * sq(HY(sy))) - (((((53.2379 * V(i, fy)) - (73.33333 * V(i, fy+1))) + (26.66666 * V(i, fy+2))) - (13.33333 * V(i, fy+3))) + (6.7621 * V(i, fy+4))))),
    rule(222, 23, D2DY2, deg(any, 5), ((D2DY2(i, fy+2) * sq(HY(sy))) + ((6.0 * V(i, fy+4)) - ((((-6.0 * V(i, fy)) + (16.66667 * V(i, fy+1))) - (21.33334 * V(i, fy+2))) + (16.66667 * V(i, fy+3)))))),
    rule(223, 23, D2DY2, deg(any, 4), ((D2DY2(i, fy+3) * sq(HY(sy))) - (((((6.7621 * V(i, fy)) - (13.33333 * V(i, fy+1))) + (26.66666 * V(i, fy+2))) - (73.33333 * V(i, fy+3))) + (53.2379 * V(i, fy+4))))),
    rule(224, 23, DDY, deg(any, 4), ((DDY(i, fy) * HY(sy)) + (V(i, fy+4) - ((((-13.0 * V(i, fy)) + (14.78831 * V(i, fy+1))) - (2.66667 * V(i, fy+2))) + (1.87836 * V(i, fy+3)))))),
    rule(225, 23, DDY, deg(any, 4), ((DDY(i, fy+4) * HY(sy)) - (((((13.0 * V(i, fy+4)) - (14.78831 * V(i, fy+3))) + (2.66667 * V(i, fy+2))) - (1.87836 * V(i, fy+1))) + V(i, fy)))),
    // Integrals along y
    rule(226, 23, IDY, deg(any, 4), (IDY(i, fy+1) - (HY(sy) * (((((0.04824 * V(i, fy)) + (0.06788 * V(i, fy+1))) - (0.00499 * V(i, fy+2))) + (0.00333 * V(i, fy+3))) - (0.00176 * V(i, fy+4)))))),
    rule(227, 23, IDY, deg(any, 4), (IDY(i, fy+2) - (HY(sy) * (((((-0.07949 * V(i, fy)) + (0.27272 * V(i, fy+1))) + (0.22722 * V(i, fy+2))) - (0.06616 * V(i, fy+3))) + (0.03301 * V(i, fy+4)))))),
    rule(228, 23, IDY, deg(any, 4), (IDY(i, fy+3) - (HY(sy) * (((((0.03301 * V(i, fy)) - (0.06616 * V(i, fy+1))) + (0.22722 * V(i, fy+2))) + (0.27272 * V(i, fy+3))) - (0.07949 * V(i, fy+4)))))),
    rule(229, 23, IDY, deg(any, 4), (IDY(i, fy+4) - (HY(sy) * (((((-0.00176 * V(i, fy)) + (0.00333 * V(i, fy+1))) - (0.00499 * V(i, fy+2))) + (0.06788 * V(i, fy+3))) + (0.04824 * V(i, fy+4)))))),
    // Double integrals: the y integral of IDX
    rule(230, 23, IDXDY, deg(any, 4), (IDXDY(i, fy+1) - (HY(sy) * (((((0.04824 * IDX(i, fy)) + (0.06788 * IDX(i, fy+1))) - (0.00499 * IDX(i, fy+2))) + (0.00333 * IDX(i, fy+3))) - (0.00176 * IDX(i, fy+4)))))),
    rule(231, 23, IDXDY, deg(any, 4), (IDXDY(i, fy+2) - (HY(sy) * (((((-0.07949 * IDX(i, fy)) + (0.27272 * IDX(i, fy+1))) + (0.22722 * IDX(i, fy+2))) - (0.06616 * IDX(i, fy+3))) + (0.03301 * IDX(i, fy+4)))))),
    rule(232, 23, IDXDY, deg(any, 4), (IDXDY(i, fy+3) - (HY(sy) * (((((0.03301 * IDX(i, fy)) - (0.06616 * IDX(i, fy+1))) + (0.22722 * IDX(i, fy+2))) + (0.27272 * IDX(i, fy+3))) - (0.07949 * IDX(i, fy+4)))))),
    rule(233, 23, IDXDY, deg(any, 4), (IDXDY(i, fy+4) - (HY(sy) * (((((-0.00176 * IDX(i, fy)) + (0.00333 * IDX(i, fy+1))) - (0.00499 * IDX(i, fy+2))) + (0.06788 * IDX(i, fy+3))) + (0.04824 * IDX(i, fy+4))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Compilation stops here unless numbered() holds for kRules; 214 and 233 are the first and last
// rule numbers and 23 is the second argument of all twenty rules. Here the DDY continuity rules
// 224 and 225 follow the D2DY2 rules 221 to 223, while in the ocfe4_x table 205 and 206 precede
// 207 to 209, so twins are not a fixed number apart. Rules 220 and 224 state one row, as do 219
// and 225. Rule 222 alone is deg(any, 5), and rule 217 gives DDY(i, fy+2) = 0 on a column
// symmetric about fy+2.
static_assert(numbered(kRules, 214, 233, 23));

}  // namespace

// constinit makes the compiler reject this definition unless it is constant-initialized, so the
// block is set before any dynamic initializer in another file can read it. Rules 230 to 233 apply
// the weights of 226 to 229 to IDX instead of V: with IDX(i, fy+k) = c for every k they give IDXDY
// = HY(sy)·c times 0.1127, 0.3873, 0.3873 and 0.1127, which add to HY(sy)·c, just as rules 226 to
// 229 do for a constant V column.
constinit const qz::rules::Block kOcfe4Y{kRules};

}  // namespace qz::d2
