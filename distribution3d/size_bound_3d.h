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
