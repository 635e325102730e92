// The OCFE3 block of the one-dimensional distribution (group offset 10).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(74, 10, DDX, deg(3), ((DDX(b) * ELEMENTLENGTH(s)) - ((((-7.0 * VALUE(b)) + (8.19615 * VALUE(b+1))) - (2.19615 * VALUE(b+2))) + VALUE(b+3)))),
    rule(75, 10, DDX, deg(3), ((DDX(e) * ELEMENTLENGTH(s)) + (VALUE(e-3) - (((7.0 * VALUE(e)) - (8.19615 * VALUE(e-1))) + (2.19615 * VALUE(e-2)))))),
    rule(76, 10, DDX, deg(3), ((DDX(f+1) * ELEMENTLENGTH(s)) + ((0.73205 * VALUE(f+3)) - (((-2.73205 * VALUE(f)) + (1.73205 * VALUE(f+1))) + (1.73205 * VALUE(f+2)))))),
    rule(77, 10, DDX, deg(3), ((DDX(f+2) * ELEMENTLENGTH(s)) - ((((0.73205 * VALUE(f)) - (1.73205 * VALUE(f+1))) - (1.73205 * VALUE(f+2))) + (2.73205 * VALUE(f+3))))),
    rule(78, 10, DDX, deg(3), ((DDX(f+3) * ELEMENTLENGTH(s)) - ((((2.19615 * VALUE(f+1)) - VALUE(f)) - (8.19615 * VALUE(f+2))) + (7.0 * VALUE(f+3))))),
    rule(79, 10, DDX, deg(3), ((DDX(f) * ELEMENTLENGTH(s)) + ((7.0 * VALUE(f)) - ((VALUE(f+3) - (2.19615 * VALUE(f+2))) + (8.19615 * VALUE(f+1)))))),
    rule(80, 10, DDX, deg(3), ((DDX(f) * ELEMENTLENGTH(s)) - ((((-7.0 * VALUE(f)) + (8.19615 * VALUE(f+1))) - (2.19615 * VALUE(f+2))) + VALUE(f+3)))),
    rule(81, 10, DDX, deg(3), ((DDX(f+3) * ELEMENTLENGTH(s)) + (VALUE(f) - (((7.0 * VALUE(f+3)) - (8.19615 * VALUE(f+2))) + (2.19615 * VALUE(f+1)))))),
    rule(82, 10, D2DX2, deg(3), ((D2DX2(f+1) * sq(ELEMENTLENGTH(s))) + ((4.3923 * VALUE(f+3)) - (((16.3923 * VALUE(f)) - (24.0 * VALUE(f+1))) + (12.0 * VALUE(f+2)))))),
    rule(83, 10, D2DX2, deg(3), ((D2DX2(f+2) * sq(ELEMENTLENGTH(s))) - ((((-4.3923 * VALUE(f)) + (12.0 * VALUE(f+1))) - (24.0 * VALUE(f+2))) + (16.3923 * VALUE(f+3))))),
    rule(84, 10, IDX, deg(3), (IDX(f+1) - (ELEMENTLENGTH(s) * ((((0.08978 * VALUE(f)) + (0.12972 * VALUE(f+1))) - (0.01462 * VALUE(f+2))) + (0.00645 * VALUE(f+3)))))),
    rule(85, 10, IDX, deg(3), (IDX(f+2) - (ELEMENTLENGTH(s) * ((((-0.09623 * VALUE(f)) + (0.3849 * VALUE(f+1))) + (0.3849 * VALUE(f+2))) - (0.09623 * VALUE(f+3)))))),
    rule(86, 10, IDX, deg(3), (IDX(f+3) - (ELEMENTLENGTH(s) * ((((0.00645 * VALUE(f)) - (0.01462 * VALUE(f+1))) + (0.12972 * VALUE(f+2))) + (0.08978 * VALUE(f+3))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Thirteen rules, 74 to 86, over elements of three node intervals. Constant values give zero
// derivatives. In rule 74, -7 + 8.19615 - 2.19615 + 1 = 0, so DDX(b) = 0; rule 82 cancels the same
// way, since 4.3923 - 16.3923 + 24 - 12 = 0.
static_assert(qz::rules::numbered_from(kRules, 74) && kRules.size() == 13);

}  // namespace

// Rules 79 and 80 hold the same terms in different orders, and rules 75 and 81 are one stencil
// placed at e and at f+3. The weights of rules 84 to 86 sum to 0.21133, 0.57734 and 0.21133,
// together 1.0, so with every value 1 the three IDX values of an element add to h.
// Constant-initialised, so other translation units can read it during static initialisation.
constinit const qz::rules::Block kOcfe3{kRules};

}  // namespace qz::d1
