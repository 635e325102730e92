// What every equation walk over several domains does the same way, whatever
// the number of axes: it reads the distribution through its view, keeps the
// bindings of the instance being made, hands each instance to the emitter,
// and loops along the block's own axis (sections, elements, nodes). A walk
// derives from it and adds the loops over the other axes, which is where the
// dimensions differ.
//
// `A` is the walk's axis block: it names the block's axis (`axis`) and that
// axis' symbols (`own`).
#pragma once

#include <type_traits>
#include <utility>

#include "equations/axis_loops.h"
#include "equations/method_dispatch.h"
#include "equations/rule.h"

namespace qz::equations {

template <class V, class E, class A>
class AxisWalk {
protected:
    using Axis = std::remove_cvref_t<decltype(std::declval<const A&>().axis)>;

    AxisWalk(const V& v, E& em) : v_(v), em_(em) {}

    const V& v_;
    E& em_;
    qz::rules::Bindings bind_;

    // ----- reading

    bool same(const char* literal, const char* value) const { return same_name(v_, literal, value); }
    bool is_method(Axis a, const char* name) const { return same(name, v_.method(a)); }
    bool has(const char* name) const { return v_.has_integral(name); }

    // ----- what the method blocks ask

    int used(const A& a) const { return v_.used_order(a.axis); }
    int declared(const A& a) const { return v_.declared_order(a.axis); }
    int end_node(const A& a) const { return v_.end_node(a.axis); }
    bool is_ebc(const A& a, const char* name) const { return same(name, v_.ebc(a.axis)); }
    int b(const A& a) const { return bind_.get(a.own.first); }
    int e(const A& a) const { return bind_.get(a.own.last); }
    int f(const A& a) const { return bind_.get(a.own.element); }

    void put(const qz::rules::Rule& r) { em_.equation(r, bind_); }

    // Neighbouring spacings compare as doubles, exactly; NaN counts as a
    // difference.
    bool spacing_differs(const A& a, int s1, int s2) const {
        return !(v_.element_length(a.axis, s1) == v_.element_length(a.axis, s2));
    }

    // ----- loops along the block's own axis

    // for each section s in [1 : S], with s, b and e bound: body(s, S)
    template <class F>
    void sections(const A& a, F&& body) {
        const int S = v_.num_sections(a.axis);
        for_sections(S, [&](int s) {
            bind_section(bind_, a.own, s, v_.base(a.axis, s), v_.node_count(a.axis, s));
            body(s, S);
        });
    }
    // for each element of the bound section, with f bound
    template <class F>
    void elements(const A& a, F&& body) {
        const int ne = v_.num_elements(a.axis, bind_.get(a.own.section));
        for_elements(bind_, a.own, b(a), ne, v_.num_polypoints(a.axis), body);
    }
    // rule r at every node of [lo : hi] of the block's axis
    void nodes(const A& a, const qz::rules::Rule& r, int lo, int hi) {
        for_nodes(bind_, a.own, lo, hi, [&] { put(r); });
    }
};

}  // namespace qz::equations
