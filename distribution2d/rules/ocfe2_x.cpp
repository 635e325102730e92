// OCFE2 rules along x: collocation on elements of two node intervals (the quadratic through three nodes).
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(147, 18, DDX, deg(2, any), ((DDX(b, j) * HX(s)) + (V(b+2, j) - ((-3.0 * V(b, j)) + (4.0 * V(b+1, j)))))),
    rule(148, 18, DDX, deg(2, any), ((DDX(e, j) * HX(s)) - (((3.0 * V(e, j)) - (4.0 * V(e-1, j))) + V(e-2, j)))),
    rule(149, 18, DDX, deg(2, any), ((DDX(f+1, j) * HX(s)) + (V(f, j) - V(f+2, j)))),
    rule(150, 18, DDX, deg(2, any), ((DDX(f+2, j) * HX(s)) - ((V(f, j) - (4.0 * V(f+1, j))) + (3.0 * V(f+2, j))))),
    rule(151, 18, DDX, deg(2, any), ((DDX(f, j) * HX(s)) + ((3.0 * V(f, j)) + (V(f+2, j) - (4.0 * V(f+1, j)))))),
    // Second derivatives and derivative continuity
    rule(152, 18, D2DX2, deg(3, any), ((D2DX2(f+1, j) * sq(HX(s))) - (((4.0 * V(f, j)) - (8.0 * V(f+1, j))) + (4.0 * V(f+2, j))))),
    rule(153, 18, DDX, deg(2, any), ((DDX(f, j) * HX(s)) + (V(f+2, j) - ((-3.0 * V(f, j)) + (4.0 * V(f+1, j)))))),
    rule(154, 18, DDX, deg(2, any), ((DDX(f+2, j) * HX(s)) - (((3.0 * V(f+2, j)) - (4.0 * V(f+1, j))) + V(f, j)))),
    // Integrals along x
    rule(155, 18, IDX, deg(2, any), (IDX(f+1, j) - (HX(s) * (((0.20833 * V(f, j)) + (0.33333 * V(f+1, j))) - (0.04166 * V(f+2, j)))))),
    rule(156, 18, IDX, deg(2, any), (IDX(f+2, j) - (HX(s) * (((-0.04166 * V(f, j)) + (0.33333 * V(f+1, j))) + (0.20833 * V(f+2, j))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 147, 156, 18));

}  // namespace

constinit const qz::rules::Block kOcfe2X{kRules};

}  // namespace qz::d2
