// What a distribution's equation walk reads, for any number of axes: each
// domain by axis, the distribution's derivative orders by axis and its
// integral selection. Every value is read where it is used; sections are
// numbered 1 .. num_sections(axis). `lines_with_ends(axis)` is the set
// {0} + (I + {E}) of that axis's domain (I its INTERIOR, E its ENDNODE),
// built afresh at each call and iterated ascending.
#pragma once

#include <concepts>

namespace qz::equations {

template <class V, class Axis>
concept AxisView = requires(const V& v, Axis a, int sec, const char* name) {
    // each domain
    { v.method(a) } -> std::convertible_to<const char*>;
    { v.num_sections(a) } -> std::convertible_to<int>;
    { v.num_polypoints(a) } -> std::convertible_to<int>;
    { v.ebc(a) } -> std::convertible_to<const char*>;
    { v.end_node(a) } -> std::convertible_to<int>;
    { v.base(a, sec) } -> std::convertible_to<int>;
    { v.node_count(a, sec) } -> std::convertible_to<int>;
    { v.num_elements(a, sec) } -> std::convertible_to<int>;
    { v.element_length(a, sec) } -> std::convertible_to<double>;
    v.lines_with_ends(a);
    // the distribution
    { v.used_order(a) } -> std::convertible_to<int>;
    { v.declared_order(a) } -> std::convertible_to<int>;
    { v.has_integral(name) } -> std::convertible_to<bool>;  // name in INTEGRALS
};

}  // namespace qz::equations
