// The size bound of the three-dimensional distribution (see
// equations/size_bound.h): per axis its start planes and the integral
// arrays its block gives, as the walk's start planes and integral parts
// stand (walk_3d.h).
#pragma once

#include <array>

#include "distribution3d/rules_3d.h"
#include "distribution3d/walk_3d.h"
#include "equations/size_bound.h"

namespace qz::d3 {

template <View3D V>
qz::equations::SizeBound size_bound(const V& v) {
    auto has = [&](const char* name) { return v.has_integral(name); };
    const bool ix = has("idx"), iy = has("idy"), iz = has("idz"), ixy = has("idxdy"), ixz = has("idxdz"),
               iyz = has("idydz"), ixyz = has("idxdydz");
    const qz::equations::AxisRows<3> rows{
        {(ix || ixy || ixz || ixyz) + (ixy || ixyz) + ixz + ixyz, (iy || iyz) + (ixy || ixyz) + iyz + ixyz,
         iz + ixz + iyz + ixyz},
        {(ix || ixy || ixz || ixyz), (iy || iyz) + (ixy || ixyz), iz + ixz + iyz + ixyz}};
    return qz::equations::size_bound(v, std::array{Axis::X, Axis::Y, Axis::Z}, rows, kStart3D, method_tables());
}

}  // namespace qz::d3
