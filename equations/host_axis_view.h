// The view a distribution's equation walk reads, taken from the host objects:
// the domains that the distribution references, one per axis, and the
// distribution's own derivative orders and integral selection.
//
// `Axes` describes the axes: its `Axis` enumeration (numbered from 0), their
// number `kCount`, and `used_order(d, a)` / `declared_order(d, a)`, which name
// the distribution's member holding that order for axis a.
//
// The structure pass reads every value through the host's v() forms, the
// expression pass through the fv() forms (the read mode is a template
// argument, so both views are the same code). Every value is read when the
// walk asks for it; nothing is cached. Names compare with the host's
// SUValue::CompareCI.
#pragma once

#include <array>
#include <concepts>

#include "equations/host_read.h"
#include "equations/host_sets.h"
#include "framework/string_set.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "host/qz_value.h"

namespace qz::equations {

template <class Axes, ReadMode Mode, class Domain, class Distribution>
class HostAxisView {
public:
    using Axis = typename Axes::Axis;

    // The distribution, then its domains in axis order.
    template <std::same_as<Domain>... Ds>
        requires(sizeof...(Ds) == Axes::kCount)
    HostAxisView(Distribution& distribution, Ds&... domains) : m_domains{&domains...}, m_dist(&distribution) {}

    const char* method(Axis a) const { return read(*dom(a).DISCRETIZATIONMETHOD); }
    int num_sections(Axis a) const { return read(*dom(a).NUMSECTIONS); }
    int num_polypoints(Axis a) const { return read(*dom(a).NUMPOLYPOINTS); }
    const char* ebc(Axis a) const { return read(*dom(a).ELEMENTBOUNDARYCONDITION); }
    int end_node(Axis a) const { return read(dom(a).ENDNODE); }

    int base(Axis a, int s) const { return read(section(a, s).BASE); }
    int node_count(Axis a, int s) const { return read(section(a, s).NODECOUNT); }
    int num_elements(Axis a, int s) const { return read(section(a, s).NUMELEMENTS); }
    double element_length(Axis a, int s) const { return read(section(a, s).ELEMENTLENGTH); }

    // {0} + (I + {E}) of that axis's domain, built afresh at each call.
    IntSetRange lines_with_ends(Axis a) const {
        return qz::equations::lines_with_ends(read(dom(a).INTERIOR), read(dom(a).ENDNODE));
    }

    int used_order(Axis a) const { return read(Axes::used_order(*m_dist, a)); }
    int declared_order(Axis a) const { return read(Axes::declared_order(*m_dist, a)); }
    bool has_integral(const char* name) const { return IsInStringSet(name, read(m_dist->INTEGRALS)); }

    bool same_name(const char* literal, const char* value) const { return SUValue::CompareCI(literal, value) == 0; }

private:
    template <class P>
    static decltype(auto) read(const P& p) {
        return read_value<Mode>(p);
    }

    Domain& dom(Axis a) const { return *m_domains[static_cast<int>(a)]; }
    auto& section(Axis a, int s) const { return qz::ElementAt(qz::CurrentObject(dom(a).SECTION), s); }

    std::array<Domain*, Axes::kCount> m_domains;
    Distribution* m_dist;
};

}  // namespace qz::equations
