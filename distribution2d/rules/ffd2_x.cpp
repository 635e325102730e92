// FFD2 rules along x: three-point forward first differences, three-point second differences, element integrals of the quadratic.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(43, 10, DDX, deg(2, any), ((2 * (DDX(i, j) * HX(s))) + (V(i+2, j) - ((-3 * V(i, j)) + (4 * V(i+1, j)))))),
    rule(44, 10, DDX, deg(2, any), ((2 * (DDX(e-1, j) * HX(s))) + (V(e-2, j) - V(e, j)))),
    rule(45, 10, DDX, deg(2, any), ((2 * (DDX(e, j) * HX(s))) - ((V(e-2, j) - (4 * V(e-1, j))) + (3 * V(e, j))))),
    // Second derivatives and derivative continuity
    rule(46, 10, D2DX2, deg(3, any), ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(47, 10, DDX, deg(2, any), ((2 * (DDX(e, j) * HX(s))) - ((V(e-2, j) - (4 * V(e-1, j))) + (3 * V(e, j))))),
    // Integrals along x
    rule(48, 10, IDX, deg(2, any), ((IDX(f+1, j) / (0.08333333333333333 * HX(s))) + (V(f+2, j) - ((5 * V(f, j)) + (8 * V(f+1, j)))))),
    rule(49, 10, IDX, deg(2, any), ((IDX(f+2, j) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j)) - V(f, j)) + (5 * V(f+2, j)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 43, 49, 10));

}  // namespace

constinit const qz::rules::Block kFfd2X{kRules};

}  // namespace qz::d2
