// What the equation walk of the three-dimensional distribution reads, taken
// from the host objects: the view over the x, y and z domains (see
// equations/host_axis_view.h) with the distribution's x, y and z orders.
#pragma once

#include "distribution3d/walk_3d.h"
#include "equations/host_axis_view.h"

namespace qz::d3 {

using qz::equations::IntSetRange;
using qz::equations::ReadMode;

// The three axes and where the distribution keeps their orders.
struct Axes3D {
    using Axis = qz::d3::Axis;
    static constexpr int kCount = 3;

    template <class D>
    static auto& used_order(D& d, Axis a) {
        return a == Axis::X   ? d.HIGHESTORDERXDERIVATIVEUSED
               : a == Axis::Y ? d.HIGHESTORDERYDERIVATIVEUSED
                              : d.HIGHESTORDERZDERIVATIVEUSED;
    }
    template <class D>
    static auto& declared_order(D& d, Axis a) {
        return a == Axis::X   ? d.HIGHESTORDERXDERIVATIVE
               : a == Axis::Y ? d.HIGHESTORDERYDERIVATIVE
                              : d.HIGHESTORDERZDERIVATIVE;
    }
};

template <ReadMode Mode, class Domain, class Distribution>
using HostView3D = qz::equations::HostAxisView<Axes3D, Mode, Domain, Distribution>;

}  // namespace qz::d3
