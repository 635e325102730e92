// OCFE3 rules along x: collocation on elements of three node intervals (the cubic through four nodes).
#include "distribution3d/rules_3d.h"

namespace qz::d3 {
namespace {

using namespace qz::d3::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    // First derivatives
    rule(304, 32, DDX, deg(3, any, any), ((DDX(b, j, k) * HX(s)) - ((((-7.0 * V(b, j, k)) + (8.19615 * V(b+1, j, k))) - (2.19615 * V(b+2, j, k))) + V(b+3, j, k)))),
    rule(305, 32, DDX, deg(3, any, any), ((DDX(e, j, k) * HX(s)) + (V(e-3, j, k) - (((7.0 * V(e, j, k)) - (8.19615 * V(e-1, j, k))) + (2.19615 * V(e-2, j, k)))))),
    rule(306, 32, DDX, deg(3, any, any), ((DDX(f+1, j, k) * HX(s)) + ((0.73205 * V(f+3, j, k)) - (((-2.73205 * V(f, j, k)) + (1.73205 * V(f+1, j, k))) + (1.73205 * V(f+2, j, k)))))),
    rule(307, 32, DDX, deg(3, any, any), ((DDX(f+2, j, k) * HX(s)) - ((((0.73205 * V(f, j, k)) - (1.73205 * V(f+1, j, k))) - (1.73205 * V(f+2, j, k))) + (2.73205 * V(f+3, j, k))))),
    rule(308, 32, DDX, deg(3, any, any), ((DDX(f+3, j, k) * HX(s)) - ((((2.19615 * V(f+1, j, k)) - V(f, j, k)) - (8.19615 * V(f+2, j, k))) + (7.0 * V(f+3, j, k))))),
    rule(309, 32, DDX, deg(3, any, any), ((DDX(f, j, k) * HX(s)) + ((7.0 * V(f, j, k)) - ((V(f+3, j, k) - (2.19615 * V(f+2, j, k))) + (8.19615 * V(f+1, j, k)))))),
    // Second derivatives and derivative continuity
    rule(310, 32, D2DX2, deg(3, any, any), ((D2DX2(f+1, j, k) * sq(HX(s))) + ((4.3923 * V(f+3, j, k)) - (((16.3923 * V(f, j, k)) - (24.0 * V(f+1, j, k))) + (12.0 * V(f+2, j, k)))))),
    rule(311, 32, D2DX2, deg(3, any, any), ((D2DX2(f+2, j, k) * sq(HX(s))) - ((((-4.3923 * V(f, j, k)) + (12.0 * V(f+1, j, k))) - (24.0 * V(f+2, j, k))) + (16.3923 * V(f+3, j, k))))),
    rule(312, 32, DDX, deg(3, any, any), ((DDX(f, j, k) * HX(s)) - ((((-7.0 * V(f, j, k)) + (8.19615 * V(f+1, j, k))) - (2.19615 * V(f+2, j, k))) + V(f+3, j, k)))),
    // The same row as rule 308.
    rule(313, 32, DDX, deg(3, any, any), ((DDX(f+3, j, k) * HX(s)) - ((((2.19615 * V(f+1, j, k)) - V(f, j, k)) - (8.19615 * V(f+2, j, k))) + (7.0 * V(f+3, j, k))))),
    // Integrals along x
    rule(314, 32, IDX, deg(3, any, any), (IDX(f+1, j, k) - (HX(s) * ((((0.08978 * V(f, j, k)) + (0.12972 * V(f+1, j, k))) - (0.01462 * V(f+2, j, k))) + (0.00645 * V(f+3, j, k)))))),
    rule(315, 32, IDX, deg(3, any, any), (IDX(f+2, j, k) - (HX(s) * ((((-0.09623 * V(f, j, k)) + (0.3849 * V(f+1, j, k))) + (0.3849 * V(f+2, j, k))) - (0.09623 * V(f+3, j, k)))))),
    rule(316, 32, IDX, deg(3, any, any), (IDX(f+3, j, k) - (HX(s) * ((((0.00645 * V(f, j, k)) - (0.01462 * V(f+1, j, k))) + (0.12972 * V(f+2, j, k))) + (0.08978 * V(f+3, j, k))))))
);
// clang-format on
constexpr auto kRules = qz::rules::rule_views(kTable);
// Each row is zero exactly when its scaled derivative or IDX value equals a weighted sum of V over
// four nodes. The weights of every derivative row add to zero, so a V that is equal at all four
// nodes gives zero. For rule 304 that is −7 + 8.19615 − 2.19615 + 1 = 0. Rule 305 takes rule 304's
// weights negated and reads them from e back to e−3. Rule 312 matches rule 309 term for term. The
// arguments match the table: rules 304 to 316 with no gap, thirteen in all, each in group 32, and
// the y rules begin at 317.
static_assert(numbered(kRules, 304, 316, 32));

}  // namespace

// constinit makes compilation fail unless kOcfe3X is constant-initialized, so the Block holds its
// final value before any dynamic initializer in another file runs. Take V equal to 1 at all four
// nodes. Rules 314, 315 and 316 then give IDX values of 0.21133, 0.57734 and 0.21133 times HX(s),
// which add to exactly HX(s).
constinit const qz::rules::Block kOcfe3X{kRules};

}  // namespace qz::d3
