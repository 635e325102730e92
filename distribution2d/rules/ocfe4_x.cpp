// OCFE4 rules along x: collocation on elements of four node intervals (the quartic through five nodes).
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(198, 22, DDX, deg(4, any), ((DDX(b, j) * HX(s)) + (V(b+4, j) - ((((-13.0 * V(b, j)) + (14.78831 * V(b+1, j))) - (2.66667 * V(b+2, j))) + (1.87836 * V(b+3, j)))))),
    rule(199, 22, DDX, deg(4, any), ((DDX(e, j) * HX(s)) - ((((V(e-4, j) - (1.87836 * V(e-3, j))) + (2.66667 * V(e-2, j))) - (14.78831 * V(e-1, j))) + (13.0 * V(e, j))))),
    rule(200, 22, DDX, deg(4, any), ((DDX(f+1, j) * HX(s)) - (((((-5.32379 * V(f, j)) + (3.87298 * V(f+1, j))) + (2.06559 * V(f+2, j))) - (1.29099 * V(f+3, j))) + (0.67621 * V(f+4, j))))),
    rule(201, 22, DDX, deg(4, any), ((DDX(f+2, j) * HX(s)) + ((1.5 * V(f+4, j)) - (((1.5 * V(f, j)) - (3.22749 * V(f+1, j))) + (3.22749 * V(f+3, j)))))),
    rule(202, 22, DDX, deg(4, any), ((DDX(f+3, j) * HX(s)) - (((((-0.67621 * V(f, j)) + (1.29099 * V(f+1, j))) - (2.06559 * V(f+2, j))) - (3.87298 * V(f+3, j))) + (5.32379 * V(f+4, j))))),
    rule(203, 22, DDX, deg(4, any), ((DDX(f+4, j) * HX(s)) - ((((V(f, j) - (1.87836 * V(f+1, j))) + (2.66667 * V(f+2, j))) - (14.78831 * V(f+3, j))) + (13.0 * V(f+4, j))))),
    rule(204, 22, DDX, deg(4, any), ((DDX(f, j) * HX(s)) + ((13.0 * V(f, j)) - ((((1.87836 * V(f+3, j)) - V(f+4, j)) - (2.66667 * V(f+2, j))) + (14.78831 * V(f+1, j)))))),
    // Second derivatives and derivative continuity
    rule(205, 22, DDX, deg(4, any), ((DDX(f, j) * HX(s)) + (V(f+4, j) - ((((-13.0 * V(f, j)) + (14.78831 * V(f+1, j))) - (2.66667 * V(f+2, j))) + (1.87836 * V(f+3, j)))))),
    rule(206, 22, DDX, deg(4, any), ((DDX(f+4, j) * HX(s)) - (((((13.0 * V(f+4, j)) - (14.78831 * V(f+3, j))) + (2.66667 * V(f+2, j))) - (1.87836 * V(f+1, j))) + V(f, j)))),
    rule(207, 22, D2DX2, deg(4, any), ((D2DX2(f+1, j) * sq(HX(s))) - (((((53.2379 * V(f, j)) - (73.33333 * V(f+1, j))) + (26.66666 * V(f+2, j))) - (13.33333 * V(f+3, j))) + (6.7621 * V(f+4, j))))),
    rule(208, 22, D2DX2, deg(5, any), ((D2DX2(f+2, j) * sq(HX(s))) + ((6.0 * V(f+4, j)) - ((((-6.0 * V(f, j)) + (16.66667 * V(f+1, j))) - (21.33334 * V(f+2, j))) + (16.66667 * V(f+3, j)))))),
    rule(209, 22, D2DX2, deg(4, any), ((D2DX2(f+3, j) * sq(HX(s))) - (((((6.7621 * V(f, j)) - (13.33333 * V(f+1, j))) + (26.66666 * V(f+2, j))) - (73.33333 * V(f+3, j))) + (53.2379 * V(f+4, j))))),
    // Integrals along x
    rule(210, 22, IDX, deg(4, any), (IDX(f+1, j) - (HX(s) * (((((0.04824 * V(f, j)) + (0.06788 * V(f+1, j))) - (0.00499 * V(f+2, j))) + (0.00333 * V(f+3, j))) - (0.00176 * V(f+4, j)))))),
    rule(211, 22, IDX, deg(4, any), (IDX(f+2, j) - (HX(s) * (((((-0.07949 * V(f, j)) + (0.27272 * V(f+1, j))) + (0.22722 * V(f+2, j))) - (0.06616 * V(f+3, j))) + (0.03301 * V(f+4, j)))))),
    rule(212, 22, IDX, deg(4, any), (IDX(f+3, j) - (HX(s) * (((((0.03301 * V(f, j)) - (0.06616 * V(f+1, j))) + (0.22722 * V(f+2, j))) + (0.27272 * V(f+3, j))) - (0.07949 * V(f+4, j)))))),
    rule(213, 22, IDX, deg(4, any), (IDX(f+4, j) - (HX(s) * (((((-0.00176 * V(f, j)) + (0.00333 * V(f+1, j))) - (0.00499 * V(f+2, j))) + (0.06788 * V(f+3, j))) + (0.04824 * V(f+4, j))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Compilation stops here unless numbered() holds for kRules; 198 and 213 are the first and last
// rule numbers and 22 is the second argument of all sixteen rules. Rules 204 and 205 state one
// row, as do 203 and 206. Rule 201 puts no weight on V(f+2) and opposite weights on mirrored
// nodes, so a row with V(f) = V(f+4) and V(f+1) = V(f+3) gives DDX(f+2) = 0. Rule 208 alone is
// deg(5, any); its weights −6, 16.66667, −21.33334, 16.66667, −6 sum to zero, so a constant row
// gives D2DX2 = 0.
static_assert(numbered(kRules, 198, 213, 22));

}  // namespace

// constinit makes the compiler reject this definition unless it is constant-initialized, so the
// block is set before any dynamic initializer in another file can read it. For a constant row V =
// c, rules 210 to 213 give IDX = HX(s)·c times 0.1127, 0.3873, 0.3873 and 0.1127, which add to
// HX(s)·c.
constinit const qz::rules::Block kOcfe4X{kRules};

}  // namespace qz::d2
