// The rules that start the integrals: each is zero on the first node line of
// the axis it integrates, and the double integral on both lines.
#include "distribution2d/rules_2d.h"

namespace qz::d2 {
namespace {

using namespace qz::d2::dsl;

constexpr auto kTable = qz::rules::make_table(
    rule(1, 1, IDX, deg(any, any), one(IDX(0, j))),
    rule(2, 2, IDY, deg(any, any), one(IDY(i, 0))),
    rule(3, 3, IDXDY, deg(any, any), one(IDXDY(0, j))),
    rule(4, 3, IDXDY, deg(any, any), one(IDXDY(i, 0))));
constexpr auto kRules = qz::rules::rule_views(kTable);
static_assert(kRules.size() == 4 && numbered(std::span(kRules).first(1), 1, 1, 1) &&
              numbered(std::span(kRules).subspan(1, 1), 2, 2, 2) && numbered(std::span(kRules).subspan(2), 3, 4, 3));

}  // namespace

constinit const qz::rules::Block kStart2D{kRules};

}  // namespace qz::d2
