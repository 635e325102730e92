// The OCFE2 block of the one-dimensional distribution (group offset 9).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(64, 9, DDX, deg(2), ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b+2) - ((-3.0 * VALUE(b)) + (4.0 * VALUE(b+1)))))),
    rule(65, 9, DDX, deg(2), ((DDX(e) * ELEMENTLENGTH(s)) - (((3.0 * VALUE(e)) - (4.0 * VALUE(e-1))) + VALUE(e-2)))),
    rule(66, 9, DDX, deg(2), ((DDX(f+1) * ELEMENTLENGTH(s)) + (VALUE(f) - VALUE(f+2)))),
    rule(67, 9, DDX, deg(2), ((DDX(f+2) * ELEMENTLENGTH(s)) - ((VALUE(f) - (4.0 * VALUE(f+1))) + (3.0 * VALUE(f+2))))),
    rule(68, 9, DDX, deg(2), ((DDX(f) * ELEMENTLENGTH(s)) + ((3.0 * VALUE(f)) + (VALUE(f+2) - (4.0 * VALUE(f+1)))))),
    rule(69, 9, DDX, deg(2), ((DDX(f) * ELEMENTLENGTH(s)) + (VALUE(f+2) - ((-3.0 * VALUE(f)) + (4.0 * VALUE(f+1)))))),
    rule(70, 9, DDX, deg(2), ((DDX(f+2) * ELEMENTLENGTH(s)) - (((3.0 * VALUE(f+2)) - (4.0 * VALUE(f+1))) + VALUE(f)))),
    rule(71, 9, D2DX2, deg(2), ((D2DX2(f+1) * sq(ELEMENTLENGTH(s))) - (((4.0 * VALUE(f)) - (8.0 * VALUE(f+1))) + (4.0 * VALUE(f+2))))),
    rule(72, 9, IDX, deg(2), (IDX(f+1) - (ELEMENTLENGTH(s) * (((0.20833 * VALUE(f)) + (0.33333 * VALUE(f+1))) - (0.04166 * VALUE(f+2)))))),
    rule(73, 9, IDX, deg(2), (IDX(f+2) - (ELEMENTLENGTH(s) * (((-0.04166 * VALUE(f)) + (0.33333 * VALUE(f+1))) + (0.20833 * VALUE(f+2))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Ten rules, 64 to 73, over elements of two node intervals f to f+2. Rule 64 solves to DDX(b) = (4
// VALUE(b+1) - 3 VALUE(b) - VALUE(b+2)) / h, with no factor 2. Values 0, 1, 2 therefore give 2/h,
// which is the true slope only when ELEMENTLENGTH(s) spans both intervals.
static_assert(qz::rules::numbered_from(kRules, 64) && kRules.size() == 10);

}  // namespace

// Rules 68 and 69 hold the same terms in different orders and stay distinct host equations. With
// every value 1, rules 72 and 73 each give 0.5 h. Literals such as 4.0 keep their terms double;
// writing 4 would make them integer terms.
constinit const qz::rules::Block kOcfe2{kRules};

}  // namespace qz::d1
