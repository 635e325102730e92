// The equation rules of the one-dimensional distribution.
//
// Rule n is the host equation "QZ_Eqn<n>" in group base + group offset. Each
// residual is written exactly as it reaches the host: term order, grouping,
// the kind of every constant (int literal: integer term, double literal: double
// term) and the terms left out where a coefficient is zero (rules 66 and 90).
// The walk that decides where each rule applies is in walk_1d.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/residual_rule.h"

namespace qz::d1 {

// Array ids of the terms. ELEMENTLENGTH is the section parameter, indexed by
// a section symbol.
enum class Array1D : std::uint8_t { VALUE, DDX, D2DX2, IDX, ELEMENTLENGTH };

inline constexpr int kRuleCount = 102;

namespace detail {

using namespace qz::rules::dsl;

inline constexpr ArrayHandle VALUE{Array1D::VALUE};
inline constexpr ArrayHandle DDX{Array1D::DDX};
inline constexpr ArrayHandle D2DX2{Array1D::D2DX2};
inline constexpr ArrayHandle IDX{Array1D::IDX};
inline constexpr ArrayHandle ELEMENTLENGTH{Array1D::ELEMENTLENGTH};

// clang-format off
inline constexpr auto kTable = qz::rules::make_table(
    // Start equation of the integral (group offset 1)
    rule(1, 1, one(IDX(0))),
    // BFD1 (group offset 2)
    rule(2, 2, ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b) - VALUE(b+1)))),
    rule(3, 2, ((DDX(i) * ELEMENTLENGTH(s)) + (VALUE(i-1) - VALUE(i)))),
    rule(4, 2, ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(5, 2, ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b) - VALUE(b+1)))),
    rule(6, 2, (IDX(i+1) - (ELEMENTLENGTH(s) * ((0.5 * VALUE(i)) + (0.5 * VALUE(i+1)))))),
    // BFD2 (group offset 3)
    rule(7, 3, ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(8, 3, ((2 * (DDX(b+1) * ELEMENTLENGTH(s))) + (VALUE(b) - VALUE(b+2)))),
    rule(9, 3, ((2 * (DDX(i) * ELEMENTLENGTH(s))) - ((VALUE(i-2) - (4 * VALUE(i-1))) + (3 * VALUE(i))))),
    rule(10, 3, ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(11, 3, ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(12, 3, ((IDX(f+1) / (0.08333333333333333 * ELEMENTLENGTH(s))) + (VALUE(f+2) - ((5 * VALUE(f)) + (8 * VALUE(f+1)))))),
    rule(13, 3, ((IDX(f+2) / (0.08333333333333333 * ELEMENTLENGTH(s))) - (((8 * VALUE(f+1)) - VALUE(f)) + (5 * VALUE(f+2))))),
    // FFD1 (group offset 4)
    rule(14, 4, ((DDX(i) * ELEMENTLENGTH(s)) + (VALUE(i) - VALUE(i+1)))),
    rule(15, 4, ((DDX(e) * ELEMENTLENGTH(s)) + (VALUE(e-1) - VALUE(e)))),
    rule(16, 4, ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(17, 4, ((DDX(e) * ELEMENTLENGTH(s)) + (VALUE(e-1) - VALUE(e)))),
    rule(18, 4, (IDX(i+1) - (ELEMENTLENGTH(s) * ((0.5 * VALUE(i)) + (0.5 * VALUE(i+1)))))),
    // FFD2 (group offset 5)
    rule(19, 5, ((2 * (DDX(i) * ELEMENTLENGTH(s))) + (VALUE(i+2) - ((-3 * VALUE(i)) + (4 * VALUE(i+1)))))),
    rule(20, 5, ((2 * (DDX(e-1) * ELEMENTLENGTH(s))) + (VALUE(e-2) - VALUE(e)))),
    rule(21, 5, ((2 * (DDX(e) * ELEMENTLENGTH(s))) - ((VALUE(e-2) - (4 * VALUE(e-1))) + (3 * VALUE(e))))),
    rule(22, 5, ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(23, 5, ((2 * (DDX(e) * ELEMENTLENGTH(s))) - ((VALUE(e-2) - (4 * VALUE(e-1))) + (3 * VALUE(e))))),
    rule(24, 5, ((IDX(f+1) / (0.08333333333333333 * ELEMENTLENGTH(s))) + (VALUE(f+2) - ((5 * VALUE(f)) + (8 * VALUE(f+1)))))),
    rule(25, 5, ((IDX(f+2) / (0.08333333333333333 * ELEMENTLENGTH(s))) - (((8 * VALUE(f+1)) - VALUE(f)) + (5 * VALUE(f+2))))),
    // CFD2 (group offset 6)
    rule(26, 6, ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(27, 6, ((2 * (DDX(i) * ELEMENTLENGTH(s))) + (VALUE(i-1) - VALUE(i+1)))),
    rule(28, 6, ((2 * (DDX(e) * ELEMENTLENGTH(s))) - ((VALUE(e-2) - (4 * VALUE(e-1))) + (3 * VALUE(e))))),
    rule(29, 6, ((DDX(e) * (ELEMENTLENGTH(s+1) + ELEMENTLENGTH(s))) + (VALUE(e-1) - VALUE(e+1)))),
    rule(30, 6, ((D2DX2(i) * sq(ELEMENTLENGTH(s))) - ((VALUE(i-1) - (2 * VALUE(i))) + VALUE(i+1)))),
    rule(31, 6, ((2 * (DDX(b) * ELEMENTLENGTH(s))) + (VALUE(b+2) - ((-3 * VALUE(b)) + (4 * VALUE(b+1)))))),
    rule(32, 6, ((IDX(f+1) / (0.08333333333333333 * ELEMENTLENGTH(s))) + (VALUE(f+2) - ((5 * VALUE(f)) + (8 * VALUE(f+1)))))),
    rule(33, 6, ((IDX(f+2) / (0.08333333333333333 * ELEMENTLENGTH(s))) - (((8 * VALUE(f+1)) - VALUE(f)) + (5 * VALUE(f+2))))),
    // CFD4 (group offset 7)
    rule(34, 7, ((24 * (DDX(b) * ELEMENTLENGTH(s))) + ((6 * VALUE(b+4)) - ((((-50 * VALUE(b)) + (96 * VALUE(b+1))) - (72 * VALUE(b+2))) + (32 * VALUE(b+3)))))),
    rule(35, 7, ((24 * (DDX(b+1) * ELEMENTLENGTH(s))) - (((((-6 * VALUE(b)) - (20 * VALUE(b+1))) + (36 * VALUE(b+2))) - (12 * VALUE(b+3))) + (2 * VALUE(b+4))))),
    rule(36, 7, ((2 * (DDX(b+1) * ELEMENTLENGTH(s))) + (VALUE(b) - VALUE(b+2)))),
    rule(37, 7, ((24 * (DDX(b+1) * ELEMENTLENGTH(s))) + ((2 * VALUE(b+3)) - (((2 * VALUE(b-1)) - (16 * VALUE(b))) + (16 * VALUE(b+2)))))),
    rule(38, 7, ((24 * (DDX(i) * ELEMENTLENGTH(s))) + ((2 * VALUE(i+2)) - (((2 * VALUE(i-2)) - (16 * VALUE(i-1))) + (16 * VALUE(i+1)))))),
    rule(39, 7, ((24 * (DDX(e) * ELEMENTLENGTH(s))) - (((((6 * VALUE(e-4)) - (32 * VALUE(e-3))) + (72 * VALUE(e-2))) - (96 * VALUE(e-1))) + (50 * VALUE(e))))),
    rule(40, 7, ((24 * (DDX(e-1) * ELEMENTLENGTH(s))) - (((((-2 * VALUE(e-4)) + (12 * VALUE(e-3))) - (36 * VALUE(e-2))) + (20 * VALUE(e-1))) + (6 * VALUE(e))))),
    rule(41, 7, ((DDX(e) * (ELEMENTLENGTH(s+1) + ELEMENTLENGTH(s))) + (VALUE(e-1) - VALUE(e+1)))),
    rule(42, 7, ((2 * (DDX(e-1) * ELEMENTLENGTH(s))) + (VALUE(e-2) - VALUE(e)))),
    rule(43, 7, ((24 * (DDX(i) * ELEMENTLENGTH(s))) + ((2 * VALUE(i+2)) - (((2 * VALUE(i-2)) - (16 * VALUE(i-1))) + (16 * VALUE(i+1)))))),
    rule(44, 7, ((12 * (D2DX2(b+1) * sq(ELEMENTLENGTH(s)))) + (VALUE(b+4) - ((((11 * VALUE(b)) - (20 * VALUE(b+1))) + (6 * VALUE(b+2))) + (4 * VALUE(b+3)))))),
    rule(45, 7, ((12 * (D2DX2(i) * sq(ELEMENTLENGTH(s)))) + (VALUE(i+2) - ((((16 * VALUE(i-1)) - VALUE(i-2)) - (30 * VALUE(i))) + (16 * VALUE(i+1)))))),
    rule(46, 7, ((12 * (D2DX2(e-1) * sq(ELEMENTLENGTH(s)))) - (((((4 * VALUE(e-3)) - VALUE(e-4)) + (6 * VALUE(e-2))) - (20 * VALUE(e-1))) + (11 * VALUE(e))))),
    rule(47, 7, (IDX(f+1) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((251 * VALUE(f)) + (646 * VALUE(f+1))) - (264 * VALUE(f+2))) + (106 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(48, 7, (IDX(f+2) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (346 * VALUE(f+1))) + (456 * VALUE(f+2))) - (74 * VALUE(f+3))) + (11 * VALUE(f+4))))))),
    rule(49, 7, (IDX(f+3) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((11 * VALUE(f)) - (74 * VALUE(f+1))) + (456 * VALUE(f+2))) + (346 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(50, 7, (IDX(f+4) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (106 * VALUE(f+1))) - (264 * VALUE(f+2))) + (646 * VALUE(f+3))) + (251 * VALUE(f+4))))))),
    // UBFD4 (group offset 8)
    rule(51, 8, ((24 * (DDX(b) * ELEMENTLENGTH(s))) + ((6 * VALUE(b+4)) - ((((-50 * VALUE(b)) + (96 * VALUE(b+1))) - (72 * VALUE(b+2))) + (32 * VALUE(b+3)))))),
    rule(52, 8, ((24 * (DDX(b+1) * ELEMENTLENGTH(s))) - (((((-6 * VALUE(b)) - (20 * VALUE(b+1))) + (36 * VALUE(b+2))) - (12 * VALUE(b+3))) + (2 * VALUE(b+4))))),
    rule(53, 8, ((24 * (DDX(b+2) * ELEMENTLENGTH(s))) + ((2 * VALUE(b+4)) - (((2 * VALUE(b)) - (16 * VALUE(b+1))) + (16 * VALUE(b+3)))))),
    rule(54, 8, ((24 * (DDX(i) * ELEMENTLENGTH(s))) - (((((-2 * VALUE(i-3)) + (12 * VALUE(i-2))) - (36 * VALUE(i-1))) + (20 * VALUE(i))) + (6 * VALUE(i+1))))),
    rule(55, 8, ((24 * (DDX(e) * ELEMENTLENGTH(s))) - (((((6 * VALUE(e-4)) - (32 * VALUE(e-3))) + (72 * VALUE(e-2))) - (96 * VALUE(e-1))) + (50 * VALUE(e))))),
    rule(56, 8, ((12 * (D2DX2(b+1) * sq(ELEMENTLENGTH(s)))) + (VALUE(b+4) - ((((11 * VALUE(b)) - (20 * VALUE(b+1))) + (6 * VALUE(b+2))) + (4 * VALUE(b+3)))))),
    rule(57, 8, ((12 * (D2DX2(b+2) * sq(ELEMENTLENGTH(s)))) + (VALUE(b+4) - ((((16 * VALUE(b+1)) - VALUE(b)) - (30 * VALUE(b+2))) + (16 * VALUE(b+3)))))),
    rule(58, 8, ((12 * (D2DX2(i) * sq(ELEMENTLENGTH(s)))) - (((((4 * VALUE(i-2)) - VALUE(i-3)) + (6 * VALUE(i-1))) - (20 * VALUE(i))) + (11 * VALUE(i+1))))),
    rule(59, 8, ((24 * (DDX(b) * ELEMENTLENGTH(s))) + ((6 * VALUE(b+4)) - ((((-50 * VALUE(b)) + (96 * VALUE(b+1))) - (72 * VALUE(b+2))) + (32 * VALUE(b+3)))))),
    rule(60, 8, (IDX(f+1) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((251 * VALUE(f)) + (646 * VALUE(f+1))) - (264 * VALUE(f+2))) + (106 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(61, 8, (IDX(f+2) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (346 * VALUE(f+1))) + (456 * VALUE(f+2))) - (74 * VALUE(f+3))) + (11 * VALUE(f+4))))))),
    rule(62, 8, (IDX(f+3) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((11 * VALUE(f)) - (74 * VALUE(f+1))) + (456 * VALUE(f+2))) + (346 * VALUE(f+3))) - (19 * VALUE(f+4))))))),
    rule(63, 8, (IDX(f+4) - (0.001388888888888889 * (ELEMENTLENGTH(s) * (((((-19 * VALUE(f)) + (106 * VALUE(f+1))) - (264 * VALUE(f+2))) + (646 * VALUE(f+3))) + (251 * VALUE(f+4))))))),
    // OCFE2 (group offset 9)
    rule(64, 9, ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b+2) - ((-3.0 * VALUE(b)) + (4.0 * VALUE(b+1)))))),
    rule(65, 9, ((DDX(e) * ELEMENTLENGTH(s)) - (((3.0 * VALUE(e)) - (4.0 * VALUE(e-1))) + VALUE(e-2)))),
    rule(66, 9, ((DDX(f+1) * ELEMENTLENGTH(s)) + (VALUE(f) - VALUE(f+2)))),
    rule(67, 9, ((DDX(f+2) * ELEMENTLENGTH(s)) - ((VALUE(f) - (4.0 * VALUE(f+1))) + (3.0 * VALUE(f+2))))),
    rule(68, 9, ((DDX(f) * ELEMENTLENGTH(s)) + ((3.0 * VALUE(f)) + (VALUE(f+2) - (4.0 * VALUE(f+1)))))),
    rule(69, 9, ((DDX(f) * ELEMENTLENGTH(s)) + (VALUE(f+2) - ((-3.0 * VALUE(f)) + (4.0 * VALUE(f+1)))))),
    rule(70, 9, ((DDX(f+2) * ELEMENTLENGTH(s)) - (((3.0 * VALUE(f+2)) - (4.0 * VALUE(f+1))) + VALUE(f)))),
    rule(71, 9, ((D2DX2(f+1) * sq(ELEMENTLENGTH(s))) - (((4.0 * VALUE(f)) - (8.0 * VALUE(f+1))) + (4.0 * VALUE(f+2))))),
    rule(72, 9, (IDX(f+1) - (ELEMENTLENGTH(s) * (((0.20833 * VALUE(f)) + (0.33333 * VALUE(f+1))) - (0.04166 * VALUE(f+2)))))),
    rule(73, 9, (IDX(f+2) - (ELEMENTLENGTH(s) * (((-0.04166 * VALUE(f)) + (0.33333 * VALUE(f+1))) + (0.20833 * VALUE(f+2)))))),
    // OCFE3 (group offset 10)
    rule(74, 10, ((DDX(b) * ELEMENTLENGTH(s)) - ((((-7.0 * VALUE(b)) + (8.19615 * VALUE(b+1))) - (2.19615 * VALUE(b+2))) + VALUE(b+3)))),
    rule(75, 10, ((DDX(e) * ELEMENTLENGTH(s)) + (VALUE(e-3) - (((7.0 * VALUE(e)) - (8.19615 * VALUE(e-1))) + (2.19615 * VALUE(e-2)))))),
    rule(76, 10, ((DDX(f+1) * ELEMENTLENGTH(s)) + ((0.73205 * VALUE(f+3)) - (((-2.73205 * VALUE(f)) + (1.73205 * VALUE(f+1))) + (1.73205 * VALUE(f+2)))))),
    rule(77, 10, ((DDX(f+2) * ELEMENTLENGTH(s)) - ((((0.73205 * VALUE(f)) - (1.73205 * VALUE(f+1))) - (1.73205 * VALUE(f+2))) + (2.73205 * VALUE(f+3))))),
    rule(78, 10, ((DDX(f+3) * ELEMENTLENGTH(s)) - ((((2.19615 * VALUE(f+1)) - VALUE(f)) - (8.19615 * VALUE(f+2))) + (7.0 * VALUE(f+3))))),
    rule(79, 10, ((DDX(f) * ELEMENTLENGTH(s)) + ((7.0 * VALUE(f)) - ((VALUE(f+3) - (2.19615 * VALUE(f+2))) + (8.19615 * VALUE(f+1)))))),
    rule(80, 10, ((DDX(f) * ELEMENTLENGTH(s)) - ((((-7.0 * VALUE(f)) + (8.19615 * VALUE(f+1))) - (2.19615 * VALUE(f+2))) + VALUE(f+3)))),
    rule(81, 10, ((DDX(f+3) * ELEMENTLENGTH(s)) + (VALUE(f) - (((7.0 * VALUE(f+3)) - (8.19615 * VALUE(f+2))) + (2.19615 * VALUE(f+1)))))),
    rule(82, 10, ((D2DX2(f+1) * sq(ELEMENTLENGTH(s))) + ((4.3923 * VALUE(f+3)) - (((16.3923 * VALUE(f)) - (24.0 * VALUE(f+1))) + (12.0 * VALUE(f+2)))))),
    rule(83, 10, ((D2DX2(f+2) * sq(ELEMENTLENGTH(s))) - ((((-4.3923 * VALUE(f)) + (12.0 * VALUE(f+1))) - (24.0 * VALUE(f+2))) + (16.3923 * VALUE(f+3))))),
    rule(84, 10, (IDX(f+1) - (ELEMENTLENGTH(s) * ((((0.08978 * VALUE(f)) + (0.12972 * VALUE(f+1))) - (0.01462 * VALUE(f+2))) + (0.00645 * VALUE(f+3)))))),
    rule(85, 10, (IDX(f+2) - (ELEMENTLENGTH(s) * ((((-0.09623 * VALUE(f)) + (0.3849 * VALUE(f+1))) + (0.3849 * VALUE(f+2))) - (0.09623 * VALUE(f+3)))))),
    rule(86, 10, (IDX(f+3) - (ELEMENTLENGTH(s) * ((((0.00645 * VALUE(f)) - (0.01462 * VALUE(f+1))) + (0.12972 * VALUE(f+2))) + (0.08978 * VALUE(f+3)))))),
    // OCFE4 (group offset 11)
    rule(87, 11, ((DDX(b) * ELEMENTLENGTH(s)) + (VALUE(b+4) - ((((-13.0 * VALUE(b)) + (14.78831 * VALUE(b+1))) - (2.66667 * VALUE(b+2))) + (1.87836 * VALUE(b+3)))))),
    rule(88, 11, ((DDX(e) * ELEMENTLENGTH(s)) - ((((VALUE(e-4) - (1.87836 * VALUE(e-3))) + (2.66667 * VALUE(e-2))) - (14.78831 * VALUE(e-1))) + (13.0 * VALUE(e))))),
    rule(89, 11, ((DDX(f+1) * ELEMENTLENGTH(s)) - (((((-5.32379 * VALUE(f)) + (3.87298 * VALUE(f+1))) + (2.06559 * VALUE(f+2))) - (1.29099 * VALUE(f+3))) + (0.67621 * VALUE(f+4))))),
    rule(90, 11, ((DDX(f+2) * ELEMENTLENGTH(s)) + ((1.5 * VALUE(f+4)) - (((1.5 * VALUE(f)) - (3.22749 * VALUE(f+1))) + (3.22749 * VALUE(f+3)))))),
    rule(91, 11, ((DDX(f+3) * ELEMENTLENGTH(s)) - (((((-0.67621 * VALUE(f)) + (1.29099 * VALUE(f+1))) - (2.06559 * VALUE(f+2))) - (3.87298 * VALUE(f+3))) + (5.32379 * VALUE(f+4))))),
    rule(92, 11, ((DDX(f+4) * ELEMENTLENGTH(s)) - ((((VALUE(f) - (1.87836 * VALUE(f+1))) + (2.66667 * VALUE(f+2))) - (14.78831 * VALUE(f+3))) + (13.0 * VALUE(f+4))))),
    rule(93, 11, ((DDX(f) * ELEMENTLENGTH(s)) + ((13.0 * VALUE(f)) - ((((1.87836 * VALUE(f+3)) - VALUE(f+4)) - (2.66667 * VALUE(f+2))) + (14.78831 * VALUE(f+1)))))),
    rule(94, 11, ((DDX(f) * ELEMENTLENGTH(s)) + (VALUE(f+4) - ((((-13.0 * VALUE(f)) + (14.78831 * VALUE(f+1))) - (2.66667 * VALUE(f+2))) + (1.87836 * VALUE(f+3)))))),
    rule(95, 11, ((DDX(f+4) * ELEMENTLENGTH(s)) - (((((13.0 * VALUE(f+4)) - (14.78831 * VALUE(f+3))) + (2.66667 * VALUE(f+2))) - (1.87836 * VALUE(f+1))) + VALUE(f)))),
    rule(96, 11, ((D2DX2(f+1) * sq(ELEMENTLENGTH(s))) - (((((53.2379 * VALUE(f)) - (73.33333 * VALUE(f+1))) + (26.66666 * VALUE(f+2))) - (13.33333 * VALUE(f+3))) + (6.7621 * VALUE(f+4))))),
    rule(97, 11, ((D2DX2(f+2) * sq(ELEMENTLENGTH(s))) + ((6.0 * VALUE(f+4)) - ((((-6.0 * VALUE(f)) + (16.66667 * VALUE(f+1))) - (21.33334 * VALUE(f+2))) + (16.66667 * VALUE(f+3)))))),
    rule(98, 11, ((D2DX2(f+3) * sq(ELEMENTLENGTH(s))) - (((((6.7621 * VALUE(f)) - (13.33333 * VALUE(f+1))) + (26.66666 * VALUE(f+2))) - (73.33333 * VALUE(f+3))) + (53.2379 * VALUE(f+4))))),
    rule(99, 11, (IDX(f+1) - (ELEMENTLENGTH(s) * (((((0.04824 * VALUE(f)) + (0.06788 * VALUE(f+1))) - (0.00499 * VALUE(f+2))) + (0.00333 * VALUE(f+3))) - (0.00176 * VALUE(f+4)))))),
    rule(100, 11, (IDX(f+2) - (ELEMENTLENGTH(s) * (((((-0.07949 * VALUE(f)) + (0.27272 * VALUE(f+1))) + (0.22722 * VALUE(f+2))) - (0.06616 * VALUE(f+3))) + (0.03301 * VALUE(f+4)))))),
    rule(101, 11, (IDX(f+3) - (ELEMENTLENGTH(s) * (((((0.03301 * VALUE(f)) - (0.06616 * VALUE(f+1))) + (0.22722 * VALUE(f+2))) + (0.27272 * VALUE(f+3))) - (0.07949 * VALUE(f+4)))))),
    rule(102, 11, (IDX(f+4) - (ELEMENTLENGTH(s) * (((((-0.00176 * VALUE(f)) + (0.00333 * VALUE(f+1))) - (0.00499 * VALUE(f+2))) + (0.06788 * VALUE(f+3))) + (0.04824 * VALUE(f+4))))))
);
// clang-format on

}  // namespace detail

// The rules in number order: kRules[n - 1] is rule n.
inline constexpr auto kRules = qz::rules::rule_views(detail::kTable);

static_assert(kRules.size() == kRuleCount);
static_assert([] {
    for (std::size_t n = 0; n < kRules.size(); ++n)
        if (kRules[n].number != static_cast<std::int32_t>(n + 1)) return false;
    return true;
}());

constexpr const qz::rules::Rule& rule(int n) { return kRules[static_cast<std::size_t>(n - 1)]; }

}  // namespace qz::d1
