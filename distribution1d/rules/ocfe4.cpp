// The OCFE4 block of the one-dimensional distribution (group offset 11).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(87, 11, DDX, deg(4), ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b+4) - ((((-13.0 * VALUE(b)) + (14.78831 * VALUE(b+1))) - (2.66667 * VALUE(b+2))) + (1.87836 * VALUE(b+3)))))),
    rule(88, 11, DDX, deg(4), ((DDX(e) * ELEMENTLENGTH(s)) - ((((VALUE(e-4) - (1.87836 * VALUE(e-3))) + (2.66667 * VALUE(e-2))) - (14.78831 * VALUE(e-1))) + (13.0 * VALUE(e))))),
    rule(89, 11, DDX, deg(4), ((DDX(f+1) * ELEMENTLENGTH(s)) - (((((-5.32379 * VALUE(f)) + (3.87298 * VALUE(f+1))) + (2.06559 * VALUE(f+2))) - (1.29099 * VALUE(f+3))) + (0.67621 * VALUE(f+4))))),
    rule(90, 11, DDX, deg(4), ((DDX(f+2) * ELEMENTLENGTH(s)) + ((1.5 * VALUE(f+4)) - (((1.5 * VALUE(f)) - (3.22749 * VALUE(f+1))) + (3.22749 * VALUE(f+3)))))),
    rule(91, 11, DDX, deg(4), ((DDX(f+3) * ELEMENTLENGTH(s)) - (((((-0.67621 * VALUE(f)) + (1.29099 * VALUE(f+1))) - (2.06559 * VALUE(f+2))) - (3.87298 * VALUE(f+3))) + (5.32379 * VALUE(f+4))))),
    rule(92, 11, DDX, deg(4), ((DDX(f+4) * ELEMENTLENGTH(s)) - ((((VALUE(f) - (1.87836 * VALUE(f+1))) + (2.66667 * VALUE(f+2))) - (14.78831 * VALUE(f+3))) + (13.0 * VALUE(f+4))))),
    rule(93, 11, DDX, deg(4), ((DDX(f) * ELEMENTLENGTH(s)) + ((13.0 * VALUE(f)) - ((((1.87836 * VALUE(f+3)) - VALUE(f+4)) - (2.66667 * VALUE(f+2))) + (14.78831 * VALUE(f+1)))))),
    rule(94, 11, DDX, deg(4), ((DDX(f) * ELEMENTLENGTH(s)) + (VALUE(f+4) - ((((-13.0 * VALUE(f)) + (14.78831 * VALUE(f+1))) - (2.66667 * VALUE(f+2))) + (1.87836 * VALUE(f+3)))))),
    rule(95, 11, DDX, deg(4), ((DDX(f+4) * ELEMENTLENGTH(s)) - (((((13.0 * VALUE(f+4)) - (14.78831 * VALUE(f+3))) + (2.66667 * VALUE(f+2))) - (1.87836 * VALUE(f+1))) + VALUE(f)))),
    rule(96, 11, D2DX2, deg(4), ((D2DX2(f+1) * sq(ELEMENTLENGTH(s))) - (((((53.2379 * VALUE(f)) - (73.33333 * VALUE(f+1))) + (26.66666 * VALUE(f+2))) - (13.33333 * VALUE(f+3))) + (6.7621 * VALUE(f+4))))),
    rule(97, 11, D2DX2, deg(4), ((D2DX2(f+2) * sq(ELEMENTLENGTH(s))) + ((6.0 * VALUE(f+4)) - ((((-6.0 * VALUE(f)) + (16.66667 * VALUE(f+1))) - (21.33334 * VALUE(f+2))) + (16.66667 * VALUE(f+3)))))),
    rule(98, 11, D2DX2, deg(4), ((D2DX2(f+3) * sq(ELEMENTLENGTH(s))) - (((((6.7621 * VALUE(f)) - (13.33333 * VALUE(f+1))) + (26.66666 * VALUE(f+2))) - (73.33333 * VALUE(f+3))) + (53.2379 * VALUE(f+4))))),
    rule(99, 11, IDX, deg(4), (IDX(f+1) - (ELEMENTLENGTH(s) * (((((0.04824 * VALUE(f)) + (0.06788 * VALUE(f+1))) - (0.00499 * VALUE(f+2))) + (0.00333 * VALUE(f+3))) - (0.00176 * VALUE(f+4)))))),
    rule(100, 11, IDX, deg(4), (IDX(f+2) - (ELEMENTLENGTH(s) * (((((-0.07949 * VALUE(f)) + (0.27272 * VALUE(f+1))) + (0.22722 * VALUE(f+2))) - (0.06616 * VALUE(f+3))) + (0.03301 * VALUE(f+4)))))),
    rule(101, 11, IDX, deg(4), (IDX(f+3) - (ELEMENTLENGTH(s) * (((((0.03301 * VALUE(f)) - (0.06616 * VALUE(f+1))) + (0.22722 * VALUE(f+2))) + (0.27272 * VALUE(f+3))) - (0.07949 * VALUE(f+4)))))),
    rule(102, 11, IDX, deg(4), (IDX(f+4) - (ELEMENTLENGTH(s) * (((((-0.00176 * VALUE(f)) + (0.00333 * VALUE(f+1))) - (0.00499 * VALUE(f+2))) + (0.06788 * VALUE(f+3))) + (0.04824 * VALUE(f+4))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Sixteen rules, 87 to 102, over elements of four node intervals. Constant values give zero
// derivatives. In rule 87, -13 + 14.78831 - 2.66667 + 1.87836 = 1, which the lone VALUE(b+4)
// cancels. In rule 96, 53.2379 - 73.33333 + 26.66666 - 13.33333 + 6.7621 = 0. In rule 97, 6 - (-6
// + 16.66667 - 21.33334 + 16.66667) = 0.
static_assert(qz::rules::numbered_from(kRules, 87) && kRules.size() == 16);

}  // namespace

// Rules 93 and 94, and rules 92 and 95, hold the same terms in different orders and stay distinct
// host equations. The weights of rules 99 to 102 sum to 0.1127, 0.3873, 0.3873 and 0.1127,
// together 1.0, so with every value 1 an element's four IDX values add to h. Per element, ocfe(4,
// kOcfe4) takes three interior(j) positions, one boundary position, three second(m, j) positions
// and four integral(m, j) positions.
constinit const qz::rules::Block kOcfe4{kRules};

}  // namespace qz::d1
