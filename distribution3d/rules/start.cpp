// The rules that start the integrals: each is zero on the first node plane of
// an axis it integrates. A double or triple integral is started on each of its
// planes once: a later plane leaves out the lines an earlier one holds.
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

constexpr auto kTable = qz::rules::make_table(
    rule(1, 1, IDX, deg(any, any, any), one(IDX(0, j, k))),
    rule(2, 2, IDY, deg(any, any, any), one(IDY(i, 0, k))),
    rule(3, 3, IDZ, deg(any, any, any), one(IDZ(i, j, 0))),
    rule(4, 4, IDXDY, deg(any, any, any), one(IDXDY(0, j, k))),
    rule(5, 4, IDXDY, deg(any, any, any), one(IDXDY(i, 0, k))),
    rule(6, 5, IDXDZ, deg(any, any, any), one(IDXDZ(0, j, k))),
    rule(7, 5, IDXDZ, deg(any, any, any), one(IDXDZ(i, j, 0))),
    rule(8, 6, IDYDZ, deg(any, any, any), one(IDYDZ(i, 0, k))),
    rule(9, 6, IDYDZ, deg(any, any, any), one(IDYDZ(i, j, 0))),
    rule(10, 7, IDXDYDZ, deg(any, any, any), one(IDXDYDZ(0, j, k))),
    rule(11, 7, IDXDYDZ, deg(any, any, any), one(IDXDYDZ(i, 0, k))),
    rule(12, 7, IDXDYDZ, deg(any, any, any), one(IDXDYDZ(i, j, 0))));
constexpr auto kRules = qz::rules::rule_views(kTable);

// Rules 1 to 12 in number order, in groups 1, 2, 3 and then two, two, two and
// three rules to a group.
constexpr bool start_groups() {
    constexpr int groups[] = {1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7};
    if (kRules.size() != 12) return false;
    for (std::size_t n = 0; n < kRules.size(); ++n)
        if (kRules[n].number != static_cast<int>(n) + 1 || kRules[n].group != groups[n]) return false;
    return true;
}
static_assert(start_groups());

}  // namespace

constinit const qz::rules::Block kStart3D{kRules};

}  // namespace qz::d3
