// The check that a distribution's expression pass needs the group base of a
// structure pass of the same object, shared by the passes tests over two and
// three axes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "host/qz_driver.h"
#include "host/qz_equations.h"

namespace qztest {

// On a fresh rig: group base and counts start at zero; the expression pass
// alone reports a failure and adds nothing; after the rig's structure pass it
// succeeds.
template <class Rig>
void ExpectExpressionPassNeedsStructurePass(Rig& rig) {
    EXPECT_EQ(rig.dist->m_firstGroup, 0);
    EXPECT_EQ(rig.dist->m_localEqnCount, 0);
    EXPECT_EQ(rig.dist->m_localJacCount, 0);
    QZ_EquationSystem sys;
    QZ_EquationSystem::SetCurrent(&sys);
    std::int64_t* row = nullptr;
    std::int64_t* col = nullptr;
    EXPECT_LT(rig.dist->JacPattern(row, col, nullptr), 0);
    EXPECT_EQ(sys.ExpressionCount(), 0u);
    QZ_EquationSystem::SetCurrent(nullptr);
    EXPECT_GT(rig.Run().expression, 0);
}

}  // namespace qztest
