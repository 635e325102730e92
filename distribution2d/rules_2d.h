// The equation rules of the two-dimensional distribution, one block per
// method and axis (distribution2d/rules/*.cpp), plus the integral start rules.
//
// Rule n is the host equation "QZ_Eqn<n>" in group base + group offset. Every
// residual is written exactly as it reaches the host: term order, grouping and
// the kind of every constant (int literal: integer term; double literal: double
// term with exactly the value written). The x-axis node index is i and the
// y-axis node index j, in that order in every term; an X block anchors its
// nodes on the x domain's section symbols s, b, e, f, a Y block on the y
// domain's sy, by, ey, fy. HX(s) and HY(sy) are the ELEMENTLENGTH parameters
// of a section of the x and of the y domain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d2 {

enum class Array2D : std::uint8_t { VALUE, DDX, DDY, D2DX2, D2DY2, IDX, IDY, IDXDY, HX, HY };

inline constexpr int kRuleCount2D = 233;

namespace dsl {

using namespace qz::rules::dsl;

inline constexpr ArrayHandle V{Array2D::VALUE};
inline constexpr ArrayHandle DDX{Array2D::DDX};
inline constexpr ArrayHandle DDY{Array2D::DDY};
inline constexpr ArrayHandle D2DX2{Array2D::D2DX2};
inline constexpr ArrayHandle D2DY2{Array2D::D2DY2};
inline constexpr ArrayHandle IDX{Array2D::IDX};
inline constexpr ArrayHandle IDY{Array2D::IDY};
inline constexpr ArrayHandle IDXDY{Array2D::IDXDY};
inline constexpr ArrayHandle HX{Array2D::HX};
inline constexpr ArrayHandle HY{Array2D::HY};

}  // namespace dsl

// The block checks of the rule tables (static_assert(numbered(...))).
using qz::rules::numbered;

// The integral start rules 1 to 4 (groups 1, 2, 3, 3).
QZ_RULES_EXPORT extern const qz::rules::Block kStart2D;

// Method blocks in pass order; the comment gives rules and group offset.
QZ_RULES_EXPORT extern const qz::rules::Block kBfd1X;   // 5..9, 4
QZ_RULES_EXPORT extern const qz::rules::Block kBfd1Y;   // 10..15, 5
QZ_RULES_EXPORT extern const qz::rules::Block kBfd2X;   // 16..22, 6
QZ_RULES_EXPORT extern const qz::rules::Block kBfd2Y;   // 23..31, 7
QZ_RULES_EXPORT extern const qz::rules::Block kFfd1X;   // 32..36, 8
QZ_RULES_EXPORT extern const qz::rules::Block kFfd1Y;   // 37..42, 9
QZ_RULES_EXPORT extern const qz::rules::Block kFfd2X;   // 43..49, 10
QZ_RULES_EXPORT extern const qz::rules::Block kFfd2Y;   // 50..58, 11
QZ_RULES_EXPORT extern const qz::rules::Block kCfd2X;   // 59..66, 12
QZ_RULES_EXPORT extern const qz::rules::Block kCfd2Y;   // 67..76, 13
QZ_RULES_EXPORT extern const qz::rules::Block kCfd4X;   // 77..94, 14
QZ_RULES_EXPORT extern const qz::rules::Block kCfd4Y;   // 95..116, 15
QZ_RULES_EXPORT extern const qz::rules::Block kUbfd4X;  // 117..129, 16
QZ_RULES_EXPORT extern const qz::rules::Block kUbfd4Y;  // 130..146, 17
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe2X;  // 147..156, 18
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe2Y;  // 157..168, 19
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe3X;  // 169..181, 20
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe3Y;  // 182..197, 21
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe4X;  // 198..213, 22
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe4Y;  // 214..233, 23

// The blocks of every method on x and y.
inline qz::equations::MethodTables<2> method_tables() {
    return {{{&kBfd1X, &kBfd1Y},
             {&kBfd2X, &kBfd2Y},
             {&kFfd1X, &kFfd1Y},
             {&kFfd2X, &kFfd2Y},
             {&kCfd2X, &kCfd2Y},
             {&kCfd4X, &kCfd4Y},
             {&kUbfd4X, &kUbfd4Y},
             {&kOcfe2X, &kOcfe2Y},
             {&kOcfe3X, &kOcfe3Y},
             {&kOcfe4X, &kOcfe4Y}}};
}

}  // namespace qz::d2
