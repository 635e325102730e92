// The CFD4 block of the one-dimensional distribution (group offset 7).
// Rule 41 reaches across the section boundary with both spacings; it is
// second order where they are equal, first order where they differ.
#include "distribution1d/rules_1d.h"

namespace qz::d1 {
namespace {

using namespace qz::d1::dsl;

// clang-format off
constexpr auto kTable = qz::rules::make_table(
    rule(34, 7, DDX, deg(4), ((24 * (DDX(b) * ELEMENTLENGTH(s))) + ((6 * VALUE(b+4)) - ((((-50 * VALUE(b)) + (96 * VALUE(b+1))) - (72 * VALUE(b+2))) + (32 * VALUE(b+3)))))),
    rule(35, 7, DDX, deg(4), ((24 * (DDX(b+1) * ELEMENTLENGTH(s))) - (((((-6 * VALUE(b)) - (20 * VALUE(b+1))) + (36 * VALUE(b+2))) - (12 * VALUE(b+3))) + (2 * VALUE(b+4))))),
    rule(36, 7, DDX, deg(2), ((2 * (DDX(b+1) * ELEMENTLENGTH(s))) + (VALUE(b) - VALUE(b+2)))),
    rule(37, 7, DDX, deg(4), ((24 * (DDX(b+1) * ELEMENTLENGTH(s))) + ((2 * VALUE(b+3)) - (((2 * VALUE(b-1)) - (16 * VALUE(b))) + (16 * VALUE(b+2)))))),
    rule(38, 7, DDX, deg(4), ((24 * (DDX(i) * ELEMENTLENGTH(s))) + ((2 * VALUE(i+2)) - (((2 * VALUE(i-2)) - (16 * VALUE(i-1))) + (16 * VALUE(i+1)))))),
    rule(39, 7, DDX, deg(4), ((24 * (DDX(e) * ELEMENTLENGTH(s))) - (((((6 * VALUE(e-4)) - (32 * VALUE(e-3))) + (72 * VALUE(e-2))) - (96 * VALUE(e-1))) + (50 * VALUE(e))))),
    rule(40, 7, DDX, deg(4), ((24 * (DDX(e-1) * ELEMENTLENGTH(s))) - (((((-2 * VALUE(e-4)) + (12 * VALUE(e-3))) - (36 * VALUE(e-2))) + (20 * VALUE(e-1))) + (6 * VALUE(e))))),
    rule(41, 7, DDX, deg(2), ((DDX(e) * (ELEMENTLENGTH(s+1) + ELEMENTLENGTH(s))) + (VALUE(e-1) - VALUE(e+1)))),
    rule(42, 7, DDX, deg(2), ((2 * (DDX(e-1) * ELEMENTLENGTH(s))) + (VALUE(e-2) - VALUE(e)))),
    rule(43, 7, DDX, deg(4), ((24 * (DDX(i) * ELEMENTLENGTH(s))) + ((2 * VALUE(i+2)) - (((2 * VALUE(i-2)) - (16 * VALUE(i-1))) + (16 * VALUE(i+1)))))),
    rule(44, 7, D2DX2, deg(4), ((12 * (D2DX2(b+1) * sq(ELEMENTLENGTH(s)))) + (VALUE(b+4) - ((((11 * VALUE(b)) - (20 * VALUE(b+1))) + (6 * VALUE(b+2))) + (4 * VALUE(b+3)))))),
    rule(45, 7, D2DX2, deg(5), ((12 * (D2DX2(i) * sq(ELEMENTLENGTH(s)))) + (VALUE(i+2) - ((((16 * VALUE(i-1)) - VALUE(i-2)) - (30 * VALUE(i))) + (16 * VALUE(i+1)))))),
    rule(46, 7, D2DX2, deg(4), ((12 * (D2DX2(e-1) * sq(ELEMENTLENGTH(s)))) - (((((4 * VALUE(e-3)) - VALUE(e-4)) + (6 * VALUE(e-2))) - (20 * VALUE(e-1))) + (11 * VALUE(e))))),
    rule(47, 7, IDX, deg(4), (IDX(f+1) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((251 * VALUE(f)) + (646 * VALUE(f+1))) - (264 * VALUE(f+2))) + (106 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(48, 7, IDX, deg(4), (IDX(f+2) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (346 * VALUE(f+1))) + (456 * VALUE(f+2))) - (74 * VALUE(f+3))) + (11 * VALUE(f+4))))))),
    rule(49, 7, IDX, deg(4), (IDX(f+3) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((11 * VALUE(f)) - (74 * VALUE(f+1))) + (456 * VALUE(f+2))) + (346 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(50, 7, IDX, deg(4), (IDX(f+4) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (106 * VALUE(f+1))) - (264 * VALUE(f+2))) + (646 * VALUE(f+3))) + (251 * VALUE(f+4)))))))
);
// clang-format on

constexpr auto kRules = qz::rules::rule_views(kTable);
// Seventeen rules, 34 to 50; rules 38 and 43 share one residual. Rule 38 solves to DDX(i) =
// (VALUE(i-2) - 8 VALUE(i-1) + 8 VALUE(i+1) - VALUE(i+2)) / (12h), so values -2, -1, 1, 2 give 12
// / 12h = 1/h. Rules 36 and 42 are two-point central differences at b+1 and e-1, marked deg(2),
// beside the deg(4) first-derivative rules. Rule 45 is the only D2DX2 rule here marked deg(5).
static_assert(qz::rules::numbered_from(kRules, 34) && kRules.size() == 17);

}  // namespace

// 0.001388888888888889 is 1/720, and the weights of each of rules 47 to 50 sum to 720 (for rule
// 48, -19 + 346 + 456 - 74 + 11). So with every value 1, each IDX value is h. The walk emits
// positions kIntegral1 to kIntegral4 of this block for every element of every section, and it
// picks every rule by position, so reordering these rows changes what it emits.
constinit const qz::rules::Block kCfd4{kRules};

}  // namespace qz::d1
