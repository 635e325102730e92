// BFD1 rules along x: backward first differences, three-point second differences, trapezoidal node-interval integrals.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(5, 4, DDX, deg(1, any), ((DDX(b, j) * HX(s)) + (V(b, j) - V(b+1, j)))),
    rule(6, 4, DDX, deg(1, any), ((DDX(i, j) * HX(s)) + (V(i-1, j) - V(i, j)))),
    // Second derivatives and derivative continuity
    rule(7, 4, D2DX2, deg(3, any), ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(8, 4, DDX, deg(1, any), ((DDX(b, j) * HX(s)) + (V(b, j) - V(b+1, j)))),
    // Integrals along x
    rule(9, 4, IDX, deg(1, any), (IDX(i+1, j) - (HX(s) * ((0.5 * V(i, j)) + (0.5 * V(i+1, j))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 5, 9, 4));

}  // namespace

constinit const qz::rules::Block kBfd1X{kRules};

}  // namespace qz::d2
