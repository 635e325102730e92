// The FFD1 block of the one-dimensional distribution (group offset 4).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(14, 4, DDX, deg(1), ((DDX(i) * ELEMENTLENGTH(s)) + (VALUE(i) - VALUE(i+1)))),
    rule(15, 4, DDX, deg(1), ((DDX(e) * ELEMENTLENGTH(s)) + (VALUE(e-1) - VALUE(e)))),
    rule(16, 4, D2DX2, deg(3), ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(17, 4, DDX, deg(1), ((DDX(e) * ELEMENTLENGTH(s)) + (VALUE(e-1) - VALUE(e)))),
    rule(18, 4, IDX, deg(1), (IDX(i+1) - (ELEMENTLENGTH(s) * ((0.5 * VALUE(i)) + (0.5 * VALUE(i+1))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Five rules, 14 to 18; rules 15 and 17 share one residual. Rule 14 solves to DDX(i) = (VALUE(i+1)
// - VALUE(i)) / h. Rule 15 solves to DDX(e) = (VALUE(e) - VALUE(e-1)) / h.
static_assert(qz::rules::numbered_from(kRules, 14) && kRules.size() == 5);

}  // namespace

// Constant-initialised, so other translation units can read it during static initialisation; the
// walk indexes it by position.
constinit const qz::rules::Block kFfd1{kRules};

}  // namespace qz::d1
