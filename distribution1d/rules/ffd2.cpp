// The FFD2 block of the one-dimensional distribution (group offset 5).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(19, 5, DDX, deg(2), ((2 * (DDX(i) * ELEMENTLENGTH(s))) + (VALUE(i+2) - ((-3 * VALUE(i)) + (4 * VALUE(i+1)))))),
    rule(20, 5, DDX, deg(2), ((2 * (DDX(e-1) * ELEMENTLENGTH(s))) + (VALUE(e-2) - VALUE(e)))),
    rule(21, 5, DDX, deg(2), ((2 * (DDX(e) * ELEMENTLENGTH(s))) - ((VALUE(e-2) - (4 * VALUE(e-1))) + (3 * VALUE(e))))),
    rule(22, 5, D2DX2, deg(3), ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(23, 5, DDX, deg(2), ((2 * (DDX(e) * ELEMENTLENGTH(s))) - ((VALUE(e-2) - (4 * VALUE(e-1))) + (3 * VALUE(e))))),
    rule(24, 5, IDX, deg(2), ((IDX(f+1) / (0.08333333333333333 * ELEMENTLENGTH(s))) + (VALUE(f+2) - ((5 * VALUE(f)) + (8 * VALUE(f+1)))))),
    rule(25, 5, IDX, deg(2), ((IDX(f+2) / (0.08333333333333333 * ELEMENTLENGTH(s))) - (((8 * VALUE(f+1)) - VALUE(f)) + (5 * VALUE(f+2)))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Seven rules, 19 to 25; rules 21 and 23 share one residual. Rule 19 solves to DDX(i) = (4
// VALUE(i+1) - 3 VALUE(i) - VALUE(i+2)) / (2h) and reaches two nodes ahead, so it fits only up to
// e-2.
static_assert(qz::rules::numbered_from(kRules, 19) && kRules.size() == 7);

}  // namespace

// Rules 24 and 25 carry the weights of BFD2's rules 12 and 13, so with every value 1 each IDX
// value is h. The block is constant-initialised for readers in other translation units.
constinit const qz::rules::Block kFfd2{kRules};

}  // namespace qz::d1
