// OCFE3 rules along x: collocation on elements of three node intervals (the cubic through four nodes).
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(169, 20, DDX, deg(3, any), ((DDX(b, j) * HX(s)) - ((((-7.0 * V(b, j)) + (8.19615 * V(b+1, j))) - (2.19615 * V(b+2, j))) + V(b+3, j)))),
    rule(170, 20, DDX, deg(3, any), ((DDX(e, j) * HX(s)) + (V(e-3, j) - (((7.0 * V(e, j)) - (8.19615 * V(e-1, j))) + (2.19615 * V(e-2, j)))))),
    rule(171, 20, DDX, deg(3, any), ((DDX(f+1, j) * HX(s)) + ((0.73205 * V(f+3, j)) - (((-2.73205 * V(f, j)) + (1.73205 * V(f+1, j))) + (1.73205 * V(f+2, j)))))),
    rule(172, 20, DDX, deg(3, any), ((DDX(f+2, j) * HX(s)) - ((((0.73205 * V(f, j)) - (1.73205 * V(f+1, j))) - (1.73205 * V(f+2, j))) + (2.73205 * V(f+3, j))))),
    rule(173, 20, DDX, deg(3, any), ((DDX(f+3, j) * HX(s)) - ((((2.19615 * V(f+1, j)) - V(f, j)) - (8.19615 * V(f+2, j))) + (7.0 * V(f+3, j))))),
    rule(174, 20, DDX, deg(3, any), ((DDX(f, j) * HX(s)) + ((7.0 * V(f, j)) - ((V(f+3, j) - (2.19615 * V(f+2, j))) + (8.19615 * V(f+1, j)))))),
    // Second derivatives and derivative continuity
    rule(175, 20, DDX, deg(3, any), ((DDX(f, j) * HX(s)) - ((((-7.0 * V(f, j)) + (8.19615 * V(f+1, j))) - (2.19615 * V(f+2, j))) + V(f+3, j)))),
    rule(176, 20, DDX, deg(3, any), ((DDX(f+3, j) * HX(s)) + (V(f, j) - (((7.0 * V(f+3, j)) - (8.19615 * V(f+2, j))) + (2.19615 * V(f+1, j)))))),
    rule(177, 20, D2DX2, deg(3, any), ((D2DX2(f+1, j) * sq(HX(s))) + ((4.3923 * V(f+3, j)) - (((16.3923 * V(f, j)) - (24.0 * V(f+1, j))) + (12.0 * V(f+2, j)))))),
    rule(178, 20, D2DX2, deg(3, any), ((D2DX2(f+2, j) * sq(HX(s))) - ((((-4.3923 * V(f, j)) + (12.0 * V(f+1, j))) - (24.0 * V(f+2, j))) + (16.3923 * V(f+3, j))))),
    // Integrals along x
    rule(179, 20, IDX, deg(3, any), (IDX(f+1, j) - (HX(s) * ((((0.08978 * V(f, j)) + (0.12972 * V(f+1, j))) - (0.01462 * V(f+2, j))) + (0.00645 * V(f+3, j)))))),
    rule(180, 20, IDX, deg(3, any), (IDX(f+2, j) - (HX(s) * ((((-0.09623 * V(f, j)) + (0.3849 * V(f+1, j))) + (0.3849 * V(f+2, j))) - (0.09623 * V(f+3, j)))))),
    rule(181, 20, IDX, deg(3, any), (IDX(f+3, j) - (HX(s) * ((((0.00645 * V(f, j)) - (0.01462 * V(f+1, j))) + (0.12972 * V(f+2, j))) + (0.08978 * V(f+3, j))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Compilation stops here unless numbered() holds for kRules; 169 and 181 are the first and last
// rule numbers and 20 is the second argument of all thirteen rules, so an added, removed or
// renumbered rule must be matched here. Rules 174 and 175 state one row in different term orders,
// as do 173 and 176. For a constant row V = c, the weights of rules 179, 180 and 181 sum to
// 0.21133, 0.57734 and 0.21133, so they give IDX = HX(s)·c times those, and the three add to
// HX(s)·c.
static_assert(numbered(kRules, 169, 181, 20));

}  // namespace

// constinit makes the compiler reject this definition unless it is constant-initialized, so the
// block is set before any dynamic initializer in another file can read it; kTable and kRules sit
// in the unnamed namespace and cannot be named from other files.
constinit const qz::rules::Block kOcfe3X{kRules};

}  // namespace qz::d2
