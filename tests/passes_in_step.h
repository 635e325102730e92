// Checks of a distribution's two equation passes through the host: that
// they stayed in step (as many equations in each, instance by instance the
// same group, the structure pass's non-zeros exactly the expression's
// variable and parameter terms in prefix order, the passes' results and the
// type's counts as the host recorded them), and the status arithmetic of the
// structure pass on a forced base result.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"

namespace qztest {

// The terms of an equation in its prefix order.
inline std::vector<std::int64_t> TermsOf(const QZ_EquationSystem& sys, std::size_t eq) {
    std::vector<std::int64_t> out;
    auto [t, tend] = sys.Tokens(eq);
    for (; t != tend; ++t)
        if (t->kind() == QZ_ExprToken::Term) out.push_back(t->index());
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

// Makes the host base pass of the structure (or the expression) pass return
// `result` while it lives.
class ForcedBase {
public:
    ForcedBase(bool structure, int result) : m_structure(structure) {
        if (structure) qzhost::ForceBaseSetUpEquationsResult(true, result);
        else qzhost::ForceBaseJacPatternResult(true, result);
    }
    ~ForcedBase() {
        if (m_structure) qzhost::ForceBaseSetUpEquationsResult(false);
        else qzhost::ForceBaseJacPatternResult(false);
    }

private:
    bool m_structure;
};

// The structure pass of `dist` counts its `instances` on from the base pass's
// result; a negative base result is returned before any group, non-zero or
// field changes.
template <class Dist>
void ExpectStructurePassCountsFromBase(Dist& dist, int instances) {
    QZ_EquationSystem sys;
    QZ_EquationSystem::SetCurrent(&sys);
    {
        ForcedBase base(true, 5);
        EXPECT_EQ(dist.SetUpEquations(), 5 + instances);
        EXPECT_EQ(qzhost::GetBasePassLog().lastLocalEqnCount, 5 + instances);
        EXPECT_EQ(dist.m_localEqnCount, instances);
        EXPECT_EQ(sys.StructureCount(), static_cast<std::size_t>(instances));
    }
    sys.Clear();
    {
        ForcedBase base(true, -1);
        dist.m_firstGroup = 4242;
        dist.m_localEqnCount = 77;
        const int calls = qzhost::GetBasePassLog().setLocalEqnCountCalls;
        EXPECT_EQ(dist.SetUpEquations(), -1);
        EXPECT_EQ(sys.StructureCount(), 0u);  // no group opened
        EXPECT_EQ(dist.m_firstGroup, 4242);
        EXPECT_EQ(dist.m_localEqnCount, 77);
        EXPECT_EQ(qzhost::GetBasePassLog().setLocalEqnCountCalls, calls);
    }
    QZ_EquationSystem::SetCurrent(nullptr);
}

// The expression pass of `dist` alone, into `sys`, on a forced base result
// and without cursors; returns what it returned.
template <class Dist>
int ExpressionPassOnBase(Dist& dist, QZ_EquationSystem& sys, int baseResult) {
    QZ_EquationSystem::SetCurrent(&sys);
    std::int64_t* row = nullptr;
    std::int64_t* col = nullptr;
    int result = 0;
    {
        ForcedBase base(false, baseResult);
        result = dist.JacPattern(row, col, nullptr);
    }
    QZ_EquationSystem::SetCurrent(nullptr);
    return result;
}

// The first equation of an expression pass that counted on from 5 is index
// 5, the start equation op1 of `term`.
inline void ExpectStartEquationAtFive(const QZ_EquationSystem& sys, std::size_t instances, const char* term) {
    ASSERT_EQ(sys.ExpressionCount(), 5 + instances);
    EXPECT_TRUE(sys.Problems().empty()) << sys.Problems().front();
    EXPECT_EQ(std::string(sys.Name(5)), "QZ_Eqn1");
    auto [t, tend] = sys.Tokens(5);
    ASSERT_EQ(tend - t, 2);
    EXPECT_EQ(t[0].kind(), QZ_ExprToken::Op);
    EXPECT_EQ(t[0].op(), 1);
    EXPECT_EQ(t[1].kind(), QZ_ExprToken::Term);
    EXPECT_EQ(std::string(sys.Term(t[1].index())->Name()), term);
}

}  // namespace qztest
