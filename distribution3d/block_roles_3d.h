// The positions of the rules in each method-and-axis block of the
// three-dimensional distribution, named by the role each rule plays. Every
// block of a method holds the X block's roles in the same positions; after
// the block's own integral rows (from `Integral`, `kIntegralRows` of them
// per element or interval) a Y block holds its IDXDY rows and a Z block its
// IDXDZ, IDYDZ and IDXDYDZ rows, each `kIntegralRows` long. The roles are
// shared with the two-dimensional blocks where the rules stand alike.
#pragma once

#include <cstddef>

#include "equations/block_roles.h"

namespace qz::d3::role {

namespace start {
enum : std::size_t {
    Idx,                 // IDX(0, j, k)
    Idy,                 // IDY(i, 0, k)
    Idz,                 // IDZ(i, j, 0)
    IdxdyFirstX,         // IDXDY(0, j, k)
    IdxdyFirstY,         // IDXDY(i >= 1, 0, k)
    IdxdzFirstX,         // IDXDZ(0, j, k)
    IdxdzFirstZ,         // IDXDZ(i >= 1, j, 0)
    IdydzFirstY,         // IDYDZ(i, 0, k)
    IdydzFirstZ,         // IDYDZ(i, j >= 1, 0)
    IdxdydzFirstX,       // IDXDYDZ(0, j, k)
    IdxdydzFirstY,       // IDXDYDZ(i >= 1, 0, k)
    IdxdydzFirstZ        // IDXDYDZ(i >= 1, j >= 1, 0)
};
}

namespace bfd1 = qz::equations::role::bfd1;
namespace bfd2 = qz::equations::role::bfd2;
namespace ffd1 = qz::equations::role::ffd1;
namespace ffd2 = qz::equations::role::ffd2;
namespace cfd2 = qz::equations::role::cfd2;
namespace cfd4 = qz::equations::role::cfd4;
namespace ubfd4 = qz::equations::role::ubfd4;
// The collocation blocks: second-derivative rows before the continuity rows
// on every axis.
namespace ocfe2 = qz::equations::role::ocfe2_x;
namespace ocfe3 = qz::equations::role::ocfe3_y;
namespace ocfe4 = qz::equations::role::ocfe4_y;

}  // namespace qz::d3::role
