// What the equation walk of the two-dimensional distribution reads, taken
// from the host objects: the two domains that the distribution references
// and the distribution's own derivative orders and integral selection.
//
// The structure pass reads every value through the host's v() forms, the
// expression pass through the fv() forms (the read mode is a template
// argument, so both views are the same code). Every value is read when the
// walk asks for it; nothing is cached. Names compare with the host's
// SUValue::CompareCI.
#pragma once

#include "equations/host_read.h"
#include "equations/host_sets.h"
#include "distribution2d/walk_2d.h"
#include "framework/string_set.h"
#include "host/qz_value.h"

namespace qz::d2 {

using qz::equations::IntSetRange;
using qz::equations::ReadMode;

template <ReadMode Mode, class Domain, class Distribution>
class HostView2D {
public:
    HostView2D(Domain& x, Domain& y, Distribution& distribution) : m_x(&x), m_y(&y), m_dist(&distribution) {}

    const char* method(Axis a) const { return read(*dom(a).DISCRETIZATIONMETHOD); }
    int num_sections(Axis a) const { return read(*dom(a).NUMSECTIONS); }
    int num_polypoints(Axis a) const { return read(*dom(a).NUMPOLYPOINTS); }
    const char* ebc(Axis a) const { return read(*dom(a).ELEMENTBOUNDARYCONDITION); }
    int end_node(Axis a) const { return read(dom(a).ENDNODE); }

    int base(Axis a, int s) const { return read(section(a, s).BASE); }
    int node_count(Axis a, int s) const { return read(section(a, s).NODECOUNT); }
    int num_elements(Axis a, int s) const { return read(section(a, s).NUMELEMENTS); }
    double element_length(Axis a, int s) const { return read(section(a, s).ELEMENTLENGTH); }

    // S0 + (I + {E}) of that axis's domain, built afresh at each call.
    IntSetRange lines_with_ends(Axis a) const {
        return qz::equations::lines_with_ends(read(dom(a).INTERIOR), read(dom(a).ENDNODE));
    }

    int used_order(Axis a) const {
        return read(a == Axis::X ? m_dist->HIGHESTORDERXDERIVATIVEUSED : m_dist->HIGHESTORDERYDERIVATIVEUSED);
    }
    int declared_order(Axis a) const {
        return read(a == Axis::X ? m_dist->HIGHESTORDERXDERIVATIVE : m_dist->HIGHESTORDERYDERIVATIVE);
    }
    bool has_integral(const char* name) const { return IsInStringSet(name, read(m_dist->INTEGRALS)); }

    bool same_name(const char* literal, const char* value) const { return SUValue::CompareCI(literal, value) == 0; }

private:
    template <class P>
    static decltype(auto) read(const P& p) {
        return qz::equations::read_value<Mode>(p);
    }

    Domain& dom(Axis a) const { return a == Axis::X ? *m_x : *m_y; }
    auto& section(Axis a, int s) const { return (*dom(a).SECTION)(s); }

    Domain* m_x;
    Domain* m_y;
    Distribution* m_dist;
};

}  // namespace qz::d2
