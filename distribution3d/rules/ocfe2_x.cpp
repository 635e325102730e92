// OCFE2 rules along x: collocation on elements of two node intervals (the quadratic through three nodes).
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(266, 29, DDX, deg(2, any, any), ((DDX(b, j, k) * HX(s)) + (V(b+2, j, k) - ((-3.0 * V(b, j, k)) + (4.0 * V(b+1, j, k)))))),
    rule(267, 29, DDX, deg(2, any, any), ((DDX(e, j, k) * HX(s)) - (((3.0 * V(e, j, k)) - (4.0 * V(e-1, j, k))) + V(e-2, j, k)))),
    rule(268, 29, DDX, deg(2, any, any), ((DDX(f+1, j, k) * HX(s)) + (V(f, j, k) - V(f+2, j, k)))),
    rule(269, 29, DDX, deg(2, any, any), ((DDX(f+2, j, k) * HX(s)) - ((V(f, j, k) - (4.0 * V(f+1, j, k))) + (3.0 * V(f+2, j, k))))),
    rule(270, 29, DDX, deg(2, any, any), ((DDX(f, j, k) * HX(s)) + ((3.0 * V(f, j, k)) + (V(f+2, j, k) - (4.0 * V(f+1, j, k)))))),
    // Second derivatives and derivative continuity
    rule(271, 29, D2DX2, deg(3, any, any), ((D2DX2(f+1, j, k) * sq(HX(s))) - (((4.0 * V(f, j, k)) - (8.0 * V(f+1, j, k))) + (4.0 * V(f+2, j, k))))),
    rule(272, 29, DDX, deg(2, any, any), ((DDX(f, j, k) * HX(s)) + (V(f+2, j, k) - ((-3.0 * V(f, j, k)) + (4.0 * V(f+1, j, k)))))),
    // The same row as rule 269.
    rule(273, 29, DDX, deg(2, any, any), ((DDX(f+2, j, k) * HX(s)) - ((V(f, j, k) - (4.0 * V(f+1, j, k))) + (3.0 * V(f+2, j, k))))),
    // Integrals along x
    rule(274, 29, IDX, deg(2, any, any), (IDX(f+1, j, k) - (HX(s) * (((0.20833 * V(f, j, k)) + (0.33333 * V(f+1, j, k))) - (0.04166 * V(f+2, j, k)))))),
    rule(275, 29, IDX, deg(2, any, any), (IDX(f+2, j, k) - (HX(s) * (((-0.04166 * V(f, j, k)) + (0.33333 * V(f+1, j, k))) + (0.20833 * V(f+2, j, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 266, 275, 29));

}  // namespace

constinit const qz::rules::Block kOcfe2X{kRules};

}  // namespace qz::d3
