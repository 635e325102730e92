// The term resolver of a distribution: maps a resolved rule term to the host
// property it names through a table with one access function per array id
// (VALUE, DDX, ..., a section parameter). The table is the only part that
// knows the distribution's members; the emitters of host_sinks.h call the
// resolver once per term.
//
//     constexpr auto kTerms = qz::equations::make_term_table<QZ_DISTRIBUTION1D, Array1D, 5>({
//         {Array1D::VALUE, [](QZ_DISTRIBUTION1D& d, const Term& t) -> QZ_VarParam& { ... }},
//         ...});
//     qz::equations::TableResolver terms(*this, kTerms);
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>

#include "equations/rule_terms.h"
#include "host/qz_container.h"

namespace qz::equations {

template <class Owner>
using TermAccess = QZ_VarParam& (*)(Owner&, const qz::rules::Term&);

// Entry k serves array id k.
template <class Owner, std::size_t N>
using TermTable = std::array<TermAccess<Owner>, N>;

template <class Owner, class Id>
struct TermEntry {
    Id array;
    TermAccess<Owner> access;
};

// The table from (array id, access) pairs in any order; ids left out stay
// empty.
template <class Owner, class Id, std::size_t N, std::size_t M>
constexpr TermTable<Owner, N> make_term_table(const TermEntry<Owner, Id> (&entries)[M]) {
    TermTable<Owner, N> table{};
    for (const TermEntry<Owner, Id>& e : entries) table[static_cast<std::size_t>(e.array)] = e.access;
    return table;
}

template <class Owner, std::size_t N>
class TableResolver {
public:
    TableResolver(Owner& owner, const TermTable<Owner, N>& table) : m_owner(owner), m_table(table) {}

    QZ_VarParam& operator()(const qz::rules::Term& t) const {
        // A rule table names only the arrays its distribution has.
        if (t.array >= N || m_table[t.array] == nullptr) std::abort();
        return m_table[t.array](m_owner, t);
    }

private:
    Owner& m_owner;
    const TermTable<Owner, N>& m_table;
};

}  // namespace qz::equations
