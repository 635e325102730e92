// The host integer sets that the distributions' views hand their walks.
#pragma once

#include <climits>
#include <utility>

#include "host/qz_value.h"

namespace qz::equations {

// An integer set value iterated ascending by a range-for.
class IntSetRange {
public:
    explicit IntSetRange(QZ_IntSetValue set) : m_set(std::move(set)) {}
    QZ_IntMembers::const_iterator begin() const { return m_set.Ints().begin(); }
    QZ_IntMembers::const_iterator end() const { return m_set.Ints().end(); }

private:
    QZ_IntSetValue m_set;
};

// {0} + (I + {E}) of a domain: a copy of its INTERIOR with its ENDNODE
// added, united into the set built from 0 and INT_MIN (the node 0 alone).
template <class Interior>
IntSetRange lines_with_ends(const Interior& interior, int end_node) {
    QZ_IntSetValue copy(interior);
    copy += end_node;
    QZ_IntSetValue s0(0, INT_MIN);
    s0 += copy;
    return IntSetRange(std::move(s0));
}

}  // namespace qz::equations
