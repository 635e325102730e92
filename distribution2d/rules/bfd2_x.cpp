// BFD2 rules along x: three-point backward first differences, three-point second differences, element integrals of the quadratic.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(16, 6, DDX, deg(2, any), ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    rule(17, 6, DDX, deg(2, any), ((2 * (DDX(b+1, j) * HX(s))) + (V(b, j) - V(b+2, j)))),
    rule(18, 6, DDX, deg(2, any), ((2 * (DDX(i, j) * HX(s))) - ((V(i-2, j) - (4 * V(i-1, j))) + (3 * V(i, j))))),
    // Second derivatives and derivative continuity
    rule(19, 6, D2DX2, deg(3, any), ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(20, 6, DDX, deg(2, any), ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    // Integrals along x
    rule(21, 6, IDX, deg(2, any), ((IDX(f+1, j) / (0.08333333333333333 * HX(s))) + (V(f+2, j) - ((5 * V(f, j)) + (8 * V(f+1, j)))))),
    rule(22, 6, IDX, deg(2, any), ((IDX(f+2, j) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j)) - V(f, j)) + (5 * V(f+2, j)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 16, 22, 6));

}  // namespace

constinit const qz::rules::Block kBfd2X{kRules};

}  // namespace qz::d2
