// The equation system's numbering of terms: first sight gives the next
// number, every later sighting the same one, whether the term comes straight
// from an array lookup or not; clearing the system starts a new numbering;
// a term that goes away leaves no dangling entry, also when its array moves
// its slots or the system has gone first. Two-key arrays number their
// elements the same way.
#include <gtest/gtest.h>

#include <memory>

#include "framework/typed_array.h"
#include "host/qz_host.h"

namespace {

using Array = QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>;

TEST(TermNumbering, FirstSightNumbersAndLaterSightingsAgree) {
    Array a;
    QZ_REALVARIABLE other;
    QZ_EquationSystem sys;
    // Sightings: through a lookup just before, and without one.
    EXPECT_EQ(sys.TermIndex(a(5)), 0);
    EXPECT_EQ(sys.TermIndex(other), 1);
    EXPECT_EQ(sys.TermIndex(a(7)), 2);
    QZ_REALVARIABLE& five = a(5);
    EXPECT_EQ(sys.TermIndex(a(7)), 2);
    EXPECT_EQ(sys.TermIndex(five), 0);  // the latest lookup found another element
    EXPECT_EQ(sys.TermIndex(a(5)), 0);
    EXPECT_EQ(sys.TermIndex(other), 1);
    // A key in front moves every slot: the numbers stay.
    EXPECT_EQ(sys.TermIndex(a(1)), 3);
    EXPECT_EQ(sys.TermIndex(a(5)), 0);
    EXPECT_EQ(sys.TermIndex(a(7)), 2);
    ASSERT_EQ(sys.TermCount(), 4u);
    EXPECT_EQ(sys.Term(0), &a(5));
    EXPECT_EQ(sys.Term(2), &a(7));
    EXPECT_EQ(sys.Term(4), nullptr);
    EXPECT_EQ(sys.Term(-1), nullptr);

    // A cleared system numbers afresh, in the new order of first sight.
    sys.Clear();
    EXPECT_EQ(sys.TermCount(), 0u);
    EXPECT_EQ(sys.TermIndex(a(7)), 0);
    EXPECT_EQ(sys.TermIndex(other), 1);
    EXPECT_EQ(sys.TermIndex(a(5)), 2);
    EXPECT_EQ(sys.TermIndex(a(7)), 0);
    EXPECT_EQ(sys.Term(2), &a(5));
}

TEST(TermNumbering, TwoKeyLookupsAgreeAcrossSlotMoves) {
    QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE> a;
    QZ_REALVARIABLE other;
    QZ_EquationSystem sys;
    EXPECT_EQ(sys.TermIndex(a(2, 5)), 0);
    EXPECT_EQ(sys.TermIndex(other), 1);
    EXPECT_EQ(sys.TermIndex(a(2, 7)), 2);
    QZ_REALVARIABLE& first = a(2, 5);
    EXPECT_EQ(sys.TermIndex(a(2, 7)), 2);
    EXPECT_EQ(sys.TermIndex(first), 0);  // the latest lookup found another element
    EXPECT_EQ(sys.TermIndex(a(2, 5)), 0);
    // A key in front on either axis moves every slot: the numbers stay.
    EXPECT_EQ(sys.TermIndex(a(1, 5)), 3);
    EXPECT_EQ(sys.TermIndex(a(2, 5)), 0);
    EXPECT_EQ(sys.TermIndex(a(2, 1)), 4);
    EXPECT_EQ(sys.TermIndex(a(2, 7)), 2);
    EXPECT_EQ(sys.TermIndex(a(1, 5)), 3);
    ASSERT_EQ(sys.TermCount(), 5u);
    EXPECT_EQ(sys.Term(0), &a(2, 5));
    EXPECT_EQ(sys.Term(3), &a(1, 5));
    EXPECT_EQ(sys.Term(4), &a(2, 1));

    sys.Clear();
    EXPECT_EQ(sys.TermIndex(a(2, 7)), 0);
    EXPECT_EQ(sys.TermIndex(a(2, 5)), 1);
    EXPECT_EQ(sys.TermIndex(a(2, 7)), 0);
    EXPECT_EQ(sys.Term(1), &a(2, 5));
}

TEST(TermNumbering, ATermThatGoesAwayIsForgotten) {
    QZ_EquationSystem sys;
    auto a = std::make_unique<Array>();
    auto loose = std::make_unique<QZ_REALVARIABLE>();
    EXPECT_EQ(sys.TermIndex(a->operator()(2)), 0);
    EXPECT_EQ(sys.TermIndex(*loose), 1);
    EXPECT_EQ(sys.TermIndex(a->operator()(3)), 2);
    loose.reset();
    EXPECT_EQ(sys.Term(1), nullptr);
    EXPECT_NE(sys.Term(0), nullptr);
    a.reset();  // its elements go with it
    EXPECT_EQ(sys.Term(0), nullptr);
    EXPECT_EQ(sys.Term(2), nullptr);
    EXPECT_EQ(sys.TermCount(), 3u);

    // A term numbered by an earlier fill, or by a system that has gone,
    // touches no system when it goes.
    auto b = std::make_unique<Array>();
    QZ_REALVARIABLE& kept = (*b)(1);
    {
        QZ_EquationSystem gone;
        EXPECT_EQ(gone.TermIndex((*b)(1)), 0);
    }
    EXPECT_EQ(sys.TermIndex(kept), 3);
    sys.Clear();
    EXPECT_EQ(sys.TermIndex((*b)(2)), 0);
    b.reset();
    EXPECT_EQ(sys.Term(0), nullptr);
}

}  // namespace
