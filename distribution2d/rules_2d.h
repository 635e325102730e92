// TEMPORARY stand-in for the 2D rule tables' header (dropped when the real
// tables land): array ids, handles and the blocks.
#pragma once

#include <cstdint>

#include "equations/rule_dsl.h"

namespace qz::d2 {

enum class Array2D : std::uint8_t { VALUE, DDX, DDY, D2DX2, D2DY2, IDX, IDY, IDXDY, HX, HY };

namespace dsl {
using namespace qz::rules::dsl;
inline constexpr qz::rules::dsl::ArrayHandle V{Array2D::VALUE};
inline constexpr qz::rules::dsl::ArrayHandle DDX{Array2D::DDX};
inline constexpr qz::rules::dsl::ArrayHandle DDY{Array2D::DDY};
inline constexpr qz::rules::dsl::ArrayHandle D2DX2{Array2D::D2DX2};
inline constexpr qz::rules::dsl::ArrayHandle D2DY2{Array2D::D2DY2};
inline constexpr qz::rules::dsl::ArrayHandle IDX{Array2D::IDX};
inline constexpr qz::rules::dsl::ArrayHandle IDY{Array2D::IDY};
inline constexpr qz::rules::dsl::ArrayHandle IDXDY{Array2D::IDXDY};
inline constexpr qz::rules::dsl::ArrayHandle HX{Array2D::HX};
inline constexpr qz::rules::dsl::ArrayHandle HY{Array2D::HY};
}  // namespace dsl

extern const qz::rules::Block kStart2D;
extern const qz::rules::Block kBfd1X, kBfd1Y, kBfd2X, kBfd2Y, kFfd1X, kFfd1Y, kFfd2X, kFfd2Y, kCfd2X, kCfd2Y;
extern const qz::rules::Block kCfd4X, kCfd4Y, kUbfd4X, kUbfd4Y, kOcfe2X, kOcfe2Y, kOcfe3X, kOcfe3Y, kOcfe4X,
    kOcfe4Y;

// The 1D rule a 2D rule takes its residual from (0: a start rule).
int StandinSource1D(int number);

}  // namespace qz::d2
