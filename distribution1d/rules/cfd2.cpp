// The CFD2 block of the one-dimensional distribution (group offset 6).
// Rule 29 reaches across the section boundary with both spacings; it is
// second order where they are equal, first order where they differ.
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(26, 6, DDX, deg(2), ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(27, 6, DDX, deg(2), ((2 * (DDX(i) * ELEMENTLENGTH(s))) + (VALUE(i-1) - VALUE(i+1)))),
    rule(28, 6, DDX, deg(2), ((2 * (DDX(e) * ELEMENTLENGTH(s))) - ((VALUE(e-2) - (4 * VALUE(e-1))) + (3 * VALUE(e))))),
    rule(29, 6, DDX, deg(2), ((DDX(e) * (ELEMENTLENGTH(s+1) + ELEMENTLENGTH(s))) + (VALUE(e-1) - VALUE(e+1)))),
    rule(30, 6, D2DX2, deg(3), ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(31, 6, DDX, deg(2), ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(32, 6, IDX, deg(2), ((IDX(f+1) / (0.08333333333333333 * ELEMENTLENGTH(s))) + (VALUE(f+2) - ((5 * VALUE(f)) + (8 * VALUE(f+1)))))),
    rule(33, 6, IDX, deg(2), ((IDX(f+2) / (0.08333333333333333 * ELEMENTLENGTH(s))) - (((8 * VALUE(f+1)) - VALUE(f)) + (5 * VALUE(f+2)))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(qz::rules::numbered_from(kRules, 26) && kRules.size() == 8);

}  // namespace

constinit const qz::rules::Block kCfd2{kRules};

}  // namespace qz::d1
