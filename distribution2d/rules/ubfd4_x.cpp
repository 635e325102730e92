// UBFD4 rules along x: five-point upwind-biased first and second differences, element integrals of the quartic.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(117, 16, DDX, deg(4, any), ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    rule(118, 16, DDX, deg(4, any), ((24 * (DDX(b+1, j) * HX(s))) - (((((-6 * V(b, j)) - (20 * V(b+1, j))) + (36 * V(b+2, j))) - (12 * V(b+3, j))) + (2 * V(b+4, j))))),
    rule(119, 16, DDX, deg(4, any), ((24 * (DDX(b+2, j) * HX(s))) + ((2 * V(b+4, j)) - (((2 * V(b, j)) - (16 * V(b+1, j))) + (16 * V(b+3, j)))))),
    rule(120, 16, DDX, deg(4, any), ((24 * (DDX(i, j) * HX(s))) - (((((-2 * V(i-3, j)) + (12 * V(i-2, j))) - (36 * V(i-1, j))) + (20 * V(i, j))) + (6 * V(i+1, j))))),
    rule(121, 16, DDX, deg(4, any), ((24 * (DDX(e, j) * HX(s))) - (((((6 * V(e-4, j)) - (32 * V(e-3, j))) + (72 * V(e-2, j))) - (96 * V(e-1, j))) + (50 * V(e, j))))),
    // Second derivatives and derivative continuity
    rule(122, 16, D2DX2, deg(4, any), ((12 * (D2DX2(b+1, j) * sq(HX(s)))) + (V(b+4, j) - ((((11 * V(b, j)) - (20 * V(b+1, j))) + (6 * V(b+2, j))) + (4 * V(b+3, j)))))),
    rule(123, 16, D2DX2, deg(5, any), ((12 * (D2DX2(b+2, j) * sq(HX(s)))) + (V(b+4, j) - ((((16 * V(b+1, j)) - V(b, j)) - (30 * V(b+2, j))) + (16 * V(b+3, j)))))),
    rule(124, 16, D2DX2, deg(4, any), ((12 * (D2DX2(i, j) * sq(HX(s)))) - (((((4 * V(i-2, j)) - V(i-3, j)) + (6 * V(i-1, j))) - (20 * V(i, j))) + (11 * V(i+1, j))))),
    // The same row as rule 117.
    rule(125, 16, DDX, deg(4, any), ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    // Integrals along x
    rule(126, 16, IDX, deg(4, any), (IDX(f+1, j) - (0.001388888888888889 * (HX(s) * (((((251 * V(f, j)) + (646 * V(f+1, j))) - (264 * V(f+2, j))) + (106 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(127, 16, IDX, deg(4, any), (IDX(f+2, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (346 * V(f+1, j))) + (456 * V(f+2, j))) - (74 * V(f+3, j))) + (11 * V(f+4, j))))))),
    rule(128, 16, IDX, deg(4, any), (IDX(f+3, j) - (0.001388888888888889 * (HX(s) * (((((11 * V(f, j)) - (74 * V(f+1, j))) + (456 * V(f+2, j))) + (346 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(129, 16, IDX, deg(4, any), (IDX(f+4, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (106 * V(f+1, j))) - (264 * V(f+2, j))) + (646 * V(f+3, j))) + (251 * V(f+4, j)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Checked at compile time through numbered against rules 117 to 129 and group offset 16, the range
// and offset rules_2d.h lists for kUbfd4X, so renumbering a row means changing both. As a traced
// case, rule 117 with V(b..b+4) = 0, 1, 2, 3, 4 and HX(s) = 1 gives 24 * DDX + (24 - ((96 - 144) +
// 96)) = 24 * DDX - 24, so DDX(b) = 1, the exact slope of a straight line.
static_assert(numbered(kRules, 117, 129, 16));

}  // namespace

// constinit forces constant initialization, so the block is in place before any dynamic
// initializer in another translation unit reads it. The integral rows 126 to 129 scale five node
// values by 1/720 (0.001388...), and each row's integer weights sum to 720. So with V equal to 1
// at all five nodes, each IDX(f+k) comes out as HX(s), one element length.
constinit const qz::rules::Block kUbfd4X{kRules};

}  // namespace qz::d2
