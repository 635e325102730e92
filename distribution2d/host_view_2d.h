// What the equation walk of the two-dimensional distribution reads, taken
// from the host objects: the view over the x and y domains (see
// equations/host_axis_view.h) with the distribution's x and y orders.
#pragma once

#include "distribution2d/walk_2d.h"
#include "equations/host_axis_view.h"

namespace qz::d2 {

using qz::equations::IntSetRange;
using qz::equations::ReadMode;

// The two axes and where the distribution keeps their orders.
struct Axes2D {
    using Axis = qz::d2::Axis;
    static constexpr int kCount = 2;

    template <class D>
    static auto& used_order(D& d, Axis a) {
        return a == Axis::X ? d.HIGHESTORDERXDERIVATIVEUSED : d.HIGHESTORDERYDERIVATIVEUSED;
    }
    template <class D>
    static auto& declared_order(D& d, Axis a) {
        return a == Axis::X ? d.HIGHESTORDERXDERIVATIVE : d.HIGHESTORDERYDERIVATIVE;
    }
};

template <ReadMode Mode, class Domain, class Distribution>
using HostView2D = qz::equations::HostAxisView<Axes2D, Mode, Domain, Distribution>;

}  // namespace qz::d2
