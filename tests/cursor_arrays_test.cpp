// The row and column arrays that the expression pass writes through its
// cursors: whatever the order in which a pass writes them (in sequence,
// skipping entries, going back, stopping short, preparing again), every
// entry reads what was last written to it, or -1; a cursor outside its array
// writes nothing and is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace {

struct Case {
    const char* what;
    std::size_t size;
    std::vector<int> writes;  // entry written by each term in turn
    std::vector<std::int64_t> rows;  // what the rows read afterwards
};

TEST(CursorArrays, EveryEntryReadsItsLastWriteOrMinusOne) {
    const Case cases[] = {
        {"in sequence, every entry", 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"in sequence, stopping short", 5, {0, 1}, {0, 1, -1, -1, -1}},
        {"nothing written", 3, {}, {-1, -1, -1}},
        {"skipping entries", 6, {0, 3, 5}, {0, -1, -1, 1, -1, 2}},
        {"going back over written entries", 4, {2, 0, 1}, {1, 2, 0, -1}},
        {"the same entry twice", 3, {1, 1}, {-1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QZ_EquationSystem sys;
        std::deque<QZ_REALVARIABLE> terms;
        sys.PrepareCursors(c.size);
        for (std::size_t t = 0; t < c.writes.size(); ++t) {
            terms.emplace_back(true);
            const int eq = static_cast<int>(t);
            sys.AddEquation("e", eq, 1);
            std::int64_t* row = sys.RowCursor() + c.writes[t];
            std::int64_t* col = sys.ColCursor() + c.writes[t];
            sys.AddTerm(terms.back(), row, col, eq);
            EXPECT_EQ(row, sys.RowCursor() + c.writes[t] + 1);
        }
        EXPECT_TRUE(sys.Problems().empty());
        EXPECT_EQ(std::vector<std::int64_t>(sys.Rows().begin(), sys.Rows().end()), c.rows);
        // Each equation here has one new term, numbered as the equation.
        EXPECT_EQ(std::vector<std::int64_t>(sys.Cols().begin(), sys.Cols().end()), c.rows);
    }
}

TEST(CursorArrays, PreparingAgainForgetsWhatWasWritten) {
    QZ_EquationSystem sys;
    QZ_REALVARIABLE x(true), y(true);
    sys.PrepareCursors(3);
    sys.AddEquation("e", 0, 1);
    std::int64_t* row = sys.RowCursor();
    std::int64_t* col = sys.ColCursor();
    sys.AddTerm(x, row, col, 0);
    sys.AddTerm(y, row, col, 0);
    ASSERT_EQ(sys.Rows()[1], 0);
    sys.PrepareCursors(4);
    row = sys.RowCursor() + 1;
    col = sys.ColCursor() + 1;
    sys.AddTerm(y, row, col, 0);
    EXPECT_EQ(std::vector<std::int64_t>(sys.Rows().begin(), sys.Rows().end()), (std::vector<std::int64_t>{-1, 0, -1, -1}));
    EXPECT_EQ(std::vector<std::int64_t>(sys.Cols().begin(), sys.Cols().end()), (std::vector<std::int64_t>{-1, 1, -1, -1}));
}

TEST(CursorArrays, ACursorOutsideItsArrayWritesNothing) {
    struct Off {
        const char* what;
        int row, col;  // offsets from each array's start
        const char* problem;
    };
    const Off cases[] = {
        {"row past the end", 2, 0, "row cursor outside its array at equation 0"},
        {"row before the start", -1, 0, "row cursor outside its array at equation 0"},
        {"column past the end", 0, 2, "column cursor outside its array at equation 0"},
    };
    for (const Off& c : cases) {
        SCOPED_TRACE(c.what);
        QZ_EquationSystem sys;
        QZ_REALVARIABLE x(true);
        sys.PrepareCursors(2);
        sys.AddEquation("e", 0, 1);
        // Only compared, never written through.
        std::int64_t* row = sys.RowCursor() + c.row;
        std::int64_t* col = sys.ColCursor() + c.col;
        std::int64_t* const row0 = row;
        sys.AddTerm(x, row, col, 0);
        ASSERT_EQ(sys.Problems().size(), 1u);
        EXPECT_EQ(sys.Problems()[0], c.problem);
        EXPECT_EQ(row, row0);
        EXPECT_EQ(std::vector<std::int64_t>(sys.Rows().begin(), sys.Rows().end()), (std::vector<std::int64_t>{-1, -1}));
        EXPECT_EQ(std::vector<std::int64_t>(sys.Cols().begin(), sys.Cols().end()), (std::vector<std::int64_t>{-1, -1}));
    }
}

}  // namespace
