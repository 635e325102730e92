// The cursor arrays of an equation system, in a program whose operator new
// is the host allocator (this test program is built with the program's
// allocation operators): without room for them under the limit, making them
// is a failure status, not an exception, and the expression pass does not
// run.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace {

// One equation of many non-zeros; with `leaveNoRoom` its structure pass ends
// by setting the limit where the process stands.
class ManyNonZeros : public QZ_ModelTypeEx2 {
public:
    QZ_REALVARIABLE x;
    bool leaveNoRoom = false;
    int expressionPasses = 0;

    int SetUpEquations() override {
        const int n = QZ_ModelType::SetUpEquations();
        SetGroupLimits(1);
        for (int i = 0; i < kNonZeros; ++i) AddNonZero(x);
        if (leaveNoRoom) qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 1);
        return n + 1;
    }
    int JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) override {
        ++expressionPasses;
        int counter = QZ_ModelType::JacPattern(rowCursor, colCursor, eqs);
        AddEquation("E", counter, 1);
        for (int i = 0; i < kNonZeros; ++i) AddTerm(x, rowCursor, colCursor, counter - 1);
        return counter;
    }
    static constexpr int kNonZeros = 4096;
};

TEST(CursorArraysUnderTheLimit, WithoutRoomTheExpressionPassFailsWithoutRunning) {
    ManyNonZeros model;
    QZ_EquationSystem system;
    model.leaveNoRoom = true;
    qzhost::EquationPassResult r;
    bool thrown = false;
    try {
        r = qzhost::RunEquationPasses(model, system);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    qzhost::SetAllocationLimit(0);
    EXPECT_FALSE(thrown) << "a refusal left the passes as an exception";
    EXPECT_EQ(r.structure, 1);
    EXPECT_EQ(r.expression, -1);
    EXPECT_EQ(model.expressionPasses, 0);
    EXPECT_TRUE(system.Rows().empty());
    EXPECT_TRUE(system.Cols().empty());
    // The same system and model record again with room.
    model.leaveNoRoom = false;
    r = qzhost::RunEquationPasses(model, system);
    EXPECT_EQ(r.expression, 1);
    EXPECT_EQ(r.rowAdvance, ManyNonZeros::kNonZeros);
    EXPECT_EQ(system.Rows().size(), static_cast<std::size_t>(ManyNonZeros::kNonZeros));
    EXPECT_TRUE(system.Problems().empty());
}

}  // namespace
