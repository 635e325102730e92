// The equation rules of the three-dimensional distribution, one block per
// method and axis (distribution3d/rules/*.cpp), plus the integral start rules.
//
// Rule n is the host equation "QZ_Eqn<n>" in group base + group offset. Every
// residual is written exactly as it reaches the host: term order, grouping and
// the kind of every constant (int literal: integer term; double literal: double
// term with exactly the value written). The node indices are i along x, j
// along y and k along z, in that order in every term; an X block anchors its
// nodes on the x domain's section symbols s, b, e, f, a Y block on the y
// domain's sy, by, ey, fy, a Z block on the z domain's sz, bz, ez, fz. HX(s),
// HY(sy) and HZ(sz) are the ELEMENTLENGTH parameters of a section of the x, y
// and z domain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d3 {

enum class Array3D : std::uint8_t {
    VALUE, DDX, DDY, DDZ, D2DX2, D2DY2, D2DZ2, IDX, IDY, IDZ, IDXDY, IDXDZ, IDYDZ, IDXDYDZ, HX, HY, HZ
};

inline constexpr int kRuleCount3D = 418;

namespace dsl {

using namespace qz::rules::dsl;

inline constexpr ArrayHandle V{Array3D::VALUE};
inline constexpr ArrayHandle DDX{Array3D::DDX};
inline constexpr ArrayHandle DDY{Array3D::DDY};
inline constexpr ArrayHandle DDZ{Array3D::DDZ};
inline constexpr ArrayHandle D2DX2{Array3D::D2DX2};
inline constexpr ArrayHandle D2DY2{Array3D::D2DY2};
inline constexpr ArrayHandle D2DZ2{Array3D::D2DZ2};
inline constexpr ArrayHandle IDX{Array3D::IDX};
inline constexpr ArrayHandle IDY{Array3D::IDY};
inline constexpr ArrayHandle IDZ{Array3D::IDZ};
inline constexpr ArrayHandle IDXDY{Array3D::IDXDY};
inline constexpr ArrayHandle IDXDZ{Array3D::IDXDZ};
inline constexpr ArrayHandle IDYDZ{Array3D::IDYDZ};
inline constexpr ArrayHandle IDXDYDZ{Array3D::IDXDYDZ};
inline constexpr ArrayHandle HX{Array3D::HX};
inline constexpr ArrayHandle HY{Array3D::HY};
inline constexpr ArrayHandle HZ{Array3D::HZ};

}  // namespace dsl

// The block checks of the rule tables (static_assert(numbered(...))).
using qz::rules::numbered;

// The integral start rules 1 to 12 (groups 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7).
QZ_RULES_EXPORT extern const qz::rules::Block kStart3D;

// Method blocks in pass order; the comment gives rules and group offset.
QZ_RULES_EXPORT extern const qz::rules::Block kBfd1X;   // 13..17, 8
QZ_RULES_EXPORT extern const qz::rules::Block kBfd1Y;   // 18..23, 9
QZ_RULES_EXPORT extern const qz::rules::Block kBfd1Z;   // 24..31, 10
QZ_RULES_EXPORT extern const qz::rules::Block kBfd2X;   // 32..38, 11
QZ_RULES_EXPORT extern const qz::rules::Block kBfd2Y;   // 39..47, 12
QZ_RULES_EXPORT extern const qz::rules::Block kBfd2Z;   // 48..60, 13
QZ_RULES_EXPORT extern const qz::rules::Block kFfd1X;   // 61..65, 14
QZ_RULES_EXPORT extern const qz::rules::Block kFfd1Y;   // 66..71, 15
QZ_RULES_EXPORT extern const qz::rules::Block kFfd1Z;   // 72..79, 16
QZ_RULES_EXPORT extern const qz::rules::Block kFfd2X;   // 80..86, 17
QZ_RULES_EXPORT extern const qz::rules::Block kFfd2Y;   // 87..95, 18
QZ_RULES_EXPORT extern const qz::rules::Block kFfd2Z;   // 96..108, 19
QZ_RULES_EXPORT extern const qz::rules::Block kCfd2X;   // 109..116, 20
QZ_RULES_EXPORT extern const qz::rules::Block kCfd2Y;   // 117..126, 21
QZ_RULES_EXPORT extern const qz::rules::Block kCfd2Z;   // 127..140, 22
QZ_RULES_EXPORT extern const qz::rules::Block kCfd4X;   // 141..158, 23
QZ_RULES_EXPORT extern const qz::rules::Block kCfd4Y;   // 159..180, 24
QZ_RULES_EXPORT extern const qz::rules::Block kCfd4Z;   // 181..210, 25
QZ_RULES_EXPORT extern const qz::rules::Block kUbfd4X;  // 211..223, 26
QZ_RULES_EXPORT extern const qz::rules::Block kUbfd4Y;  // 224..240, 27
QZ_RULES_EXPORT extern const qz::rules::Block kUbfd4Z;  // 241..265, 28
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe2X;  // 266..275, 29
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe2Y;  // 276..287, 30
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe2Z;  // 288..303, 31
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe3X;  // 304..316, 32
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe3Y;  // 317..332, 33
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe3Z;  // 333..354, 34
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe4X;  // 355..370, 35
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe4Y;  // 371..390, 36
QZ_RULES_EXPORT extern const qz::rules::Block kOcfe4Z;  // 391..418, 37

// The blocks of every method on x, y and z.
inline qz::equations::MethodTables<3> method_tables() {
    return {{{&kBfd1X, &kBfd1Y, &kBfd1Z},
             {&kBfd2X, &kBfd2Y, &kBfd2Z},
             {&kFfd1X, &kFfd1Y, &kFfd1Z},
             {&kFfd2X, &kFfd2Y, &kFfd2Z},
             {&kCfd2X, &kCfd2Y, &kCfd2Z},
             {&kCfd4X, &kCfd4Y, &kCfd4Z},
             {&kUbfd4X, &kUbfd4Y, &kUbfd4Z},
             {&kOcfe2X, &kOcfe2Y, &kOcfe2Z},
             {&kOcfe3X, &kOcfe3Y, &kOcfe3Z},
             {&kOcfe4X, &kOcfe4Y, &kOcfe4Z}}};
}

}  // namespace qz::d3
