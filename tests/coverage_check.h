// What the equations of a distribution's recorded system define and read,
// against the index sets of its arrays; shared by the coverage tests of the
// distributions over two and three axes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/recorded_rule.h"
#include "host/qz_equations.h"
#include "tests/passes_in_step.h"
#include "tests/term_id.h"

namespace qztest {

using IndexSets = std::map<std::string, std::set<TermId>>;

// The equations per defined element, and how many of them are continuity rows.
struct Coverage {
    std::map<TermId, int> rows;  // element -> equations defining it
    int continuity = 0;
    int excess = 0;  // elements defined twice
};

// Reads every equation of `sys`: it defines (its first term) an element of
// an array in `defined` and reads only elements of `sets` (the element
// lengths H.. aside). An element defined twice is a first derivative (a key
// of `secondOf`) at a node where its second derivative has no element.
// A fatal failure ends the check; the caller tests HasFatalFailure().
inline void CheckCoverage(const QZ_EquationSystem& sys, const IndexSets& sets, const std::set<std::string>& defined,
                          const std::set<int>& continuityRules, const std::map<std::string, std::string>& secondOf,
                          const std::string& where, Coverage& c) {
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        const std::vector<std::int64_t> terms = TermsOf(sys, eq);
        const TermId def = IdOf(sys, terms.front());
        ASSERT_TRUE(defined.count(def.array)) << where << " equation " << eq;
        ++c.rows[def];
        if (continuityRules.count(qz::check::RuleNumber(sys, eq))) ++c.continuity;
        for (std::int64_t t : terms) {
            const TermId id = IdOf(sys, t);
            if (id.array[0] == 'H') continue;
            ASSERT_TRUE(sets.at(id.array).count(id))
                << where << ": rule " << qz::check::RuleNumber(sys, eq) << " names " << id.array << "(" << id.i << ","
                << id.j << "," << id.k << ") outside its index set";
        }
    }
    for (const auto& [id, n] : c.rows) {
        if (n == 1) continue;
        ASSERT_EQ(n, 2) << where;
        ASSERT_TRUE(secondOf.count(id.array)) << where << " " << id.array;
        const std::string& second = secondOf.at(id.array);
        EXPECT_FALSE(sets.at(second).count({second, id.i, id.j, id.k})) << where << " " << id.array;
        ++c.excess;
    }
}

// The elements of the `defined` arrays' index sets that no equation defines.
inline std::set<TermId> Undefined(const IndexSets& sets, const std::set<std::string>& defined, const Coverage& c) {
    std::set<TermId> undefined;
    for (const std::string& array : defined)
        for (const TermId& id : sets.at(array))
            if (!c.rows.count(id)) undefined.insert(id);
    return undefined;
}

}  // namespace qztest
