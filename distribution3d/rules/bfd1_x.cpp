// BFD1 rules along x: backward first differences, three-point second differences, trapezoidal node-interval integrals.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(13, 8, DDX, deg(1, any, any), ((DDX(b, j, k) * HX(s)) + (V(b, j, k) - V(b+1, j, k)))),
    rule(14, 8, DDX, deg(1, any, any), ((DDX(i, j, k) * HX(s)) + (V(i-1, j, k) - V(i, j, k)))),
    // Second derivatives and derivative continuity
    rule(15, 8, D2DX2, deg(3, any, any), ((D2DX2(i, j, k) * sq(HX(s))) - ((V(i-1, j, k) - (2 * V(i, j, k))) + V(i+1, j, k)))),
    // The same row as rule 13.
    rule(16, 8, DDX, deg(1, any, any), ((DDX(b, j, k) * HX(s)) + (V(b, j, k) - V(b+1, j, k)))),
    // Integrals along x
    rule(17, 8, IDX, deg(1, any, any), (IDX(i+1, j, k) - (HX(s) * ((0.5 * V(i, j, k)) + (0.5 * V(i+1, j, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 13, 17, 8));

}  // namespace

constinit const qz::rules::Block kBfd1X{kRules};

}  // namespace qz::d3
