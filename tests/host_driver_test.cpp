// How the host drives a model through its passes when a pass reports a
// failure: a negative status ends the assignment runs and the equation
// passes at once and reaches the caller; other statuses keep the runs going
// until the values stand still.
#include <gtest/gtest.h>

#include <vector>

#include "host/qz_host.h"

namespace {

// A model whose passes return the statuses it is given, one per call (the
// last one repeated), and whose assignment runs change a value until
// `changingRuns` runs have been made.
class ScriptedModel : public QZ_ModelType {
public:
    std::vector<long> assignmentStatus{0};
    int changingRuns = 0;
    int structureStatus = 0;
    int assignmentCalls = 0, structureCalls = 0, expressionCalls = 0;
    QZ_REALPARAMETER value;

    long ExecuteAssignments(int, int) override {
        const long status = assignmentStatus[std::min<std::size_t>(assignmentCalls, assignmentStatus.size() - 1)];
        ++assignmentCalls;
        if (assignmentCalls <= changingRuns) value.Assign(QZ_Value(static_cast<double>(assignmentCalls), 0u));
        return status;
    }
    int SetUpEquations() override {
        ++structureCalls;
        return structureStatus;
    }
    int JacPattern(std::int64_t*&, std::int64_t*&, QZ_EquationType**) override {
        ++expressionCalls;
        return 0;
    }
};

struct AssignmentCase {
    const char* what;
    std::vector<long> statuses;
    int changingRuns;
    long status;  // what the driver returns
    int runs;
    bool settled;
};

TEST(HostDriver, AssignmentRunsStopAtTheFirstFailureAndOtherwiseUntilNothingChanges) {
    const std::vector<AssignmentCase> cases = {
        {"fails at once, changing values", {-1}, 10, -1, 1, false},
        {"fails at once, changing nothing", {-1}, 0, -1, 1, false},
        {"fails on the third run", {0, 0, -7}, 10, -7, 3, false},
        {"settles on the third run", {0}, 2, 0, 3, true},
        {"positive statuses settle too", {2}, 1, 2, 2, true},
        {"never settles", {0}, 100, 0, 10, false},
    };
    for (const AssignmentCase& c : cases) {
        ScriptedModel model;
        model.assignmentStatus = c.statuses;
        model.changingRuns = c.changingRuns;
        int runs = 0;
        bool settled = !c.settled;
        EXPECT_EQ(qzhost::RunAssignmentsToRest(model, 3, 7, 10, &runs, &settled), c.status) << c.what;
        EXPECT_EQ(runs, c.runs) << c.what;
        EXPECT_EQ(model.assignmentCalls, c.runs) << c.what;
        EXPECT_EQ(settled, c.settled) << c.what;
    }
}

TEST(HostDriver, FailedStructurePassEndsThePassesWithItsStatus) {
    for (int status : {-1, -3}) {
        ScriptedModel model;
        model.structureStatus = status;
        QZ_EquationSystem system;
        const qzhost::EquationPassResult r = qzhost::RunEquationPasses(model, system);
        EXPECT_EQ(r.structure, status);
        EXPECT_EQ(model.expressionCalls, 0) << "the expression pass ran after a failed structure pass";
        EXPECT_EQ(QZ_EquationSystem::Current(), nullptr);
    }
    ScriptedModel model;
    model.structureStatus = 0;
    QZ_EquationSystem system;
    const qzhost::EquationPassResult r = qzhost::RunEquationPasses(model, system);
    EXPECT_EQ(r.structure, 0);
    EXPECT_EQ(model.expressionCalls, 1);
}

// A model of one equation, x - 2, counted on from what the system holds, as
// every model's passes count.
class OneEquationModel : public QZ_ModelTypeEx2 {
public:
    QZ_REALVARIABLE x;

    int SetUpEquations() override {
        const int n = QZ_ModelType::SetUpEquations();
        SetGroupLimits(1);
        AddNonZero(x);
        return n + 1;
    }
    int JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) override {
        int counter = QZ_ModelType::JacPattern(rowCursor, colCursor, eqs);
        AddEquation("E", counter, 1);
        AddOp(EOp_Sub, counter - 1);
        AddTerm(x, rowCursor, colCursor, counter - 1);
        AddTerm(2, counter - 1);
        return counter;
    }
};

// A system that a run has used holds the next run alone: its equations, its
// non-zeros and the row and column entries of its cursors, all from 0.
TEST(HostDriver, EachRunOfThePassesStartsTheSystemAfresh) {
    OneEquationModel model;
    QZ_EquationSystem system;
    for (int run = 1; run <= 2; ++run) {
        const qzhost::EquationPassResult r = qzhost::RunEquationPasses(model, system);
        EXPECT_EQ(r.structure, 1) << "run " << run;
        EXPECT_EQ(r.expression, 1) << "run " << run;
        EXPECT_EQ(r.rowAdvance, 1) << "run " << run;
        EXPECT_EQ(system.StructureCount(), 1u) << "run " << run;
        EXPECT_EQ(system.ExpressionCount(), 1u) << "run " << run;
        EXPECT_EQ(system.Rows(), (QZ_CursorArray::Vector{0})) << "run " << run;
        EXPECT_EQ(system.Cols(), (QZ_CursorArray::Vector{0})) << "run " << run;
        EXPECT_TRUE(system.Problems().empty()) << "run " << run << ": " << system.Problems().front();
    }
}

}  // namespace
