// A plain view for the equation walks of the distributions over several
// axes: one AxisLayout per axis, in axis order, and the INTEGRALS names.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "tests/axis_layout.h"

namespace qztest {

template <class Axis, int N>
struct FakeAxisView {
    AxisLayout axes[N];
    std::set<std::string> integrals;

    const AxisLayout& ax(Axis a) const { return axes[static_cast<int>(a)]; }
    const char* method(Axis a) const { return ax(a).method.c_str(); }
    int num_sections(Axis a) const { return static_cast<int>(ax(a).nc.size()); }
    int num_polypoints(Axis a) const { return ax(a).P; }
    const char* ebc(Axis a) const { return ax(a).ebc.c_str(); }
    int end_node(Axis a) const { return ax(a).End(); }
    int base(Axis a, int s) const { return ax(a).Base(s); }
    int node_count(Axis a, int s) const { return ax(a).nc[static_cast<std::size_t>(s - 1)]; }
    int num_elements(Axis a, int s) const { return node_count(a, s) / (ax(a).P + 1); }
    double element_length(Axis a, int s) const { return ax(a).h[static_cast<std::size_t>(s - 1)]; }
    std::vector<int> lines_with_ends(Axis a) const { return ax(a).LinesWithEnds(); }
    int used_order(Axis a) const { return ax(a).used; }
    int declared_order(Axis a) const { return ax(a).declared; }
    bool has_integral(const char* name) const { return integrals.count(name) != 0; }
};

}  // namespace qztest
