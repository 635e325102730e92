// CFD4 rules along x: five-point central first and second differences, element integrals of the quartic.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(77, 14, DDX, deg(4, any), ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    rule(78, 14, DDX, deg(4, any), ((24 * (DDX(b+1, j) * HX(s))) - (((((-6 * V(b, j)) - (20 * V(b+1, j))) + (36 * V(b+2, j))) - (12 * V(b+3, j))) + (2 * V(b+4, j))))),
    rule(79, 14, DDX, deg(2, any), ((2 * (DDX(b+1, j) * HX(s))) + (V(b, j) - V(b+2, j)))),
    rule(80, 14, DDX, deg(4, any), ((24 * (DDX(b+1, j) * HX(s))) + ((2 * V(b+3, j)) - (((2 * V(b-1, j)) - (16 * V(b, j))) + (16 * V(b+2, j)))))),
    rule(81, 14, DDX, deg(4, any), ((24 * (DDX(i, j) * HX(s))) + ((2 * V(i+2, j)) - (((2 * V(i-2, j)) - (16 * V(i-1, j))) + (16 * V(i+1, j)))))),
    rule(82, 14, DDX, deg(4, any), ((24 * (DDX(e-1, j) * HX(s))) - (((((-2 * V(e-4, j)) + (12 * V(e-3, j))) - (36 * V(e-2, j))) + (20 * V(e-1, j))) + (6 * V(e, j))))),
    rule(83, 14, DDX, deg(4, any), ((24 * (DDX(e, j) * HX(s))) - (((((6 * V(e-4, j)) - (32 * V(e-3, j))) + (72 * V(e-2, j))) - (96 * V(e-1, j))) + (50 * V(e, j))))),
    // Central across the section boundary with the two spacings summed: degree 2
    // where they are equal, first order where they differ.
    rule(84, 14, DDX, deg(2, any), ((DDX(e, j) * (HX(s+1) + HX(s))) + (V(e-1, j) - V(e+1, j)))),
    rule(85, 14, DDX, deg(2, any), ((2 * (DDX(e-1, j) * HX(s))) + (V(e-2, j) - V(e, j)))),
    // The same row as rule 81.
    rule(86, 14, DDX, deg(4, any), ((24 * (DDX(i, j) * HX(s))) + ((2 * V(i+2, j)) - (((2 * V(i-2, j)) - (16 * V(i-1, j))) + (16 * V(i+1, j)))))),
    // Second derivatives and derivative continuity
    rule(87, 14, D2DX2, deg(4, any), ((12 * (D2DX2(b+1, j) * sq(HX(s)))) + (V(b+4, j) - ((((11 * V(b, j)) - (20 * V(b+1, j))) + (6 * V(b+2, j))) + (4 * V(b+3, j)))))),
    rule(88, 14, D2DX2, deg(5, any), ((12 * (D2DX2(i, j) * sq(HX(s)))) + (V(i+2, j) - ((((16 * V(i-1, j)) - V(i-2, j)) - (30 * V(i, j))) + (16 * V(i+1, j)))))),
    rule(89, 14, D2DX2, deg(4, any), ((12 * (D2DX2(e-1, j) * sq(HX(s)))) - (((((4 * V(e-3, j)) - V(e-4, j)) + (6 * V(e-2, j))) - (20 * V(e-1, j))) + (11 * V(e, j))))),
    // The same row as rule 77.
    rule(90, 14, DDX, deg(4, any), ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    // Integrals along x
    rule(91, 14, IDX, deg(4, any), (IDX(f+1, j) - (0.001388888888888889 * (HX(s) * (((((251 * V(f, j)) + (646 * V(f+1, j))) - (264 * V(f+2, j))) + (106 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(92, 14, IDX, deg(4, any), (IDX(f+2, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (346 * V(f+1, j))) + (456 * V(f+2, j))) - (74 * V(f+3, j))) + (11 * V(f+4, j))))))),
    rule(93, 14, IDX, deg(4, any), (IDX(f+3, j) - (0.001388888888888889 * (HX(s) * (((((11 * V(f, j)) - (74 * V(f+1, j))) + (456 * V(f+2, j))) + (346 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(94, 14, IDX, deg(4, any), (IDX(f+4, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (106 * V(f+1, j))) - (264 * V(f+2, j))) + (646 * V(f+3, j))) + (251 * V(f+4, j)))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// The three values are the table's first and last rule numbers, 77 and 94, and the tag 14 that
// every rule above carries as its second argument. Adding, dropping, renumbering or retagging a
// rule means updating them together. Rules 86 and 90 repeat the rows of 81 and 77 under their own
// numbers, so they still count within that range.
static_assert(numbered(kRules, 77, 94, 14));

}  // namespace

// AllBlocks in rule_check_2d.h lists this block at position 11. FactsOf therefore gives its rules
// axis (11 + 1) % 2 = 0, the x axis, and collocation false, so their relative tolerance is 1e-12.
// Rule 84 reads two ELEMENTLENGTH terms, HX(s+1) and HX(s), so InstanceDegree reports degree 1 for
// its rows where those lengths differ. Being constinit, the block is constant-initialised from
// kRules.
constinit const qz::rules::Block kCfd4X{kRules};

}  // namespace qz::d2
