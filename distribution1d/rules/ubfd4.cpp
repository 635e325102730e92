// The UBFD4 block of the one-dimensional distribution (group offset 8).
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(51, 8, DDX, deg(4), ((24 * (DDX(b) * ELEMENTLENGTH(s))) + ((6 * VALUE(b+4)) - ((((-50 * VALUE(b)) + (96 * VALUE(b+1))) - (72 * VALUE(b+2))) + (32 * VALUE(b+3)))))),
    rule(52, 8, DDX, deg(4), ((24 * (DDX(b+1) * ELEMENTLENGTH(s))) - (((((-6 * VALUE(b)) - (20 * VALUE(b+1))) + (36 * VALUE(b+2))) - (12 * VALUE(b+3))) + (2 * VALUE(b+4))))),
    rule(53, 8, DDX, deg(4), ((24 * (DDX(b+2) * ELEMENTLENGTH(s))) + ((2 * VALUE(b+4)) - (((2 * VALUE(b)) - (16 * VALUE(b+1))) + (16 * VALUE(b+3)))))),
    rule(54, 8, DDX, deg(4), ((24 * (DDX(i) * ELEMENTLENGTH(s))) - (((((-2 * VALUE(i-3)) + (12 * VALUE(i-2))) - (36 * VALUE(i-1))) + (20 * VALUE(i))) + (6 * VALUE(i+1))))),
    rule(55, 8, DDX, deg(4), ((24 * (DDX(e) * ELEMENTLENGTH(s))) - (((((6 * VALUE(e-4)) - (32 * VALUE(e-3))) + (72 * VALUE(e-2))) - (96 * VALUE(e-1))) + (50 * VALUE(e))))),
    rule(56, 8, D2DX2, deg(4), ((12 * (D2DX2(b+1) * sq(ELEMENTLENGTH(s)))) + (VALUE(b+4) - ((((11 * VALUE(b)) - (20 * VALUE(b+1))) + (6 * VALUE(b+2))) + (4 * VALUE(b+3)))))),
    rule(57, 8, D2DX2, deg(5), ((12 * (D2DX2(b+2) * sq(ELEMENTLENGTH(s)))) + (VALUE(b+4) - ((((16 * VALUE(b+1)) - VALUE(b)) - (30 * VALUE(b+2))) + (16 * VALUE(b+3)))))),
    rule(58, 8, D2DX2, deg(4), ((12 * (D2DX2(i) * sq(ELEMENTLENGTH(s)))) - (((((4 * VALUE(i-2)) - VALUE(i-3)) + (6 * VALUE(i-1))) - (20 * VALUE(i))) + (11 * VALUE(i+1))))),
    rule(59, 8, DDX, deg(4), ((24 * (DDX(b) * ELEMENTLENGTH(s))) + ((6 * VALUE(b+4)) - ((((-50 * VALUE(b)) + (96 * VALUE(b+1))) - (72 * VALUE(b+2))) + (32 * VALUE(b+3)))))),
    rule(60, 8, IDX, deg(4), (IDX(f+1) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((251 * VALUE(f)) + (646 * VALUE(f+1))) - (264 * VALUE(f+2))) + (106 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(61, 8, IDX, deg(4), (IDX(f+2) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (346 * VALUE(f+1))) + (456 * VALUE(f+2))) - (74 * VALUE(f+3))) + (11 * VALUE(f+4))))))),
    rule(62, 8, IDX, deg(4), (IDX(f+3) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((11 * VALUE(f)) - (74 * VALUE(f+1))) + (456 * VALUE(f+2))) + (346 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(63, 8, IDX, deg(4), (IDX(f+4) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (106 * VALUE(f+1))) - (264 * VALUE(f+2))) + (646 * VALUE(f+3))) + (251 * VALUE(f+4)))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Thirteen rules, 51 to 63; rules 51 and 59 share one residual. Rule 51 solves to DDX(b) = (-50
// VALUE(b) + 96 VALUE(b+1) - 72 VALUE(b+2) + 32 VALUE(b+3) - 6 VALUE(b+4)) / (24h). Values 0 to 4
// give (96 - 144 + 96 - 24) / 24h = 1/h. Rules 54 and 58 reach from i-3 to i+1, so they fit only
// where b+3 <= i <= e-1.
static_assert(qz::rules::numbered_from(kRules, 51) && kRules.size() == 13);

}  // namespace

// Rules 60 to 63 carry the weights of CFD4's rules 47 to 50. 0.001388888888888889 is 1/720, and
// each rule's weights sum to 720 (251 + 646 - 264 + 106 - 19), so with every value 1 each IDX
// value is h. The block is constant-initialised, so other translation units can read it during
// static initialisation.
constinit const qz::rules::Block kUbfd4{kRules};

}  // namespace qz::d1
