// The check that a distribution's two equation passes stayed in step: as
// many equations in each, instance by instance the same group, and the
// structure pass's non-zeros exactly the expression's variable and
// parameter terms in prefix order; the passes' results and the type's
// counts agree with what the host recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/qz_driver.h"
#include "host/qz_equations.h"

namespace qztest {

// The terms of an equation in its prefix order.
inline std::vector<std::int64_t> TermsOf(const QZ_EquationSystem& sys, std::size_t eq) {
    std::vector<std::int64_t> out;
    auto [t, tend] = sys.Tokens(eq);
    for (; t != tend; ++t)
        if (t->kind == QZ_ExprToken::Term) out.push_back(t->i);
    return out;
}

// Checks the recorded passes of a model whose base passes count from 0.
inline void ExpectPassesInStep(const QZ_EquationSystem& sys, const qzhost::EquationPassResult& r,
                               std::int64_t localEqnCount, std::int64_t localJacCount, const std::string& name) {
    ASSERT_TRUE(sys.Problems().empty()) << name << ": " << sys.Problems().front();
    ASSERT_EQ(sys.StructureCount(), sys.ExpressionCount()) << name;
    EXPECT_EQ(r.structure, static_cast<int>(sys.StructureCount())) << name;
    EXPECT_EQ(r.expression, static_cast<int>(sys.ExpressionCount())) << name;
    EXPECT_EQ(localEqnCount, static_cast<std::int64_t>(sys.StructureCount())) << name;
    // Every variable term advanced the row cursor by one entry.
    EXPECT_EQ(r.rowAdvance, static_cast<std::int64_t>(sys.NonZeroCount())) << name;
    EXPECT_EQ(localJacCount, r.rowAdvance) << name;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        ASSERT_EQ(sys.Group(eq), sys.StructureGroup(eq)) << name << " equation " << eq;
        auto [nz, nzend] = sys.NonZeros(eq);
        ASSERT_EQ(TermsOf(sys, eq), std::vector<std::int64_t>(nz, nzend)) << name << " equation " << eq;
    }
}

}  // namespace qztest
