// The size bound of the one-dimensional distribution (see
// equations/size_bound.h): its one axis has no other axes (one line), one
// start row and one integral array for "idx" (walk_1d.h).
#pragma once

#include <array>

#include "distribution1d/rules_1d.h"
#include "distribution1d/walk_1d.h"
#include "equations/size_bound.h"

namespace qz::d1 {

namespace bound_detail {

enum class Axis : unsigned char { X };

// The one-dimensional view read by axis, as the bound reads every view.
template <View1D V>
struct ByAxis {
    const V& v;
    const char* method(Axis) const { return v.method(); }
    int num_sections(Axis) const { return v.num_sections(); }
    int node_count(Axis, int s) const { return v.node_count(s); }
    int num_elements(Axis, int s) const { return v.num_elements(s); }
    int end_node(Axis) const { return v.end_node(); }
    int used_order(Axis) const { return v.used_order(); }
    bool same_name(const char* literal, const char* value) const {
        return qz::equations::same_name(v, literal, value);
    }
};

}  // namespace bound_detail

template <View1D V>
qz::equations::SizeBound size_bound(const V& v) {
    const int idx = v.has_idx() ? 1 : 0;
    return qz::equations::size_bound(bound_detail::ByAxis<V>{v}, std::array{bound_detail::Axis::X},
                                     qz::equations::AxisRows<1>{{idx}, {idx}}, kStart, method_tables());
}

}  // namespace qz::d1
