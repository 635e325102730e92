// The loops of an equation walk along one axis: sections 1 .. S, the node
// ranges inside a section, and the elements of a section. Each binds the
// axis' symbols for the rules it reaches; the symbols of an axis are its
// node index and its section symbols (x: i, s, b, e, f; y: j, sy, by, ey, fy;
// z: k, sz, bz, ez, fz).
#pragma once

#include "equations/rule_terms.h"

namespace qz::equations {

struct AxisSymbols {
    qz::rules::Sym node, section, first, last, element;
};

inline constexpr AxisSymbols kAxisX{qz::rules::Sym::i, qz::rules::Sym::s, qz::rules::Sym::b, qz::rules::Sym::e,
                                    qz::rules::Sym::f};
inline constexpr AxisSymbols kAxisY{qz::rules::Sym::j, qz::rules::Sym::sy, qz::rules::Sym::by, qz::rules::Sym::ey,
                                    qz::rules::Sym::fy};
inline constexpr AxisSymbols kAxisZ{qz::rules::Sym::k, qz::rules::Sym::sz, qz::rules::Sym::bz, qz::rules::Sym::ez,
                                    qz::rules::Sym::fz};

// Sections 1 .. count, ascending: each(s). The count is read once, before
// the loop.
template <class F>
constexpr void for_sections(int count, F&& each) {
    for (int s = 1; s <= count; ++s) each(s);
}

// Binds section s: its number, its first node and its last node (the first
// node plus the section's node count).
constexpr void bind_section(qz::rules::Bindings& bind, const AxisSymbols& axis, int s, int first, int node_count) {
    bind.set(axis.section, s);
    bind.set(axis.first, first);
    bind.set(axis.last, first + node_count);
}

// Nodes lo .. hi, ascending: binds the axis' node symbol, then each().
template <class F>
constexpr void for_nodes(qz::rules::Bindings& bind, const AxisSymbols& axis, int lo, int hi, F&& each) {
    for (int n = lo; n <= hi; ++n) {
        bind.set(axis.node, n);
        each();
    }
}

// First node of element el (counted from 1) of a section whose first node is
// `first`, with `polypoints` element points inside each element.
constexpr int element_first_node(int first, int el, int polypoints) { return first + (el - 1) * (polypoints + 1); }

// Elements 1 .. count of a section, ascending: binds the axis' element symbol
// to the element's first node, then each().
template <class F>
constexpr void for_elements(qz::rules::Bindings& bind, const AxisSymbols& axis, int first, int count, int polypoints,
                            F&& each) {
    for (int el = 1; el <= count; ++el) {
        bind.set(axis.element, element_first_node(first, el, polypoints));
        each();
    }
}

}  // namespace qz::equations
