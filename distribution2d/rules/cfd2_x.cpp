// CFD2 rules along x: three-point central first differences, three-point second differences, element integrals of the quadratic.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(59, 12, DDX, deg(2, any), ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    rule(60, 12, DDX, deg(2, any), ((2 * (DDX(i, j) * HX(s))) + (V(i-1, j) - V(i+1, j)))),
    rule(61, 12, DDX, deg(2, any), ((2 * (DDX(e, j) * HX(s))) - ((V(e-2, j) - (4 * V(e-1, j))) + (3 * V(e, j))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(62, 12, DDX, deg(2, any), ((DDX(e, j) * (HX(s+1) + HX(s))) + (V(e-1, j) - V(e+1, j)))),
    // Second derivatives and derivative continuity
    rule(63, 12, D2DX2, deg(3, any), ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(64, 12, DDX, deg(2, any), ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    // Integrals along x
    rule(65, 12, IDX, deg(2, any), ((IDX(f+1, j) / (0.08333333333333333 * HX(s))) + (V(f+2, j) - ((5 * V(f, j)) + (8 * V(f+1, j)))))),
    rule(66, 12, IDX, deg(2, any), ((IDX(f+2, j) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j)) - V(f, j)) + (5 * V(f+2, j)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 59, 66, 12));

}  // namespace

constinit const qz::rules::Block kCfd2X{kRules};

}  // namespace qz::d2
