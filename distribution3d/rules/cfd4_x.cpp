// CFD4 rules along x: five-point central first and second differences, element integrals of the quartic.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(141, 23, DDX, deg(4, any, any), ((24 * (DDX(b, j, k) * HX(s))) + ((6 * V(b+4, j, k)) - ((((-50 * V(b, j, k)) + (96 * V(b+1, j, k))) - (72 * V(b+2, j, k))) + (32 * V(b+3, j, k)))))),
    rule(142, 23, DDX, deg(4, any, any), ((24 * (DDX(b+1, j, k) * HX(s))) - (((((-6 * V(b, j, k)) - (20 * V(b+1, j, k))) + (36 * V(b+2, j, k))) - (12 * V(b+3, j, k))) + (2 * V(b+4, j, k))))),
    rule(143, 23, DDX, deg(2, any, any), ((2 * (DDX(b+1, j, k) * HX(s))) + (V(b, j, k) - V(b+2, j, k)))),
    rule(144, 23, DDX, deg(4, any, any), ((24 * (DDX(b+1, j, k) * HX(s))) + ((2 * V(b+3, j, k)) - (((2 * V(b-1, j, k)) - (16 * V(b, j, k))) + (16 * V(b+2, j, k)))))),
    rule(145, 23, DDX, deg(4, any, any), ((24 * (DDX(i, j, k) * HX(s))) + ((2 * V(i+2, j, k)) - (((2 * V(i-2, j, k)) - (16 * V(i-1, j, k))) + (16 * V(i+1, j, k)))))),
    rule(146, 23, DDX, deg(4, any, any), ((24 * (DDX(e-1, j, k) * HX(s))) - (((((-2 * V(e-4, j, k)) + (12 * V(e-3, j, k))) - (36 * V(e-2, j, k))) + (20 * V(e-1, j, k))) + (6 * V(e, j, k))))),
    rule(147, 23, DDX, deg(4, any, any), ((24 * (DDX(e, j, k) * HX(s))) - (((((6 * V(e-4, j, k)) - (32 * V(e-3, j, k))) + (72 * V(e-2, j, k))) - (96 * V(e-1, j, k))) + (50 * V(e, j, k))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(148, 23, DDX, deg(2, any, any), ((DDX(e, j, k) * (HX(s+1) + HX(s))) + (V(e-1, j, k) - V(e+1, j, k)))),
    rule(149, 23, DDX, deg(2, any, any), ((2 * (DDX(e-1, j, k) * HX(s))) + (V(e-2, j, k) - V(e, j, k)))),
    // The same row as rule 145.
    rule(150, 23, DDX, deg(4, any, any), ((24 * (DDX(i, j, k) * HX(s))) + ((2 * V(i+2, j, k)) - (((2 * V(i-2, j, k)) - (16 * V(i-1, j, k))) + (16 * V(i+1, j, k)))))),
    // Second derivatives and derivative continuity
    rule(151, 23, D2DX2, deg(4, any, any), ((12 * (D2DX2(b+1, j, k) * sq(HX(s)))) + (V(b+4, j, k) - ((((11 * V(b, j, k)) - (20 * V(b+1, j, k))) + (6 * V(b+2, j, k))) + (4 * V(b+3, j, k)))))),
    rule(152, 23, D2DX2, deg(5, any, any), ((12 * (D2DX2(i, j, k) * sq(HX(s)))) + (V(i+2, j, k) - ((((16 * V(i-1, j, k)) - V(i-2, j, k)) - (30 * V(i, j, k))) + (16 * V(i+1, j, k)))))),
    rule(153, 23, D2DX2, deg(4, any, any), ((12 * (D2DX2(e-1, j, k) * sq(HX(s)))) - (((((4 * V(e-3, j, k)) - V(e-4, j, k)) + (6 * V(e-2, j, k))) - (20 * V(e-1, j, k))) + (11 * V(e, j, k))))),
    // The same row as rule 141.
    rule(154, 23, DDX, deg(4, any, any), ((24 * (DDX(b, j, k) * HX(s))) + ((6 * V(b+4, j, k)) - ((((-50 * V(b, j, k)) + (96 * V(b+1, j, k))) - (72 * V(b+2, j, k))) + (32 * V(b+3, j, k)))))),
    // Integrals along x
    rule(155, 23, IDX, deg(4, any, any), (IDX(f+1, j, k) - (0.001388888888888889 * (HX(s) * (((((251 * V(f, j, k)) + (646 * V(f+1, j, k))) - (264 * V(f+2, j, k))) + (106 * V(f+3, j, k))) - (19 * V(f+4, j, k))))))),
    rule(156, 23, IDX, deg(4, any, any), (IDX(f+2, j, k) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j, k)) + (346 * V(f+1, j, k))) + (456 * V(f+2, j, k))) - (74 * V(f+3, j, k))) + (11 * V(f+4, j, k))))))),
    rule(157, 23, IDX, deg(4, any, any), (IDX(f+3, j, k) - (0.001388888888888889 * (HX(s) * (((((11 * V(f, j, k)) - (74 * V(f+1, j, k))) + (456 * V(f+2, j, k))) + (346 * V(f+3, j, k))) - (19 * V(f+4, j, k))))))),
    rule(158, 23, IDX, deg(4, any, any), (IDX(f+4, j, k) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j, k)) + (106 * V(f+1, j, k))) - (264 * V(f+2, j, k))) + (646 * V(f+3, j, k))) + (251 * V(f+4, j, k)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Because this is a static_assert, numbered must evaluate over kRules at compile time, and a false
// result stops the build rather than failing at run time. The arguments are the first rule number,
// the last rule number and the group number that every row in kTable carries. The range 141 to 158
// spans 18 numbers, and the table holds 18 rules. That count includes rules 150 and 154 as
// separate rules, even though they repeat the rows of rules 145 and 141. Adding, dropping or
// renumbering a rule, or changing the group number 23, leaves these arguments out of step with the
// table.
static_assert(numbered(kRules, 141, 158, 23));

}  // namespace

// constinit makes the compiler reject this definition unless building Block from kRules is
// constant initialization. The block is therefore complete before any dynamic initializer runs,
// and code in other translation units that reads it at startup does not depend on initialization
// order. kTable and kRules are constexpr namespace-scope objects with static storage duration, so
// anything the block keeps that refers into them stays valid for the whole run, even though their
// names are visible only in this file's anonymous namespace.
constinit const qz::rules::Block kCfd4X{kRules};

}  // namespace qz::d3
