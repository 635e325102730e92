// The BFD2 block of the one-dimensional distribution (group offset 3).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(7, 3, DDX, deg(2), ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(8, 3, DDX, deg(2), ((2 * (DDX(b+1) * ELEMENTLENGTH(s))) + (VALUE(b) - VALUE(b+2)))),
    rule(9, 3, DDX, deg(2), ((2 * (DDX(i) * ELEMENTLENGTH(s))) - ((VALUE(i-2) - (4 * VALUE(i-1))) + (3 * VALUE(i))))),
    rule(10, 3, D2DX2, deg(3), ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(11, 3, DDX, deg(2), ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(12, 3, IDX, deg(2), ((IDX(f+1) / (0.08333333333333333 * ELEMENTLENGTH(s))) + (VALUE(f+2) - ((5 * VALUE(f)) + (8 * VALUE(f+1)))))),
    rule(13, 3, IDX, deg(2), ((IDX(f+2) / (0.08333333333333333 * ELEMENTLENGTH(s))) - (((8 * VALUE(f+1)) - VALUE(f)) + (5 * VALUE(f+2)))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Seven rules, 7 to 13; rules 7 and 11 share one residual. Rule 7 solves to DDX(b) = (4 VALUE(b+1)
// - 3 VALUE(b) - VALUE(b+2)) / (2h), so values 0, 1, 2 give 1/h.
static_assert(qz::rules::numbered_from(kRules, 7) && kRules.size() == 7);

}  // namespace

// With 0.08333333333333333 as 1/12, rule 12 solves to IDX(f+1) = h/12 * (5 VALUE(f) + 8 VALUE(f+1)
// - VALUE(f+2)) and rule 13 to IDX(f+2) = h/12 * (8 VALUE(f+1) - VALUE(f) + 5 VALUE(f+2)). With
// every value 1, each gives h.
constinit const qz::rules::Block kBfd2{kRules};

}  // namespace qz::d1
