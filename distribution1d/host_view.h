// What the equation walk of the one-dimensional distribution reads, taken
// from the host objects: the domain that the distribution references and the
// distribution's own derivative orders and integral selection.
//
// The structure pass reads every value through the host's v() forms, the
// expression pass through the fv() forms; the read mode is a template
// argument, so both views are the same code. Every value is read when the
// walk asks for it, nothing is cached. Names of methods and boundary
// conditions compare with the host's SUValue::CompareCI.
#pragma once

#include "distribution1d/walk_1d.h"
#include "equations/host_read.h"
#include "framework/string_set.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "host/qz_value.h"

namespace qz::d1 {

using qz::equations::ReadMode;

template <ReadMode Mode, class Domain, class Distribution>
class HostView {
public:
    HostView(Domain& domain, Distribution& distribution) : m_domain(&domain), m_dist(&distribution) {}

    // The domain's parameter types are read through their dereference.
    const char* method() const { return read(*m_domain->DISCRETIZATIONMETHOD); }
    int num_sections() const { return read(*m_domain->NUMSECTIONS); }
    int num_polypoints() const { return read(*m_domain->NUMPOLYPOINTS); }
    const char* ebc() const { return read(*m_domain->ELEMENTBOUNDARYCONDITION); }
    int end_node() const { return read(m_domain->ENDNODE); }

    // Section records, through an element access on SECTION's array.
    int base(int s) const { return read(section(s).BASE); }
    int node_count(int s) const { return read(section(s).NODECOUNT); }
    int num_elements(int s) const { return read(section(s).NUMELEMENTS); }
    double element_length(int s) const { return read(section(s).ELEMENTLENGTH); }

    int used_order() const { return read(m_dist->HIGHESTORDERXDERIVATIVEUSED); }
    int declared_order() const { return read(m_dist->HIGHESTORDERXDERIVATIVE); }
    bool has_idx() const { return IsInStringSet("idx", read(m_dist->INTEGRALS)); }

    bool same_name(const char* literal, const char* value) const { return SUValue::CompareCI(literal, value) == 0; }

private:
    template <class P>
    static decltype(auto) read(const P& p) {
        return qz::equations::read_value<Mode>(p);
    }

    auto& section(int s) const { return qz::ElementAt(qz::CurrentObject(m_domain->SECTION), s); }

    Domain* m_domain;
    Distribution* m_dist;
};

}  // namespace qz::d1
