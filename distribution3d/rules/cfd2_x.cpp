// CFD2 rules along x: three-point central first differences, three-point second differences, element integrals of the quadratic.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(109, 20, DDX, deg(2, any, any), ((2 * (DDX(b, j, k) * HX(s))) + (V(b+2, j, k) - ((-3 * V(b, j, k)) + (4 * V(b+1, j, k)))))),
    rule(110, 20, DDX, deg(2, any, any), ((2 * (DDX(i, j, k) * HX(s))) + (V(i-1, j, k) - V(i+1, j, k)))),
    rule(111, 20, DDX, deg(2, any, any), ((2 * (DDX(e, j, k) * HX(s))) - ((V(e-2, j, k) - (4 * V(e-1, j, k))) + (3 * V(e, j, k))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(112, 20, DDX, deg(2, any, any), ((DDX(e, j, k) * (HX(s+1) + HX(s))) + (V(e-1, j, k) - V(e+1, j, k)))),
    // Second derivatives and derivative continuity
    rule(113, 20, D2DX2, deg(3, any, any), ((D2DX2(i, j, k) * sq(HX(s))) - ((V(i-1, j, k) - (2 * V(i, j, k))) + V(i+1, j, k)))),
    // The same row as rule 109.
    rule(114, 20, DDX, deg(2, any, any), ((2 * (DDX(b, j, k) * HX(s))) + (V(b+2, j, k) - ((-3 * V(b, j, k)) + (4 * V(b+1, j, k)))))),
    // Integrals along x
    rule(115, 20, IDX, deg(2, any, any), ((IDX(f+1, j, k) / (0.08333333333333333 * HX(s))) + (V(f+2, j, k) - ((5 * V(f, j, k)) + (8 * V(f+1, j, k)))))),
    rule(116, 20, IDX, deg(2, any, any), ((IDX(f+2, j, k) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j, k)) - V(f, j, k)) + (5 * V(f+2, j, k)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 109, 116, 20));

}  // namespace

constinit const qz::rules::Block kCfd2X{kRules};

}  // namespace qz::d3
