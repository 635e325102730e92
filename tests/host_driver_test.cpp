// How the host drives a model through its passes when a pass reports a
// failure: a negative status ends the assignment runs and the equation
// passes at once and reaches the caller; other statuses keep the runs going
// until the values stand still. And how the passes of several models fill
// one system.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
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

// A model of one equation named E, counted on from what the system holds, as
// every model's passes count: x - 2 in group 1 or, a single term, the
// residual x alone without an operator, in group 2.
class OneEquationModel : public QZ_ModelTypeEx2 {
public:
    explicit OneEquationModel(bool singleTerm = false) : m_singleTerm(singleTerm) {}
    QZ_REALVARIABLE x;

    int SetUpEquations() override {
        const int n = QZ_ModelType::SetUpEquations();
        SetGroupLimits(Group());
        AddNonZero(x);
        return n + 1;
    }
    int JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) override {
        int counter = QZ_ModelType::JacPattern(rowCursor, colCursor, eqs);
        AddEquation("E", counter, Group());
        if (!m_singleTerm) AddOp(EOp_Sub, counter - 1);
        AddTerm(x, rowCursor, colCursor, counter - 1);
        if (!m_singleTerm) AddTerm(2, counter - 1);
        return counter;
    }

private:
    int Group() const { return m_singleTerm ? 2 : 1; }
    bool m_singleTerm;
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

// Two models recorded into one system as a host program records them: the
// system cleared once, both structure passes, the cursors sized from both,
// both expression passes through the same cursors. The second model's
// equation and row entries number on from the first's; its residual, a
// single term without an operator, is that term; and the two equations keep
// the name they share.
TEST(HostDriver, ModelsOfOneSystemNumberOnAndMayShareEquationNames) {
    OneEquationModel first, second(true);
    first.x.SetNumericValue(5.0);
    second.x.SetNumericValue(-3.0);
    QZ_EquationSystem system;
    QZ_EquationSystem::SetCurrent(&system);
    system.Clear();
    EXPECT_EQ(first.SetUpEquations(), 1);
    EXPECT_EQ(second.SetUpEquations(), 2);
    system.PrepareCursors();
    std::int64_t* row = system.RowCursor();
    std::int64_t* col = system.ColCursor();
    EXPECT_EQ(first.JacPattern(row, col, nullptr), 1);
    EXPECT_EQ(second.JacPattern(row, col, nullptr), 2);
    QZ_EquationSystem::SetCurrent(nullptr);

    ASSERT_TRUE(system.Problems().empty()) << system.Problems().front();
    ASSERT_EQ(system.ExpressionCount(), 2u);
    EXPECT_STREQ(system.Name(0), "E");
    EXPECT_STREQ(system.Name(1), "E");
    EXPECT_EQ(system.Group(1), 2);
    EXPECT_EQ(system.Rows(), (QZ_CursorArray::Vector{0, 1}));
    EXPECT_EQ(system.Cols(), (QZ_CursorArray::Vector{0, 1}));
    EXPECT_EQ(system.Residual(0), 3.0);
    const auto [begin, end] = system.Tokens(1);
    EXPECT_EQ(end - begin, 1);
    EXPECT_EQ(system.Residual(1), -3.0);
    std::vector<std::pair<std::int64_t, double>> jacobian;
    system.JacobianRow(1, jacobian);
    EXPECT_EQ(jacobian, (std::vector<std::pair<std::int64_t, double>>{{1, 1.0}}));
}

}  // namespace
