// The BFD1 block of the one-dimensional distribution (group offset 2).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(2, 2, DDX, deg(1), ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b) - VALUE(b+1)))),
    rule(3, 2, DDX, deg(1), ((DDX(i) * ELEMENTLENGTH(s)) + (VALUE(i-1) - VALUE(i)))),
    rule(4, 2, D2DX2, deg(3), ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(5, 2, DDX, deg(1), ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b) - VALUE(b+1)))),
    rule(6, 2, IDX, deg(1), (IDX(i+1) - (ELEMENTLENGTH(s) * ((0.5 * VALUE(i)) + (0.5 * VALUE(i+1))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Five rules numbered 2 to 6, the range rules_1d.h lists for kBfd1. Rules 2 and 5 carry the same
// residual but remain separate host equations.
static_assert(qz::rules::numbered_from(kRules, 2) && kRules.size() == 5);

}  // namespace

// Rule 3 solves to DDX(i) = (VALUE(i) - VALUE(i-1)) / ELEMENTLENGTH(s). With values 1 and 3 and a
// length of 0.5, DDX(i) is 4. The block is constant-initialised, so blocks(), find_rule and the
// walk can read it from other translation units whatever the order of dynamic initialisation.
constinit const qz::rules::Block kBfd1{kRules};

}  // namespace qz::d1
