// UBFD4 rules along x: five-point upwind-biased first and second differences, element integrals of the quartic.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(211, 26, DDX, deg(4, any, any), ((24 * (DDX(b, j, k) * HX(s))) + ((6 * V(b+4, j, k)) - ((((-50 * V(b, j, k)) + (96 * V(b+1, j, k))) - (72 * V(b+2, j, k))) + (32 * V(b+3, j, k)))))),
    rule(212, 26, DDX, deg(4, any, any), ((24 * (DDX(b+1, j, k) * HX(s))) - (((((-6 * V(b, j, k)) - (20 * V(b+1, j, k))) + (36 * V(b+2, j, k))) - (12 * V(b+3, j, k))) + (2 * V(b+4, j, k))))),
    rule(213, 26, DDX, deg(4, any, any), ((24 * (DDX(b+2, j, k) * HX(s))) + ((2 * V(b+4, j, k)) - (((2 * V(b, j, k)) - (16 * V(b+1, j, k))) + (16 * V(b+3, j, k)))))),
    rule(214, 26, DDX, deg(4, any, any), ((24 * (DDX(i, j, k) * HX(s))) - (((((-2 * V(i-3, j, k)) + (12 * V(i-2, j, k))) - (36 * V(i-1, j, k))) + (20 * V(i, j, k))) + (6 * V(i+1, j, k))))),
    rule(215, 26, DDX, deg(4, any, any), ((24 * (DDX(e, j, k) * HX(s))) - (((((6 * V(e-4, j, k)) - (32 * V(e-3, j, k))) + (72 * V(e-2, j, k))) - (96 * V(e-1, j, k))) + (50 * V(e, j, k))))),
    // Second derivatives and derivative continuity
    rule(216, 26, D2DX2, deg(4, any, any), ((12 * (D2DX2(b+1, j, k) * sq(HX(s)))) + (V(b+4, j, k) - ((((11 * V(b, j, k)) - (20 * V(b+1, j, k))) + (6 * V(b+2, j, k))) + (4 * V(b+3, j, k)))))),
    rule(217, 26, D2DX2, deg(5, any, any), ((12 * (D2DX2(b+2, j, k) * sq(HX(s)))) + (V(b+4, j, k) - ((((16 * V(b+1, j, k)) - V(b, j, k)) - (30 * V(b+2, j, k))) + (16 * V(b+3, j, k)))))),
    rule(218, 26, D2DX2, deg(4, any, any), ((12 * (D2DX2(i, j, k) * sq(HX(s)))) - (((((4 * V(i-2, j, k)) - V(i-3, j, k)) + (6 * V(i-1, j, k))) - (20 * V(i, j, k))) + (11 * V(i+1, j, k))))),
    // The same row as rule 211.
    rule(219, 26, DDX, deg(4, any, any), ((24 * (DDX(b, j, k) * HX(s))) + ((6 * V(b+4, j, k)) - ((((-50 * V(b, j, k)) + (96 * V(b+1, j, k))) - (72 * V(b+2, j, k))) + (32 * V(b+3, j, k)))))),
    // Integrals along x
    rule(220, 26, IDX, deg(4, any, any), (IDX(f+1, j, k) - (0.001388888888888889 * (HX(s) * (((((251 * V(f, j, k)) + (646 * V(f+1, j, k))) - (264 * V(f+2, j, k))) + (106 * V(f+3, j, k))) - (19 * V(f+4, j, k))))))),
    rule(221, 26, IDX, deg(4, any, any), (IDX(f+2, j, k) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j, k)) + (346 * V(f+1, j, k))) + (456 * V(f+2, j, k))) - (74 * V(f+3, j, k))) + (11 * V(f+4, j, k))))))),
    rule(222, 26, IDX, deg(4, any, any), (IDX(f+3, j, k) - (0.001388888888888889 * (HX(s) * (((((11 * V(f, j, k)) - (74 * V(f+1, j, k))) + (456 * V(f+2, j, k))) + (346 * V(f+3, j, k))) - (19 * V(f+4, j, k))))))),
    rule(223, 26, IDX, deg(4, any, any), (IDX(f+4, j, k) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j, k)) + (106 * V(f+1, j, k))) - (264 * V(f+2, j, k))) + (646 * V(f+3, j, k))) + (251 * V(f+4, j, k)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Every row has integer weights over five nodes whose indices are one apart. With V(n) = n, rule
// 211 makes 24·DDX(b)·HX(s) equal 96 − 144 + 96 − 24 = 24, so DDX(b)·HX(s) is 1. Rule 214 at i
// uses three nodes behind and one ahead, and it also gives 6 − 24 + 36 + 0 + 6 = 24. Rule 217 has
// the weights −1, 16, −30, 16 and −1. With V equal to the square of the offset from b+2, it gives
// 12·D2DX2·sq(HX(s)) = 24. The check covers 211 to 223: thirteen rules in group 26.
static_assert(numbered(kRules, 211, 223, 26));

}  // namespace

// constinit requires kUbfd4X to be constant-initialized. In the integral rows,
// 0.001388888888888889 is 1/720, and each row's weights add to 720. For rule 220 that is 251 + 646
// − 264 + 106 − 19 = 720. So for V equal to 1 at all five nodes, each of rules 220 to 223 gives
// its IDX value as HX(s).
constinit const qz::rules::Block kUbfd4X{kRules};

}  // namespace qz::d3
