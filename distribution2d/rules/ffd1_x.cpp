// FFD1 rules along x: forward first differences, three-point second differences, trapezoidal node-interval integrals.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(32, 8, DDX, deg(1, any), ((DDX(i, j) * HX(s)) + (V(i, j) - V(i+1, j)))),
    rule(33, 8, DDX, deg(1, any), ((DDX(e, j) * HX(s)) + (V(e-1, j) - V(e, j)))),
    // Second derivatives and derivative continuity
    rule(34, 8, D2DX2, deg(3, any), ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(35, 8, DDX, deg(1, any), ((DDX(e, j) * HX(s)) + (V(e-1, j) - V(e, j)))),
    // Integrals along x
    rule(36, 8, IDX, deg(1, any), (IDX(i+1, j) - (HX(s) * ((0.5 * V(i, j)) + (0.5 * V(i+1, j))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 32, 36, 8));

}  // namespace

constinit const qz::rules::Block kFfd1X{kRules};

}  // namespace qz::d2
