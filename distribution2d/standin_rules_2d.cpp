// TEMPORARY stand-in for the 2D rule tables (dropped when the real tables land).
#include "distribution2d/rules_2d.h"
namespace qz::d2 {
namespace {
using namespace qz::d2::dsl;
// Rules 1 to 4 wrap an integral array at node 0 of one axis in one(...): IDX at x node 0 for each
// j, IDY at y node 0 for each i, and IDXDY at both. The method rows below write an integral only
// at an offset of 1 or more past their index symbol (i+1, j+1, f+k, fy+k), so node 0 is reached
// only by these rules.
constexpr auto kTableStart2D = qz::rules::make_table(
    rule(1, 1, one(IDX(0, j))),
    rule(2, 2, one(IDY(i, 0))),
    rule(3, 3, one(IDXDY(0, j))),
    rule(4, 3, one(IDXDY(i, 0))));
// Unlike the per-method files under distribution2d/rules, rules here carry only number, group and
// residual, with no array or deg argument. Each table below is turned into views the same way and
// wrapped in the constinit Block of the matching name at the end of the file.
constexpr auto kRulesStart2D = qz::rules::rule_views(kTableStart2D);
// Bfd1X: rule 5 is the forward difference DDX(b) = (V(b+1) - V(b)) / HX(s) at the section start,
// rule 6 the backward difference at each i, rule 7 the three-point second difference, and rule 9
// the trapezoid over one element. Example: V(i) = 2, V(i+1) = 4 and HX(s) = 0.5 give IDX(i+1) =
// 0.5 * (1 + 2) = 1.5.
constexpr auto kTableBfd1X = qz::rules::make_table(
    rule(5, 4, ((DDX(b, j) * HX(s)) + (V(b, j) - V(b+1, j)))),
    rule(6, 4, ((DDX(i, j) * HX(s)) + (V(i-1, j) - V(i, j)))),
    rule(7, 4, ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(8, 4, ((DDX(b, j) * HX(s)) + (V(b, j) - V(b+1, j)))),
    rule(9, 4, (IDX(i+1, j) - (HX(s) * ((0.5 * V(i, j)) + (0.5 * V(i+1, j)))))));
// Rule 8 repeats rule 5 term for term.
constexpr auto kRulesBfd1X = qz::rules::rule_views(kTableBfd1X);
// Bfd1Y mirrors Bfd1X along y and adds rule 15, the y trapezoid over IDX: IDXDY(i, j+1) = HY(sy) *
// (IDX(i, j) + IDX(i, j+1)) / 2, so IDX values 1 and 3 with HY(sy) = 0.2 give 0.4. Rule 13 repeats
// rule 10.
constexpr auto kTableBfd1Y = qz::rules::make_table(
    rule(10, 5, ((DDY(i, by) * HY(sy)) + (V(i, by) - V(i, by+1)))),
    rule(11, 5, ((DDY(i, j) * HY(sy)) + (V(i, j-1) - V(i, j)))),
    rule(12, 5, ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(13, 5, ((DDY(i, by) * HY(sy)) + (V(i, by) - V(i, by+1)))),
    rule(14, 5, (IDY(i, j+1) - (HY(sy) * ((0.5 * V(i, j)) + (0.5 * V(i, j+1)))))),
    rule(15, 5, (IDXDY(i, j+1) - (HY(sy) * ((0.5 * IDX(i, j)) + (0.5 * IDX(i, j+1)))))));
constexpr auto kRulesBfd1Y = qz::rules::rule_views(kTableBfd1Y);
// Bfd2X, second order: rule 16 gives DDX(b) = (-3 V(b) + 4 V(b+1) - V(b+2)) / (2 HX), rule 17 the
// central form at b+1, and rule 18 the three-point backward form at i. Rules 21 and 22 integrate
// the quadratic through V(f..f+2) over its two elements, dividing IDX by HX/12 (0.0833...). For V
// = 0, 1, 4 and HX = 1, IDX(f+1) = (0 + 8 - 4) / 12 = 1/3 and IDX(f+2) = (-0 + 8 + 20) / 12 = 7/3.
constexpr auto kTableBfd2X = qz::rules::make_table(
    rule(16, 6, ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    rule(17, 6, ((2 * (DDX(b+1, j) * HX(s))) + (V(b, j) - V(b+2, j)))),
    rule(18, 6, ((2 * (DDX(i, j) * HX(s))) - ((V(i-2, j) - (4 * V(i-1, j))) + (3 * V(i, j))))),
    rule(19, 6, ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(20, 6, ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    rule(21, 6, ((IDX(f+1, j) / (0.08333333333333333 * HX(s))) + (V(f+2, j) - ((5 * V(f, j)) + (8 * V(f+1, j)))))),
    rule(22, 6, ((IDX(f+2, j) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j)) - V(f, j)) + (5 * V(f+2, j))))));
// Rule 20 repeats rule 16. For V = 0, 1, 2 at unit spacing, rule 16 gives 2 * DDX + (2 - (0 + 4))
// = 0, so DDX(b) = 1.
constexpr auto kRulesBfd2X = qz::rules::rule_views(kTableBfd2X);
// Bfd2Y mirrors Bfd2X along y. Rules 30 and 31 apply the HY/12 quadratic weights to IDX instead of
// V to give IDXDY, so a constant IDX = c yields IDXDY = c * HY per element, since 5 + 8 - 1 = 12.
constexpr auto kTableBfd2Y = qz::rules::make_table(
    rule(23, 7, ((2 * (DDY(i, by) * HY(sy))) + (V(i, by+2) - ((-3 * V(i, by)) + (4 * V(i, by+1)))))),
    rule(24, 7, ((2 * (DDY(i, by+1) * HY(sy))) + (V(i, by) - V(i, by+2)))),
    rule(25, 7, ((2 * (DDY(i, j) * HY(sy))) - ((V(i, j-2) - (4 * V(i, j-1))) + (3 * V(i, j))))),
    rule(26, 7, ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(27, 7, ((2 * (DDY(i, by) * HY(sy))) + (V(i, by+2) - ((-3 * V(i, by)) + (4 * V(i, by+1)))))),
    rule(28, 7, ((IDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2) - ((5 * V(i, fy)) + (8 * V(i, fy+1)))))),
    rule(29, 7, ((IDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1)) - V(i, fy)) + (5 * V(i, fy+2))))),
    rule(30, 7, ((IDXDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2) - ((5 * IDX(i, fy)) + (8 * IDX(i, fy+1)))))),
    rule(31, 7, ((IDXDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1)) - IDX(i, fy)) + (5 * IDX(i, fy+2))))));
constexpr auto kRulesBfd2Y = qz::rules::rule_views(kTableBfd2Y);
// Ffd1X puts the one-sided row at the section end instead. Rule 32 is the forward difference at
// each i and rule 33 the backward difference at e: V(e-1) = 5, V(e) = 6 and HX(s) = 0.25 give
// DDX(e) = 4. Rule 35 repeats rule 33, and rule 36 is the same trapezoid as rule 9.
constexpr auto kTableFfd1X = qz::rules::make_table(
    rule(32, 8, ((DDX(i, j) * HX(s)) + (V(i, j) - V(i+1, j)))),
    rule(33, 8, ((DDX(e, j) * HX(s)) + (V(e-1, j) - V(e, j)))),
    rule(34, 8, ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(35, 8, ((DDX(e, j) * HX(s)) + (V(e-1, j) - V(e, j)))),
    rule(36, 8, (IDX(i+1, j) - (HX(s) * ((0.5 * V(i, j)) + (0.5 * V(i+1, j)))))));
constexpr auto kRulesFfd1X = qz::rules::rule_views(kTableFfd1X);
// Ffd1Y mirrors Ffd1X along y, with the one-sided row at ey, and adds the IDXDY trapezoid rule 42,
// which matches rule 15 term for term.
constexpr auto kTableFfd1Y = qz::rules::make_table(
    rule(37, 9, ((DDY(i, j) * HY(sy)) + (V(i, j) - V(i, j+1)))),
    rule(38, 9, ((DDY(i, ey) * HY(sy)) + (V(i, ey-1) - V(i, ey)))),
    rule(39, 9, ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(40, 9, ((DDY(i, ey) * HY(sy)) + (V(i, ey-1) - V(i, ey)))),
    rule(41, 9, (IDY(i, j+1) - (HY(sy) * ((0.5 * V(i, j)) + (0.5 * V(i, j+1)))))),
    rule(42, 9, (IDXDY(i, j+1) - (HY(sy) * ((0.5 * IDX(i, j)) + (0.5 * IDX(i, j+1)))))));
constexpr auto kRulesFfd1Y = qz::rules::rule_views(kTableFfd1Y);
// Ffd2X: rule 43 is the three-point forward form at i, rule 44 the central form at e-1, and rule
// 45 the three-point backward form at e, repeated as rule 47. Rules 48 and 49 match Bfd2X's
// quadratic integrals 21 and 22. For rule 45, V(e-2..e) = 0, 1, 4 and HX = 1 give 2 * DDX - (0 - 4
// + 12) = 0, so DDX(e) = 4, the slope of x squared at x = 2.
constexpr auto kTableFfd2X = qz::rules::make_table(
    rule(43, 10, ((2 * (DDX(i, j) * HX(s))) + (V(i+2, j) - ((-3 * V(i, j)) + (4 * V(i+1, j)))))),
    rule(44, 10, ((2 * (DDX(e-1, j) * HX(s))) + (V(e-2, j) - V(e, j)))),
    rule(45, 10, ((2 * (DDX(e, j) * HX(s))) - ((V(e-2, j) - (4 * V(e-1, j))) + (3 * V(e, j))))),
    rule(46, 10, ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(47, 10, ((2 * (DDX(e, j) * HX(s))) - ((V(e-2, j) - (4 * V(e-1, j))) + (3 * V(e, j))))),
    rule(48, 10, ((IDX(f+1, j) / (0.08333333333333333 * HX(s))) + (V(f+2, j) - ((5 * V(f, j)) + (8 * V(f+1, j)))))),
    rule(49, 10, ((IDX(f+2, j) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j)) - V(f, j)) + (5 * V(f+2, j))))));
constexpr auto kRulesFfd2X = qz::rules::rule_views(kTableFfd2X);
// Ffd2Y is the y mirror of Ffd2X, with rules 57 and 58 applying the same 1/12 quadratic weights to
// IDX for IDXDY.
constexpr auto kTableFfd2Y = qz::rules::make_table(
    rule(50, 11, ((2 * (DDY(i, j) * HY(sy))) + (V(i, j+2) - ((-3 * V(i, j)) + (4 * V(i, j+1)))))),
    rule(51, 11, ((2 * (DDY(i, ey-1) * HY(sy))) + (V(i, ey-2) - V(i, ey)))),
    rule(52, 11, ((2 * (DDY(i, ey) * HY(sy))) - ((V(i, ey-2) - (4 * V(i, ey-1))) + (3 * V(i, ey))))),
    rule(53, 11, ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(54, 11, ((2 * (DDY(i, ey) * HY(sy))) - ((V(i, ey-2) - (4 * V(i, ey-1))) + (3 * V(i, ey))))),
    rule(55, 11, ((IDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2) - ((5 * V(i, fy)) + (8 * V(i, fy+1)))))),
    rule(56, 11, ((IDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1)) - V(i, fy)) + (5 * V(i, fy+2))))),
    rule(57, 11, ((IDXDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2) - ((5 * IDX(i, fy)) + (8 * IDX(i, fy+1)))))),
    rule(58, 11, ((IDXDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1)) - IDX(i, fy)) + (5 * IDX(i, fy+2))))));
constexpr auto kRulesFfd2Y = qz::rules::rule_views(kTableFfd2Y);
// Cfd2X: rule 60 is the central difference (V(i+1) - V(i-1)) / (2 HX) at interior nodes, with
// three-point one-sided rows at b (59, repeated as 64) and at e (61). Rule 62 is the central
// difference across the end of section s, divided by the sum of its element length and that of
// section s+1. HX(s) = 0.1, HX(s+1) = 0.3, V(e-1) = 1 and V(e+1) = 1.8 give DDX(e) = 0.8 / 0.4 =
// 2.
constexpr auto kTableCfd2X = qz::rules::make_table(
    rule(59, 12, ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    rule(60, 12, ((2 * (DDX(i, j) * HX(s))) + (V(i-1, j) - V(i+1, j)))),
    rule(61, 12, ((2 * (DDX(e, j) * HX(s))) - ((V(e-2, j) - (4 * V(e-1, j))) + (3 * V(e, j))))),
    rule(62, 12, ((DDX(e, j) * (HX(s+1) + HX(s))) + (V(e-1, j) - V(e+1, j)))),
    rule(63, 12, ((D2DX2(i, j) * sq(HX(s))) - ((V(i-1, j) - (2 * V(i, j))) + V(i+1, j)))),
    rule(64, 12, ((2 * (DDX(b, j) * HX(s))) + (V(b+2, j) - ((-3 * V(b, j)) + (4 * V(b+1, j)))))),
    rule(65, 12, ((IDX(f+1, j) / (0.08333333333333333 * HX(s))) + (V(f+2, j) - ((5 * V(f, j)) + (8 * V(f+1, j)))))),
    rule(66, 12, ((IDX(f+2, j) / (0.08333333333333333 * HX(s))) - (((8 * V(f+1, j)) - V(f, j)) + (5 * V(f+2, j))))));
// Rules 61 and 62 are two different rows for DDX(e): the one-sided form inside section s, and the
// form reaching node e+1 of the next section.
constexpr auto kRulesCfd2X = qz::rules::rule_views(kTableCfd2X);
// Cfd2Y is the y mirror of Cfd2X. Rule 70 reaches V(i, ey+1) and adds HY(sy+1), and rules 75 and
// 76 build IDXDY from IDX with the quadratic weights.
constexpr auto kTableCfd2Y = qz::rules::make_table(
    rule(67, 13, ((2 * (DDY(i, by) * HY(sy))) + (V(i, by+2) - ((-3 * V(i, by)) + (4 * V(i, by+1)))))),
    rule(68, 13, ((2 * (DDY(i, j) * HY(sy))) + (V(i, j-1) - V(i, j+1)))),
    rule(69, 13, ((2 * (DDY(i, ey) * HY(sy))) - ((V(i, ey-2) - (4 * V(i, ey-1))) + (3 * V(i, ey))))),
    rule(70, 13, ((DDY(i, ey) * (HY(sy+1) + HY(sy))) + (V(i, ey-1) - V(i, ey+1)))),
    rule(71, 13, ((D2DY2(i, j) * sq(HY(sy))) - ((V(i, j-1) - (2 * V(i, j))) + V(i, j+1)))),
    rule(72, 13, ((2 * (DDY(i, by) * HY(sy))) + (V(i, by+2) - ((-3 * V(i, by)) + (4 * V(i, by+1)))))),
    rule(73, 13, ((IDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (V(i, fy+2) - ((5 * V(i, fy)) + (8 * V(i, fy+1)))))),
    rule(74, 13, ((IDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * V(i, fy+1)) - V(i, fy)) + (5 * V(i, fy+2))))),
    rule(75, 13, ((IDXDY(i, fy+1) / (0.08333333333333333 * HY(sy))) + (IDX(i, fy+2) - ((5 * IDX(i, fy)) + (8 * IDX(i, fy+1)))))),
    rule(76, 13, ((IDXDY(i, fy+2) / (0.08333333333333333 * HY(sy))) - (((8 * IDX(i, fy+1)) - IDX(i, fy)) + (5 * IDX(i, fy+2))))));
constexpr auto kRulesCfd2Y = qz::rules::rule_views(kTableCfd2Y);
// Cfd4X, fourth order: rows 77, 78, 83, 87 and 91 to 94 equal Ubfd4X's rules 117, 118, 121, 122
// and 126 to 129 term for term. DDX(b+1) has three rows: the one-sided 78, the second-order
// central 79, and the fourth-order central 80, which reaches V(b-1), one node before the start.
// DDX(e-1) has rows 82 and 85, and DDX(e) has 83 and the cross-section 84.
constexpr auto kTableCfd4X = qz::rules::make_table(
    rule(77, 14, ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    rule(78, 14, ((24 * (DDX(b+1, j) * HX(s))) - (((((-6 * V(b, j)) - (20 * V(b+1, j))) + (36 * V(b+2, j))) - (12 * V(b+3, j))) + (2 * V(b+4, j))))),
    rule(79, 14, ((2 * (DDX(b+1, j) * HX(s))) + (V(b, j) - V(b+2, j)))),
    rule(80, 14, ((24 * (DDX(b+1, j) * HX(s))) + ((2 * V(b+3, j)) - (((2 * V(b-1, j)) - (16 * V(b, j))) + (16 * V(b+2, j)))))),
    rule(81, 14, ((24 * (DDX(i, j) * HX(s))) + ((2 * V(i+2, j)) - (((2 * V(i-2, j)) - (16 * V(i-1, j))) + (16 * V(i+1, j)))))),
    rule(82, 14, ((24 * (DDX(e-1, j) * HX(s))) - (((((-2 * V(e-4, j)) + (12 * V(e-3, j))) - (36 * V(e-2, j))) + (20 * V(e-1, j))) + (6 * V(e, j))))),
    rule(83, 14, ((24 * (DDX(e, j) * HX(s))) - (((((6 * V(e-4, j)) - (32 * V(e-3, j))) + (72 * V(e-2, j))) - (96 * V(e-1, j))) + (50 * V(e, j))))),
    rule(84, 14, ((DDX(e, j) * (HX(s+1) + HX(s))) + (V(e-1, j) - V(e+1, j)))),
    rule(85, 14, ((2 * (DDX(e-1, j) * HX(s))) + (V(e-2, j) - V(e, j)))),
    rule(86, 14, ((24 * (DDX(i, j) * HX(s))) + ((2 * V(i+2, j)) - (((2 * V(i-2, j)) - (16 * V(i-1, j))) + (16 * V(i+1, j)))))),
    rule(87, 14, ((12 * (D2DX2(b+1, j) * sq(HX(s)))) + (V(b+4, j) - ((((11 * V(b, j)) - (20 * V(b+1, j))) + (6 * V(b+2, j))) + (4 * V(b+3, j)))))),
    rule(88, 14, ((12 * (D2DX2(i, j) * sq(HX(s)))) + (V(i+2, j) - ((((16 * V(i-1, j)) - V(i-2, j)) - (30 * V(i, j))) + (16 * V(i+1, j)))))),
    rule(89, 14, ((12 * (D2DX2(e-1, j) * sq(HX(s)))) - (((((4 * V(e-3, j)) - V(e-4, j)) + (6 * V(e-2, j))) - (20 * V(e-1, j))) + (11 * V(e, j))))),
    rule(90, 14, ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    rule(91, 14, (IDX(f+1, j) - (0.001388888888888889 * (HX(s) * (((((251 * V(f, j)) + (646 * V(f+1, j))) - (264 * V(f+2, j))) + (106 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(92, 14, (IDX(f+2, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (346 * V(f+1, j))) + (456 * V(f+2, j))) - (74 * V(f+3, j))) + (11 * V(f+4, j))))))),
    rule(93, 14, (IDX(f+3, j) - (0.001388888888888889 * (HX(s) * (((((11 * V(f, j)) - (74 * V(f+1, j))) + (456 * V(f+2, j))) + (346 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(94, 14, (IDX(f+4, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (106 * V(f+1, j))) - (264 * V(f+2, j))) + (646 * V(f+3, j))) + (251 * V(f+4, j))))))));
// Rule 88 is the central fourth-order second difference. With V(i-2..i+2) = 4, 1, 0, 1, 4 and HX =
// 1 it gives 12 * D2DX2 + (4 - (((16 - 4) - 0) + 16)) = 12 * D2DX2 - 24, so D2DX2(i) = 2.
constexpr auto kRulesCfd4X = qz::rules::rule_views(kTableCfd4X);
// Cfd4Y mirrors Cfd4X along y and adds IDXDY rules 113 to 116, the 1/720 quartic weights applied
// to IDX. Rule 98 reaches V(i, by-1), and rule 102 reaches V(i, ey+1) with HY(sy+1).
constexpr auto kTableCfd4Y = qz::rules::make_table(
    rule(95, 15, ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    rule(96, 15, ((24 * (DDY(i, by+1) * HY(sy))) - (((((-6 * V(i, by)) - (20 * V(i, by+1))) + (36 * V(i, by+2))) - (12 * V(i, by+3))) + (2 * V(i, by+4))))),
    rule(97, 15, ((2 * (DDY(i, by+1) * HY(sy))) + (V(i, by) - V(i, by+2)))),
    rule(98, 15, ((24 * (DDY(i, by+1) * HY(sy))) + ((2 * V(i, by+3)) - (((2 * V(i, by-1)) - (16 * V(i, by))) + (16 * V(i, by+2)))))),
    rule(99, 15, ((24 * (DDY(i, j) * HY(sy))) + ((2 * V(i, j+2)) - (((2 * V(i, j-2)) - (16 * V(i, j-1))) + (16 * V(i, j+1)))))),
    rule(100, 15, ((24 * (DDY(i, ey-1) * HY(sy))) - (((((-2 * V(i, ey-4)) + (12 * V(i, ey-3))) - (36 * V(i, ey-2))) + (20 * V(i, ey-1))) + (6 * V(i, ey))))),
    rule(101, 15, ((24 * (DDY(i, ey) * HY(sy))) - (((((6 * V(i, ey-4)) - (32 * V(i, ey-3))) + (72 * V(i, ey-2))) - (96 * V(i, ey-1))) + (50 * V(i, ey))))),
    rule(102, 15, ((DDY(i, ey) * (HY(sy+1) + HY(sy))) + (V(i, ey-1) - V(i, ey+1)))),
    rule(103, 15, ((2 * (DDY(i, ey-1) * HY(sy))) + (V(i, ey-2) - V(i, ey)))),
    rule(104, 15, ((24 * (DDY(i, j) * HY(sy))) + ((2 * V(i, j+2)) - (((2 * V(i, j-2)) - (16 * V(i, j-1))) + (16 * V(i, j+1)))))),
    rule(105, 15, ((12 * (D2DY2(i, by+1) * sq(HY(sy)))) + (V(i, by+4) - ((((11 * V(i, by)) - (20 * V(i, by+1))) + (6 * V(i, by+2))) + (4 * V(i, by+3)))))),
    rule(106, 15, ((12 * (D2DY2(i, j) * sq(HY(sy)))) + (V(i, j+2) - ((((16 * V(i, j-1)) - V(i, j-2)) - (30 * V(i, j))) + (16 * V(i, j+1)))))),
    rule(107, 15, ((12 * (D2DY2(i, ey-1) * sq(HY(sy)))) - (((((4 * V(i, ey-3)) - V(i, ey-4)) + (6 * V(i, ey-2))) - (20 * V(i, ey-1))) + (11 * V(i, ey))))),
    rule(108, 15, ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    rule(109, 15, (IDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * V(i, fy)) + (646 * V(i, fy+1))) - (264 * V(i, fy+2))) + (106 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(110, 15, (IDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (346 * V(i, fy+1))) + (456 * V(i, fy+2))) - (74 * V(i, fy+3))) + (11 * V(i, fy+4))))))),
    rule(111, 15, (IDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * V(i, fy)) - (74 * V(i, fy+1))) + (456 * V(i, fy+2))) + (346 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(112, 15, (IDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (106 * V(i, fy+1))) - (264 * V(i, fy+2))) + (646 * V(i, fy+3))) + (251 * V(i, fy+4))))))),
    rule(113, 15, (IDXDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * IDX(i, fy)) + (646 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (106 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(114, 15, (IDXDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (346 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) - (74 * IDX(i, fy+3))) + (11 * IDX(i, fy+4))))))),
    rule(115, 15, (IDXDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * IDX(i, fy)) - (74 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) + (346 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(116, 15, (IDXDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (106 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (646 * IDX(i, fy+3))) + (251 * IDX(i, fy+4))))))));
// Rules 104 and 108 repeat rules 99 and 95.
constexpr auto kRulesCfd4Y = qz::rules::rule_views(kTableCfd4Y);
// Ubfd4X: residuals match distribution2d/rules/ubfd4_x.cpp term for term, rule by rule. The
// interior row 120 reaches three nodes back and one forward: V(i-3..i+1) = 0, 1, 2, 3, 4 with HX =
// 1 give 24 * DDX - (((12 - 72) + 60) + 24) = 24 * DDX - 24, so DDX(i) = 1.
constexpr auto kTableUbfd4X = qz::rules::make_table(
    rule(117, 16, ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    rule(118, 16, ((24 * (DDX(b+1, j) * HX(s))) - (((((-6 * V(b, j)) - (20 * V(b+1, j))) + (36 * V(b+2, j))) - (12 * V(b+3, j))) + (2 * V(b+4, j))))),
    rule(119, 16, ((24 * (DDX(b+2, j) * HX(s))) + ((2 * V(b+4, j)) - (((2 * V(b, j)) - (16 * V(b+1, j))) + (16 * V(b+3, j)))))),
    rule(120, 16, ((24 * (DDX(i, j) * HX(s))) - (((((-2 * V(i-3, j)) + (12 * V(i-2, j))) - (36 * V(i-1, j))) + (20 * V(i, j))) + (6 * V(i+1, j))))),
    rule(121, 16, ((24 * (DDX(e, j) * HX(s))) - (((((6 * V(e-4, j)) - (32 * V(e-3, j))) + (72 * V(e-2, j))) - (96 * V(e-1, j))) + (50 * V(e, j))))),
    rule(122, 16, ((12 * (D2DX2(b+1, j) * sq(HX(s)))) + (V(b+4, j) - ((((11 * V(b, j)) - (20 * V(b+1, j))) + (6 * V(b+2, j))) + (4 * V(b+3, j)))))),
    rule(123, 16, ((12 * (D2DX2(b+2, j) * sq(HX(s)))) + (V(b+4, j) - ((((16 * V(b+1, j)) - V(b, j)) - (30 * V(b+2, j))) + (16 * V(b+3, j)))))),
    rule(124, 16, ((12 * (D2DX2(i, j) * sq(HX(s)))) - (((((4 * V(i-2, j)) - V(i-3, j)) + (6 * V(i-1, j))) - (20 * V(i, j))) + (11 * V(i+1, j))))),
    rule(125, 16, ((24 * (DDX(b, j) * HX(s))) + ((6 * V(b+4, j)) - ((((-50 * V(b, j)) + (96 * V(b+1, j))) - (72 * V(b+2, j))) + (32 * V(b+3, j)))))),
    rule(126, 16, (IDX(f+1, j) - (0.001388888888888889 * (HX(s) * (((((251 * V(f, j)) + (646 * V(f+1, j))) - (264 * V(f+2, j))) + (106 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(127, 16, (IDX(f+2, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (346 * V(f+1, j))) + (456 * V(f+2, j))) - (74 * V(f+3, j))) + (11 * V(f+4, j))))))),
    rule(128, 16, (IDX(f+3, j) - (0.001388888888888889 * (HX(s) * (((((11 * V(f, j)) - (74 * V(f+1, j))) + (456 * V(f+2, j))) + (346 * V(f+3, j))) - (19 * V(f+4, j))))))),
    rule(129, 16, (IDX(f+4, j) - (0.001388888888888889 * (HX(s) * (((((-19 * V(f, j)) + (106 * V(f+1, j))) - (264 * V(f+2, j))) + (646 * V(f+3, j))) + (251 * V(f+4, j))))))));
// Rule 124 mirrors rule 122, giving the second difference at i from three nodes back and one
// forward.
constexpr auto kRulesUbfd4X = qz::rules::rule_views(kTableUbfd4X);
// Ubfd4Y: residuals match distribution2d/rules/ubfd4_y.cpp term for term, including the IDXDY rows
// 143 to 146.
constexpr auto kTableUbfd4Y = qz::rules::make_table(
    rule(130, 17, ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    rule(131, 17, ((24 * (DDY(i, by+1) * HY(sy))) - (((((-6 * V(i, by)) - (20 * V(i, by+1))) + (36 * V(i, by+2))) - (12 * V(i, by+3))) + (2 * V(i, by+4))))),
    rule(132, 17, ((24 * (DDY(i, by+2) * HY(sy))) + ((2 * V(i, by+4)) - (((2 * V(i, by)) - (16 * V(i, by+1))) + (16 * V(i, by+3)))))),
    rule(133, 17, ((24 * (DDY(i, j) * HY(sy))) - (((((-2 * V(i, j-3)) + (12 * V(i, j-2))) - (36 * V(i, j-1))) + (20 * V(i, j))) + (6 * V(i, j+1))))),
    rule(134, 17, ((24 * (DDY(i, ey) * HY(sy))) - (((((6 * V(i, ey-4)) - (32 * V(i, ey-3))) + (72 * V(i, ey-2))) - (96 * V(i, ey-1))) + (50 * V(i, ey))))),
    rule(135, 17, ((12 * (D2DY2(i, by+1) * sq(HY(sy)))) + (V(i, by+4) - ((((11 * V(i, by)) - (20 * V(i, by+1))) + (6 * V(i, by+2))) + (4 * V(i, by+3)))))),
    rule(136, 17, ((12 * (D2DY2(i, by+2) * sq(HY(sy)))) + (V(i, by+4) - ((((16 * V(i, by+1)) - V(i, by)) - (30 * V(i, by+2))) + (16 * V(i, by+3)))))),
    rule(137, 17, ((12 * (D2DY2(i, j) * sq(HY(sy)))) - (((((4 * V(i, j-2)) - V(i, j-3)) + (6 * V(i, j-1))) - (20 * V(i, j))) + (11 * V(i, j+1))))),
    rule(138, 17, ((24 * (DDY(i, by) * HY(sy))) + ((6 * V(i, by+4)) - ((((-50 * V(i, by)) + (96 * V(i, by+1))) - (72 * V(i, by+2))) + (32 * V(i, by+3)))))),
    rule(139, 17, (IDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * V(i, fy)) + (646 * V(i, fy+1))) - (264 * V(i, fy+2))) + (106 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(140, 17, (IDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (346 * V(i, fy+1))) + (456 * V(i, fy+2))) - (74 * V(i, fy+3))) + (11 * V(i, fy+4))))))),
    rule(141, 17, (IDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * V(i, fy)) - (74 * V(i, fy+1))) + (456 * V(i, fy+2))) + (346 * V(i, fy+3))) - (19 * V(i, fy+4))))))),
    rule(142, 17, (IDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * V(i, fy)) + (106 * V(i, fy+1))) - (264 * V(i, fy+2))) + (646 * V(i, fy+3))) + (251 * V(i, fy+4))))))),
    rule(143, 17, (IDXDY(i, fy+1) - (0.001388888888888889 * (HY(sy) * (((((251 * IDX(i, fy)) + (646 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (106 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(144, 17, (IDXDY(i, fy+2) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (346 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) - (74 * IDX(i, fy+3))) + (11 * IDX(i, fy+4))))))),
    rule(145, 17, (IDXDY(i, fy+3) - (0.001388888888888889 * (HY(sy) * (((((11 * IDX(i, fy)) - (74 * IDX(i, fy+1))) + (456 * IDX(i, fy+2))) + (346 * IDX(i, fy+3))) - (19 * IDX(i, fy+4))))))),
    rule(146, 17, (IDXDY(i, fy+4) - (0.001388888888888889 * (HY(sy) * (((((-19 * IDX(i, fy)) + (106 * IDX(i, fy+1))) - (264 * IDX(i, fy+2))) + (646 * IDX(i, fy+3))) + (251 * IDX(i, fy+4))))))));
constexpr auto kRulesUbfd4Y = qz::rules::rule_views(kTableUbfd4Y);
// Ocfe2X: an element holds three nodes f, f+1, f+2, and HX(s) is the factor for the whole element,
// so the first-derivative rows carry no factor 2. V = 0, 0.5, 1 with HX = 1 in rule 153 give DDX +
// (1 - (0 + 2)) = 0, so DDX(f) = 1. Constants are double literals (3.0, 4.0), so they reach the
// host as double terms.
constexpr auto kTableOcfe2X = qz::rules::make_table(
    rule(147, 18, ((DDX(b, j) * HX(s)) + (V(b+2, j) - ((-3.0 * V(b, j)) + (4.0 * V(b+1, j)))))),
    rule(148, 18, ((DDX(e, j) * HX(s)) - (((3.0 * V(e, j)) - (4.0 * V(e-1, j))) + V(e-2, j)))),
    rule(149, 18, ((DDX(f+1, j) * HX(s)) + (V(f, j) - V(f+2, j)))),
    rule(150, 18, ((DDX(f+2, j) * HX(s)) - ((V(f, j) - (4.0 * V(f+1, j))) + (3.0 * V(f+2, j))))),
    rule(151, 18, ((DDX(f, j) * HX(s)) + ((3.0 * V(f, j)) + (V(f+2, j) - (4.0 * V(f+1, j)))))),
    rule(152, 18, ((D2DX2(f+1, j) * sq(HX(s))) - (((4.0 * V(f, j)) - (8.0 * V(f+1, j))) + (4.0 * V(f+2, j))))),
    rule(153, 18, ((DDX(f, j) * HX(s)) + (V(f+2, j) - ((-3.0 * V(f, j)) + (4.0 * V(f+1, j)))))),
    rule(154, 18, ((DDX(f+2, j) * HX(s)) - (((3.0 * V(f+2, j)) - (4.0 * V(f+1, j))) + V(f, j)))),
    rule(155, 18, (IDX(f+1, j) - (HX(s) * (((0.20833 * V(f, j)) + (0.33333 * V(f+1, j))) - (0.04166 * V(f+2, j)))))),
    rule(156, 18, (IDX(f+2, j) - (HX(s) * (((-0.04166 * V(f, j)) + (0.33333 * V(f+1, j))) + (0.20833 * V(f+2, j)))))));
// Rules 151 and 153 are the same equation for DDX(f) in different term orders, as are 150 and 154
// for DDX(f+2). Rule 152 with V = 0, 0.25, 1 and HX = 1 gives D2DX2 = 0 - 2 + 4 = 2. The weights
// of rules 155 and 156 each sum to 0.5, so V = 1 gives HX / 2 for each of the two IDX values.
constexpr auto kRulesOcfe2X = qz::rules::rule_views(kTableOcfe2X);
// Ocfe2Y mirrors Ocfe2X along y, though the D2DY2 row 164 comes after the repeated derivative rows
// rather than between them. Rules 161 and 162 are one equation for DDY(fy), as are 160 and 163,
// and rules 167 and 168 apply the integral weights to IDX.
constexpr auto kTableOcfe2Y = qz::rules::make_table(
    rule(157, 19, ((DDY(i, by) * HY(sy)) + (V(i, by+2) - ((-3.0 * V(i, by)) + (4.0 * V(i, by+1)))))),
    rule(158, 19, ((DDY(i, ey) * HY(sy)) - (((3.0 * V(i, ey)) - (4.0 * V(i, ey-1))) + V(i, ey-2)))),
    rule(159, 19, ((DDY(i, fy+1) * HY(sy)) + (V(i, fy) - V(i, fy+2)))),
    rule(160, 19, ((DDY(i, fy+2) * HY(sy)) - ((V(i, fy) - (4.0 * V(i, fy+1))) + (3.0 * V(i, fy+2))))),
    rule(161, 19, ((DDY(i, fy) * HY(sy)) + ((3.0 * V(i, fy)) + (V(i, fy+2) - (4.0 * V(i, fy+1)))))),
    rule(162, 19, ((DDY(i, fy) * HY(sy)) + (V(i, fy+2) - ((-3.0 * V(i, fy)) + (4.0 * V(i, fy+1)))))),
    rule(163, 19, ((DDY(i, fy+2) * HY(sy)) - (((3.0 * V(i, fy+2)) - (4.0 * V(i, fy+1))) + V(i, fy)))),
    rule(164, 19, ((D2DY2(i, fy+1) * sq(HY(sy))) - (((4.0 * V(i, fy)) - (8.0 * V(i, fy+1))) + (4.0 * V(i, fy+2))))),
    rule(165, 19, (IDY(i, fy+1) - (HY(sy) * (((0.20833 * V(i, fy)) + (0.33333 * V(i, fy+1))) - (0.04166 * V(i, fy+2)))))),
    rule(166, 19, (IDY(i, fy+2) - (HY(sy) * (((-0.04166 * V(i, fy)) + (0.33333 * V(i, fy+1))) + (0.20833 * V(i, fy+2)))))),
    rule(167, 19, (IDXDY(i, fy+1) - (HY(sy) * (((0.20833 * IDX(i, fy)) + (0.33333 * IDX(i, fy+1))) - (0.04166 * IDX(i, fy+2)))))),
    rule(168, 19, (IDXDY(i, fy+2) - (HY(sy) * (((-0.04166 * IDX(i, fy)) + (0.33333 * IDX(i, fy+1))) + (0.20833 * IDX(i, fy+2)))))));
constexpr auto kRulesOcfe2Y = qz::rules::rule_views(kTableOcfe2Y);
// Ocfe3X: four nodes f..f+3 per element. The weights of each first- and second-derivative row sum
// to zero, so a constant V gives zero derivatives; for rule 169, -7 + 8.19615 - 2.19615 + 1 = 0.
// The integral rows 179 to 181 sum to 0.21133, 0.57734 and 0.21133, together 1.00000, so V = 1
// integrates to HX(s) over the element.
constexpr auto kTableOcfe3X = qz::rules::make_table(
    rule(169, 20, ((DDX(b, j) * HX(s)) - ((((-7.0 * V(b, j)) + (8.19615 * V(b+1, j))) - (2.19615 * V(b+2, j))) + V(b+3, j)))),
    rule(170, 20, ((DDX(e, j) * HX(s)) + (V(e-3, j) - (((7.0 * V(e, j)) - (8.19615 * V(e-1, j))) + (2.19615 * V(e-2, j)))))),
    rule(171, 20, ((DDX(f+1, j) * HX(s)) + ((0.73205 * V(f+3, j)) - (((-2.73205 * V(f, j)) + (1.73205 * V(f+1, j))) + (1.73205 * V(f+2, j)))))),
    rule(172, 20, ((DDX(f+2, j) * HX(s)) - ((((0.73205 * V(f, j)) - (1.73205 * V(f+1, j))) - (1.73205 * V(f+2, j))) + (2.73205 * V(f+3, j))))),
    rule(173, 20, ((DDX(f+3, j) * HX(s)) - ((((2.19615 * V(f+1, j)) - V(f, j)) - (8.19615 * V(f+2, j))) + (7.0 * V(f+3, j))))),
    rule(174, 20, ((DDX(f, j) * HX(s)) + ((7.0 * V(f, j)) - ((V(f+3, j) - (2.19615 * V(f+2, j))) + (8.19615 * V(f+1, j)))))),
    rule(175, 20, ((DDX(f, j) * HX(s)) - ((((-7.0 * V(f, j)) + (8.19615 * V(f+1, j))) - (2.19615 * V(f+2, j))) + V(f+3, j)))),
    rule(176, 20, ((DDX(f+3, j) * HX(s)) + (V(f, j) - (((7.0 * V(f+3, j)) - (8.19615 * V(f+2, j))) + (2.19615 * V(f+1, j)))))),
    rule(177, 20, ((D2DX2(f+1, j) * sq(HX(s))) + ((4.3923 * V(f+3, j)) - (((16.3923 * V(f, j)) - (24.0 * V(f+1, j))) + (12.0 * V(f+2, j)))))),
    rule(178, 20, ((D2DX2(f+2, j) * sq(HX(s))) - ((((-4.3923 * V(f, j)) + (12.0 * V(f+1, j))) - (24.0 * V(f+2, j))) + (16.3923 * V(f+3, j))))),
    rule(179, 20, (IDX(f+1, j) - (HX(s) * ((((0.08978 * V(f, j)) + (0.12972 * V(f+1, j))) - (0.01462 * V(f+2, j))) + (0.00645 * V(f+3, j)))))),
    rule(180, 20, (IDX(f+2, j) - (HX(s) * ((((-0.09623 * V(f, j)) + (0.3849 * V(f+1, j))) + (0.3849 * V(f+2, j))) - (0.09623 * V(f+3, j)))))),
    rule(181, 20, (IDX(f+3, j) - (HX(s) * ((((0.00645 * V(f, j)) - (0.01462 * V(f+1, j))) + (0.12972 * V(f+2, j))) + (0.08978 * V(f+3, j)))))));
// Rules 174 and 175 are one equation for DDX(f), and 173 and 176 one for DDX(f+3), each written in
// two term orders.
constexpr auto kRulesOcfe3X = qz::rules::rule_views(kTableOcfe3X);
// Ocfe3Y mirrors Ocfe3X along y and adds IDXDY rows 195 to 197 with the same weights on IDX. Rules
// 187 and 190 give DDY(fy) in two term orders, as rules 186 and 191 give DDY(fy+3).
constexpr auto kTableOcfe3Y = qz::rules::make_table(
    rule(182, 21, ((DDY(i, by) * HY(sy)) - ((((-7.0 * V(i, by)) + (8.19615 * V(i, by+1))) - (2.19615 * V(i, by+2))) + V(i, by+3)))),
    rule(183, 21, ((DDY(i, ey) * HY(sy)) + (V(i, ey-3) - (((7.0 * V(i, ey)) - (8.19615 * V(i, ey-1))) + (2.19615 * V(i, ey-2)))))),
    rule(184, 21, ((DDY(i, fy+1) * HY(sy)) + ((0.73205 * V(i, fy+3)) - (((-2.73205 * V(i, fy)) + (1.73205 * V(i, fy+1))) + (1.73205 * V(i, fy+2)))))),
    rule(185, 21, ((DDY(i, fy+2) * HY(sy)) - ((((0.73205 * V(i, fy)) - (1.73205 * V(i, fy+1))) - (1.73205 * V(i, fy+2))) + (2.73205 * V(i, fy+3))))),
    rule(186, 21, ((DDY(i, fy+3) * HY(sy)) - ((((2.19615 * V(i, fy+1)) - V(i, fy)) - (8.19615 * V(i, fy+2))) + (7.0 * V(i, fy+3))))),
    rule(187, 21, ((DDY(i, fy) * HY(sy)) + ((7.0 * V(i, fy)) - ((V(i, fy+3) - (2.19615 * V(i, fy+2))) + (8.19615 * V(i, fy+1)))))),
    rule(188, 21, ((D2DY2(i, fy+1) * sq(HY(sy))) + ((4.3923 * V(i, fy+3)) - (((16.3923 * V(i, fy)) - (24.0 * V(i, fy+1))) + (12.0 * V(i, fy+2)))))),
    rule(189, 21, ((D2DY2(i, fy+2) * sq(HY(sy))) - ((((-4.3923 * V(i, fy)) + (12.0 * V(i, fy+1))) - (24.0 * V(i, fy+2))) + (16.3923 * V(i, fy+3))))),
    rule(190, 21, ((DDY(i, fy) * HY(sy)) - ((((-7.0 * V(i, fy)) + (8.19615 * V(i, fy+1))) - (2.19615 * V(i, fy+2))) + V(i, fy+3)))),
    rule(191, 21, ((DDY(i, fy+3) * HY(sy)) + (V(i, fy) - (((7.0 * V(i, fy+3)) - (8.19615 * V(i, fy+2))) + (2.19615 * V(i, fy+1)))))),
    rule(192, 21, (IDY(i, fy+1) - (HY(sy) * ((((0.08978 * V(i, fy)) + (0.12972 * V(i, fy+1))) - (0.01462 * V(i, fy+2))) + (0.00645 * V(i, fy+3)))))),
    rule(193, 21, (IDY(i, fy+2) - (HY(sy) * ((((-0.09623 * V(i, fy)) + (0.3849 * V(i, fy+1))) + (0.3849 * V(i, fy+2))) - (0.09623 * V(i, fy+3)))))),
    rule(194, 21, (IDY(i, fy+3) - (HY(sy) * ((((0.00645 * V(i, fy)) - (0.01462 * V(i, fy+1))) + (0.12972 * V(i, fy+2))) + (0.08978 * V(i, fy+3)))))),
    rule(195, 21, (IDXDY(i, fy+1) - (HY(sy) * ((((0.08978 * IDX(i, fy)) + (0.12972 * IDX(i, fy+1))) - (0.01462 * IDX(i, fy+2))) + (0.00645 * IDX(i, fy+3)))))),
    rule(196, 21, (IDXDY(i, fy+2) - (HY(sy) * ((((-0.09623 * IDX(i, fy)) + (0.3849 * IDX(i, fy+1))) + (0.3849 * IDX(i, fy+2))) - (0.09623 * IDX(i, fy+3)))))),
    rule(197, 21, (IDXDY(i, fy+3) - (HY(sy) * ((((0.00645 * IDX(i, fy)) - (0.01462 * IDX(i, fy+1))) + (0.12972 * IDX(i, fy+2))) + (0.08978 * IDX(i, fy+3)))))));
constexpr auto kRulesOcfe3Y = qz::rules::rule_views(kTableOcfe3Y);
// Ocfe4X: five nodes f..f+4 per element. The integral rows 210 to 213 sum to 0.1127, 0.3873,
// 0.3873 and 0.1127, together 1.0000, so V = 1 gives HX(s) over the element. The second-derivative
// row 208 sums to -6 + 16.66667 - 21.33334 + 16.66667 - 6 = 0, so a constant V gives zero
// curvature.
constexpr auto kTableOcfe4X = qz::rules::make_table(
    rule(198, 22, ((DDX(b, j) * HX(s)) + (V(b+4, j) - ((((-13.0 * V(b, j)) + (14.78831 * V(b+1, j))) - (2.66667 * V(b+2, j))) + (1.87836 * V(b+3, j)))))),
    rule(199, 22, ((DDX(e, j) * HX(s)) - ((((V(e-4, j) - (1.87836 * V(e-3, j))) + (2.66667 * V(e-2, j))) - (14.78831 * V(e-1, j))) + (13.0 * V(e, j))))),
    rule(200, 22, ((DDX(f+1, j) * HX(s)) - (((((-5.32379 * V(f, j)) + (3.87298 * V(f+1, j))) + (2.06559 * V(f+2, j))) - (1.29099 * V(f+3, j))) + (0.67621 * V(f+4, j))))),
    rule(201, 22, ((DDX(f+2, j) * HX(s)) + ((1.5 * V(f+4, j)) - (((1.5 * V(f, j)) - (3.22749 * V(f+1, j))) + (3.22749 * V(f+3, j)))))),
    rule(202, 22, ((DDX(f+3, j) * HX(s)) - (((((-0.67621 * V(f, j)) + (1.29099 * V(f+1, j))) - (2.06559 * V(f+2, j))) - (3.87298 * V(f+3, j))) + (5.32379 * V(f+4, j))))),
    rule(203, 22, ((DDX(f+4, j) * HX(s)) - ((((V(f, j) - (1.87836 * V(f+1, j))) + (2.66667 * V(f+2, j))) - (14.78831 * V(f+3, j))) + (13.0 * V(f+4, j))))),
    rule(204, 22, ((DDX(f, j) * HX(s)) + ((13.0 * V(f, j)) - ((((1.87836 * V(f+3, j)) - V(f+4, j)) - (2.66667 * V(f+2, j))) + (14.78831 * V(f+1, j)))))),
    rule(205, 22, ((DDX(f, j) * HX(s)) + (V(f+4, j) - ((((-13.0 * V(f, j)) + (14.78831 * V(f+1, j))) - (2.66667 * V(f+2, j))) + (1.87836 * V(f+3, j)))))),
    rule(206, 22, ((DDX(f+4, j) * HX(s)) - (((((13.0 * V(f+4, j)) - (14.78831 * V(f+3, j))) + (2.66667 * V(f+2, j))) - (1.87836 * V(f+1, j))) + V(f, j)))),
    rule(207, 22, ((D2DX2(f+1, j) * sq(HX(s))) - (((((53.2379 * V(f, j)) - (73.33333 * V(f+1, j))) + (26.66666 * V(f+2, j))) - (13.33333 * V(f+3, j))) + (6.7621 * V(f+4, j))))),
    rule(208, 22, ((D2DX2(f+2, j) * sq(HX(s))) + ((6.0 * V(f+4, j)) - ((((-6.0 * V(f, j)) + (16.66667 * V(f+1, j))) - (21.33334 * V(f+2, j))) + (16.66667 * V(f+3, j)))))),
    rule(209, 22, ((D2DX2(f+3, j) * sq(HX(s))) - (((((6.7621 * V(f, j)) - (13.33333 * V(f+1, j))) + (26.66666 * V(f+2, j))) - (73.33333 * V(f+3, j))) + (53.2379 * V(f+4, j))))),
    rule(210, 22, (IDX(f+1, j) - (HX(s) * (((((0.04824 * V(f, j)) + (0.06788 * V(f+1, j))) - (0.00499 * V(f+2, j))) + (0.00333 * V(f+3, j))) - (0.00176 * V(f+4, j)))))),
    rule(211, 22, (IDX(f+2, j) - (HX(s) * (((((-0.07949 * V(f, j)) + (0.27272 * V(f+1, j))) + (0.22722 * V(f+2, j))) - (0.06616 * V(f+3, j))) + (0.03301 * V(f+4, j)))))),
    rule(212, 22, (IDX(f+3, j) - (HX(s) * (((((0.03301 * V(f, j)) - (0.06616 * V(f+1, j))) + (0.22722 * V(f+2, j))) + (0.27272 * V(f+3, j))) - (0.07949 * V(f+4, j)))))),
    rule(213, 22, (IDX(f+4, j) - (HX(s) * (((((-0.00176 * V(f, j)) + (0.00333 * V(f+1, j))) - (0.00499 * V(f+2, j))) + (0.06788 * V(f+3, j))) + (0.04824 * V(f+4, j)))))));
// Rules 204 and 205 are one equation for DDX(f), and 203 and 206 one for DDX(f+4), each in two
// term orders; rules 198 and 199 are the section-end rows at b and e.
constexpr auto kRulesOcfe4X = qz::rules::rule_views(kTableOcfe4X);
// Ocfe4Y is the y mirror of Ocfe4X and adds IDXDY rows 230 to 233 on IDX. Rules 220 and 224 give
// DDY(fy), and rules 219 and 225 give DDY(fy+4), each in two term orders.
constexpr auto kTableOcfe4Y = qz::rules::make_table(
    rule(214, 23, ((DDY(i, by) * HY(sy)) + (V(i, by+4) - ((((-13.0 * V(i, by)) + (14.78831 * V(i, by+1))) - (2.66667 * V(i, by+2))) + (1.87836 * V(i, by+3)))))),
    rule(215, 23, ((DDY(i, ey) * HY(sy)) - ((((V(i, ey-4) - (1.87836 * V(i, ey-3))) + (2.66667 * V(i, ey-2))) - (14.78831 * V(i, ey-1))) + (13.0 * V(i, ey))))),
    rule(216, 23, ((DDY(i, fy+1) * HY(sy)) - (((((-5.32379 * V(i, fy)) + (3.87298 * V(i, fy+1))) + (2.06559 * V(i, fy+2))) - (1.29099 * V(i, fy+3))) + (0.67621 * V(i, fy+4))))),
    rule(217, 23, ((DDY(i, fy+2) * HY(sy)) + ((1.5 * V(i, fy+4)) - (((1.5 * V(i, fy)) - (3.22749 * V(i, fy+1))) + (3.22749 * V(i, fy+3)))))),
    rule(218, 23, ((DDY(i, fy+3) * HY(sy)) - (((((-0.67621 * V(i, fy)) + (1.29099 * V(i, fy+1))) - (2.06559 * V(i, fy+2))) - (3.87298 * V(i, fy+3))) + (5.32379 * V(i, fy+4))))),
    rule(219, 23, ((DDY(i, fy+4) * HY(sy)) - ((((V(i, fy) - (1.87836 * V(i, fy+1))) + (2.66667 * V(i, fy+2))) - (14.78831 * V(i, fy+3))) + (13.0 * V(i, fy+4))))),
    rule(220, 23, ((DDY(i, fy) * HY(sy)) + ((13.0 * V(i, fy)) - ((((1.87836 * V(i, fy+3)) - V(i, fy+4)) - (2.66667 * V(i, fy+2))) + (14.78831 * V(i, fy+1)))))),
    rule(221, 23, ((D2DY2(i, fy+1) * sq(HY(sy))) - (((((53.2379 * V(i, fy)) - (73.33333 * V(i, fy+1))) + (26.66666 * V(i, fy+2))) - (13.33333 * V(i, fy+3))) + (6.7621 * V(i, fy+4))))),
    rule(222, 23, ((D2DY2(i, fy+2) * sq(HY(sy))) + ((6.0 * V(i, fy+4)) - ((((-6.0 * V(i, fy)) + (16.66667 * V(i, fy+1))) - (21.33334 * V(i, fy+2))) + (16.66667 * V(i, fy+3)))))),
    rule(223, 23, ((D2DY2(i, fy+3) * sq(HY(sy))) - (((((6.7621 * V(i, fy)) - (13.33333 * V(i, fy+1))) + (26.66666 * V(i, fy+2))) - (73.33333 * V(i, fy+3))) + (53.2379 * V(i, fy+4))))),
    rule(224, 23, ((DDY(i, fy) * HY(sy)) + (V(i, fy+4) - ((((-13.0 * V(i, fy)) + (14.78831 * V(i, fy+1))) - (2.66667 * V(i, fy+2))) + (1.87836 * V(i, fy+3)))))),
    rule(225, 23, ((DDY(i, fy+4) * HY(sy)) - (((((13.0 * V(i, fy+4)) - (14.78831 * V(i, fy+3))) + (2.66667 * V(i, fy+2))) - (1.87836 * V(i, fy+1))) + V(i, fy)))),
    rule(226, 23, (IDY(i, fy+1) - (HY(sy) * (((((0.04824 * V(i, fy)) + (0.06788 * V(i, fy+1))) - (0.00499 * V(i, fy+2))) + (0.00333 * V(i, fy+3))) - (0.00176 * V(i, fy+4)))))),
    rule(227, 23, (IDY(i, fy+2) - (HY(sy) * (((((-0.07949 * V(i, fy)) + (0.27272 * V(i, fy+1))) + (0.22722 * V(i, fy+2))) - (0.06616 * V(i, fy+3))) + (0.03301 * V(i, fy+4)))))),
    rule(228, 23, (IDY(i, fy+3) - (HY(sy) * (((((0.03301 * V(i, fy)) - (0.06616 * V(i, fy+1))) + (0.22722 * V(i, fy+2))) + (0.27272 * V(i, fy+3))) - (0.07949 * V(i, fy+4)))))),
    rule(229, 23, (IDY(i, fy+4) - (HY(sy) * (((((-0.00176 * V(i, fy)) + (0.00333 * V(i, fy+1))) - (0.00499 * V(i, fy+2))) + (0.06788 * V(i, fy+3))) + (0.04824 * V(i, fy+4)))))),
    rule(230, 23, (IDXDY(i, fy+1) - (HY(sy) * (((((0.04824 * IDX(i, fy)) + (0.06788 * IDX(i, fy+1))) - (0.00499 * IDX(i, fy+2))) + (0.00333 * IDX(i, fy+3))) - (0.00176 * IDX(i, fy+4)))))),
    rule(231, 23, (IDXDY(i, fy+2) - (HY(sy) * (((((-0.07949 * IDX(i, fy)) + (0.27272 * IDX(i, fy+1))) + (0.22722 * IDX(i, fy+2))) - (0.06616 * IDX(i, fy+3))) + (0.03301 * IDX(i, fy+4)))))),
    rule(232, 23, (IDXDY(i, fy+3) - (HY(sy) * (((((0.03301 * IDX(i, fy)) - (0.06616 * IDX(i, fy+1))) + (0.22722 * IDX(i, fy+2))) + (0.27272 * IDX(i, fy+3))) - (0.07949 * IDX(i, fy+4)))))),
    rule(233, 23, (IDXDY(i, fy+4) - (HY(sy) * (((((-0.00176 * IDX(i, fy)) + (0.00333 * IDX(i, fy+1))) - (0.00499 * IDX(i, fy+2))) + (0.06788 * IDX(i, fy+3))) + (0.04824 * IDX(i, fy+4)))))));
constexpr auto kRulesOcfe4Y = qz::rules::rule_views(kTableOcfe4Y);
}  // namespace
// Blocks are constant-initialized, so other translation units can read them during their own
// static initialization. kStart2D holds only rules 1 to 4 and takes no part in method_tables().
constinit const qz::rules::Block kStart2D{kRulesStart2D};
// Method blocks follow the order of their declarations in rules_2d.h, X before Y for each method,
// matching the pairs that method_tables() returns.
constinit const qz::rules::Block kBfd1X{kRulesBfd1X};
constinit const qz::rules::Block kBfd1Y{kRulesBfd1Y};
constinit const qz::rules::Block kBfd2X{kRulesBfd2X};
constinit const qz::rules::Block kBfd2Y{kRulesBfd2Y};
constinit const qz::rules::Block kFfd1X{kRulesFfd1X};
constinit const qz::rules::Block kFfd1Y{kRulesFfd1Y};
constinit const qz::rules::Block kFfd2X{kRulesFfd2X};
constinit const qz::rules::Block kFfd2Y{kRulesFfd2Y};
constinit const qz::rules::Block kCfd2X{kRulesCfd2X};
constinit const qz::rules::Block kCfd2Y{kRulesCfd2Y};
constinit const qz::rules::Block kCfd4X{kRulesCfd4X};
constinit const qz::rules::Block kCfd4Y{kRulesCfd4Y};
constinit const qz::rules::Block kUbfd4X{kRulesUbfd4X};
constinit const qz::rules::Block kUbfd4Y{kRulesUbfd4Y};
constinit const qz::rules::Block kOcfe2X{kRulesOcfe2X};
constinit const qz::rules::Block kOcfe2Y{kRulesOcfe2Y};
constinit const qz::rules::Block kOcfe3X{kRulesOcfe3X};
constinit const qz::rules::Block kOcfe3Y{kRulesOcfe3Y};
constinit const qz::rules::Block kOcfe4X{kRulesOcfe4X};
constinit const qz::rules::Block kOcfe4Y{kRulesOcfe4Y};
// Declaring the array extern first gives it external linkage; without that, a const object at
// namespace scope would be internal to this file.
extern const int kStandinSource[234];
// Indexed by rule number: one entry for each number from 0 to kRuleCount2D (233).
const int kStandinSource[234] = {0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 7, 8, 9, 10, 11, 12, 13, 12, 13, 14, 15, 16, 17, 18, 14, 15, 16, 17, 18, 18, 19, 20, 21, 22, 23, 24, 25, 19, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 26, 27, 28, 29, 30, 31, 32, 33, 32, 33, 34, 35, 36, 37, 38, 40, 39, 41, 42, 43, 44, 45, 46, 34, 47, 48, 49, 50, 34, 35, 36, 37, 38, 40, 39, 41, 42, 43, 44, 45, 46, 34, 47, 48, 49, 50, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 69, 70, 72, 73, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 74, 75, 76, 77, 78, 79, 82, 83, 80, 81, 84, 85, 86, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 87, 88, 89, 90, 91, 92, 93, 96, 97, 98, 94, 95, 99, 100, 101, 102, 99, 100, 101, 102};
// number must be a rule number from 0 to 233; it indexes the array directly.
int StandinSource1D(int number) { return kStandinSource[number]; }
}  // namespace qz::d2
