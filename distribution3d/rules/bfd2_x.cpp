// BFD2 rules along x: three-point backward first differences, three-point second differences, element integrals of the quadratic.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(32, 11, DDX, deg(2, any, any), ((2 * (DDX(b, j, k) * HX(s))) + (V(b+2, j, k) - ((-3 * V(b, j, k)) + (4 * V(b+1, j, k)))))),
    rule(33, 11, DDX, deg(2, any, any), ((2 * (DDX(b+1, j, k) * HX(s))) + (V(b, j, k) - V(b+2, j, k)))),
    rule(34, 11, DDX, deg(2, any, any), ((2 * (DDX(i, j, k) * HX(s))) - ((V(i-2, j, k) - (4 * V(i-1, j, k))) + (3 * V(i, j, k))))),
    // Second derivatives and derivative continuity
    rule(35, 11, D2DX2, deg(3, any, any), ((D2DX2(i, j, k) * sq(HX(s))) - ((V(i-1, j, k) - (2 * V(i, j, k))) + V(i+1, j, k)))),
    // The same row as rule 32.
    rule(36, 11, DDX, deg(2, any, any), ((2 * (DDX(b, j, k) * HX(s))) + (V(b+2, j, k) - ((-3 * V(b, j, k)) + (4 * V(b+1, j, k)))))),
    // Integrals along x
    rule(37, 11, IDX, deg(2, any, any), ((IDX(f+1, j, k) / (0.08333333333333333 * HX(s))) + (V(f+2, j, k) - ((5 * V(f, j, k)) + (8 * V(f+1, j, k)))))),
    rule(38, 11, IDX, deg(2, any, any), ((IDX(f+2, j, k) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j, k)) - V(f, j, k)) + (5 * V(f+2, j, k)))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(numbered(kRules, 32, 38, 11));

}  // namespace

constinit const qz::rules::Block kBfd2X{kRules};

}  // namespace qz::d3
