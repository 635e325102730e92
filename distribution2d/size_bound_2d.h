// The size bound of the two-dimensional distribution (see
// equations/size_bound.h): per axis its start rows and the integral arrays
// its block gives, as the walk's start rows and integral parts stand
// (walk_2d.h).
#pragma once

#include <array>

#include "distribution2d/rules_2d.h"
#include "distribution2d/walk_2d.h"
#include "equations/size_bound.h"

namespace qz::d2 {

template <View2D V>
qz::equations::SizeBound size_bound(const V& v) {
    const bool ix = v.has_integral("idx"), iy = v.has_integral("idy"), ixy = v.has_integral("idxdy");
    const qz::equations::AxisRows<2> rows{{(ix || ixy) + ixy, iy + ixy}, {ix || ixy, iy + ixy}};
    return qz::equations::size_bound(v, std::array{Axis::X, Axis::Y}, rows, kStart2D, method_tables());
}

}  // namespace qz::d2
