// The host's recorded expressions: every token reads back as it was given
// (integers on both sides of the inline width, reals bit for bit, term and
// procedure indices, the refusal of a term past the system's limit), and an
// equation whose tokens reach past a chunk of the token store reads back
// contiguous and evaluates as recorded.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include "equations/rule_terms.h"
#include "framework/interpolate.h"
#include "host/qz_constant_pool.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "tests/distribution1d_test_support.h"

namespace {

using qz::rules::OpCode;

int Code(OpCode op) { return static_cast<int>(op); }

struct Terms {
    std::deque<QZ_REALVARIABLE> vars;
    QZ_REALVARIABLE& Add(double value) {
        vars.emplace_back(true);
        vars.back().SetNumericValue(value);
        return vars.back();
    }
};

void AddTerm(QZ_EquationSystem& sys, QZ_VarParam& term, int eq) {
    std::int64_t* none = nullptr;
    sys.AddTerm(term, none, none, eq);
}

// ---- the encoding at its edges ------------------------------------------------------

TEST(ExprToken, FourBytesWithKindAndPayloadAtTheirEdges) {
    using T = QZ_ExprToken;
    static_assert(sizeof(T) == 4);
    static_assert(T::kIndexMax == (1u << 29) - 1);
    static_assert(QZ_EquationSystem::kTermLimit == (1u << 29) - 1);
    struct Indexed {
        T::Kind kind;
        std::uint32_t index;
    } indexed[] = {{T::Term, 0}, {T::Term, 1}, {T::Term, T::kIndexMax - 1}, {T::Term, T::kIndexMax},
                   {T::Proc, 0}, {T::Proc, T::kIndexMax}, {T::Real, T::kIndexMax}};
    for (const Indexed& c : indexed) {
        const T t = T::Indexed(c.kind, c.index);
        EXPECT_EQ(t.kind(), c.kind) << c.index;
        EXPECT_EQ(t.index(), static_cast<std::int64_t>(c.index));
    }
    for (std::int64_t v : {T::kInlineMin, std::int64_t{-1}, std::int64_t{0}, std::int64_t{40}, T::kInlineMax}) {
        ASSERT_TRUE(T::FitsInline(v));
        EXPECT_EQ(T::Inline(T::Op, static_cast<std::int32_t>(v)).op(), v);
        EXPECT_EQ(T::Inline(T::Op, static_cast<std::int32_t>(v)).kind(), T::Op);
        EXPECT_EQ(T::Inline(T::Int, static_cast<std::int32_t>(v)).kind(), T::Int);
    }
    EXPECT_FALSE(T::FitsInline(T::kInlineMax + 1));
    EXPECT_FALSE(T::FitsInline(T::kInlineMin - 1));
}

// ---- constants through the system ---------------------------------------------------

// Each constant recorded twice as an equation of its own, all in one system
// (so that constants with equal values but other bits, or an integer and a
// real of the same bits, share one pool): each reads back, and evaluates,
// exactly as given.
TEST(ExpressionTokens, ConstantsReadBackAndEvaluateExactly) {
    const std::int64_t ints[] = {0,
                                 1,
                                 -1,
                                 QZ_ExprToken::kInlineMax,
                                 QZ_ExprToken::kInlineMax + 1,
                                 QZ_ExprToken::kInlineMin,
                                 QZ_ExprToken::kInlineMin - 1,
                                 std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min(),
                                 0x10000000};
    const std::uint64_t reals[] = {
        std::bit_cast<std::uint64_t>(0.0),
        std::bit_cast<std::uint64_t>(-0.0),
        std::bit_cast<std::uint64_t>(1.5),
        std::bit_cast<std::uint64_t>(-1.5),
        std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()),
        std::bit_cast<std::uint64_t>(-std::numeric_limits<double>::infinity()),
        std::bit_cast<std::uint64_t>(std::numeric_limits<double>::max()),
        std::bit_cast<std::uint64_t>(std::numeric_limits<double>::min()),
        0x0000000000000001ull,  // the least denormal
        0x000FFFFFFFFFFFFFull,  // the largest denormal
        0x0000000010000000ull,  // the bits of an integer recorded above
        0x7FF8000000000000ull,  // quiet NaN
        0x7FF8000000000123ull,  // quiet NaN with a payload
        0xFFF8000000000000ull,  // negative quiet NaN
        0x7FF0000000000001ull,  // signalling NaN
    };
    QZ_EquationSystem sys;
    int eq = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::int64_t v : ints) {
            sys.AddEquation("int", eq, 1);
            sys.AddInt(static_cast<int>(v), eq++);
        }
        for (std::uint64_t bits : reals) {
            sys.AddEquation("real", eq, 1);
            sys.AddReal(std::bit_cast<double>(bits), eq++);
        }
    }
    ASSERT_TRUE(sys.Problems().empty()) << sys.Problems().front();
    ASSERT_EQ(sys.ExpressionCount(), static_cast<std::size_t>(eq));
    std::size_t at = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::int64_t v : ints) {
            SCOPED_TRACE(::testing::Message() << "int " << v << " equation " << at);
            auto [t, end] = sys.Tokens(at);
            ASSERT_EQ(end - t, 1);
            EXPECT_EQ(t->kind(), QZ_ExprToken::Int);
            EXPECT_EQ(sys.IntOf(*t), v);
            EXPECT_EQ(sys.Residual(at++), static_cast<double>(v));
        }
        for (std::uint64_t bits : reals) {
            SCOPED_TRACE(::testing::Message() << "real bits " << std::hex << bits << " equation " << at);
            auto [t, end] = sys.Tokens(at);
            ASSERT_EQ(end - t, 1);
            EXPECT_EQ(t->kind(), QZ_ExprToken::Real);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(sys.RealOf(*t)), bits);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(sys.Residual(at++)), bits);
        }
    }
}

// The pool keeps each pattern once, at one place, across the growth of its
// table; a full pool refuses instead of naming a wrong constant.
TEST(ConstantPool, KeepsEachPatternOnceAtOnePlace) {
    QZ_ConstantPool pool;
    std::vector<std::uint32_t> first;
    for (std::uint64_t w = 0; w < 5000; ++w) {
        std::uint32_t at = 0;
        ASSERT_TRUE(pool.Intern(w * 0x100000001ull, at));
        first.push_back(at);
    }
    for (int round = 0; round < 2; ++round)
        for (std::uint64_t w = 5000; w-- > 0;) {
            std::uint32_t at = 0;
            ASSERT_TRUE(pool.Intern(w * 0x100000001ull, at));
            ASSERT_EQ(at, first[w]);
            ASSERT_EQ(pool.Word(at), w * 0x100000001ull);
        }
    EXPECT_EQ(pool.Size(), 5000u);
}

// ---- terms and procedure outputs --------------------------------------------------

// An expression of every operator over terms and constants evaluates, with
// its derivatives, through the system; a term past the system's limit is
// refused as a problem and its equation does not evaluate to a wrong value.
TEST(ExpressionTokens, TermsEvaluateAndATermPastTheLimitIsRefused) {
    Terms terms;
    QZ_REALVARIABLE& x = terms.Add(3.0);
    QZ_REALVARIABLE& y = terms.Add(2.0);
    QZ_REALVARIABLE& z = terms.Add(5.0);
    QZ_REALVARIABLE& past = terms.Add(7.0);
    QZ_EquationSystem sys(QZ_TokenStore::kChunkTokens, 3);
    // One(x * 1.5 + 4 / Sq(y) - z)
    sys.AddEquation("all", 0, 1);
    for (int code : {Code(OpCode::One), Code(OpCode::Sub), Code(OpCode::Add), Code(OpCode::Mul)}) sys.AddOp(code, 0);
    AddTerm(sys, x, 0);
    sys.AddReal(1.5, 0);
    sys.AddOp(Code(OpCode::Div), 0);
    sys.AddInt(4, 0);
    sys.AddOp(Code(OpCode::Sq), 0);
    AddTerm(sys, y, 0);
    AddTerm(sys, z, 0);
    ASSERT_TRUE(sys.Problems().empty()) << sys.Problems().front();
    EXPECT_EQ(sys.TermCount(), 3u);
    EXPECT_DOUBLE_EQ(sys.Residual(0), 3.0 * 1.5 + 4.0 / 4.0 - 5.0);
    std::vector<std::pair<std::int64_t, double>> row;
    sys.JacobianRow(0, row);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(sys.Term(row[0].first), &x);
    EXPECT_DOUBLE_EQ(row[0].second, 1.5);
    EXPECT_EQ(sys.Term(row[1].first), &y);
    EXPECT_DOUBLE_EQ(row[1].second, -8.0 / 8.0);
    EXPECT_EQ(sys.Term(row[2].first), &z);
    EXPECT_DOUBLE_EQ(row[2].second, -1.0);

    // x - past: the fourth term is one too many.
    sys.AddEquation("past", 1, 1);
    sys.PrepareCursors(2);
    std::int64_t* rows = sys.RowCursor();
    std::int64_t* cols = sys.ColCursor();
    sys.AddOp(Code(OpCode::Sub), 1);
    sys.AddTerm(x, rows, cols, 1);
    sys.AddTerm(past, rows, cols, 1);
    ASSERT_EQ(sys.Problems().size(), 1u);
    EXPECT_EQ(sys.Problems()[0], "too many terms");
    EXPECT_EQ(sys.TermCount(), 3u);
    EXPECT_EQ(sys.Cols()[1], -1);
    auto [t, end] = sys.Tokens(1);
    ASSERT_EQ(end - t, 3);
    EXPECT_EQ(t[2].kind(), QZ_ExprToken::Term);
    EXPECT_EQ(sys.Term(t[2].index()), nullptr);
    EXPECT_TRUE(std::isnan(sys.Residual(1)));
    // The terms it did number still evaluate.
    EXPECT_DOUBLE_EQ(sys.Residual(0), 0.5);
}

TEST(ExpressionTokens, ProcedureOutputsNameTheirProcedureAndNumber) {
    QZ_ProcedureType* proc = QZProc_INTERPOLATEFactory(false, 0);
    ASSERT_NE(proc, nullptr);
    {
        QZ_EquationSystem sys;
        for (int eq = 0; eq < 3; ++eq) {
            sys.AddEquation("[1]", eq, 1);
            sys.AddProcExpression(proc, eq + 1, eq);
        }
        ASSERT_TRUE(sys.Problems().empty()) << sys.Problems().front();
        for (std::size_t eq = 0; eq < 3; ++eq) {
            auto [t, end] = sys.Tokens(eq);
            ASSERT_EQ(end - t, 1);
            EXPECT_EQ(t->kind(), QZ_ExprToken::Proc);
            EXPECT_EQ(t->index(), static_cast<std::int64_t>(eq));
            int number = 0;
            EXPECT_EQ(sys.ProcedureOf(eq, &number), proc);
            EXPECT_EQ(number, static_cast<int>(eq) + 1);
        }
    }
    proc->Release();
}

// ---- equations across chunks ------------------------------------------------------

// Equation e is (e + 1) / 2 * (the sum of n terms from term e on): 2n + 1
// tokens. With chunks of 8 tokens the lengths below end a chunk exactly,
// start in a full chunk, reach past a chunk from its start (the chunk grows)
// and from its middle (the equation moves), with empty equations between.
// Then the same system, cleared, records the lengths in reverse into the
// chunks it kept.
TEST(ExpressionTokens, EquationsAcrossChunksReadBackContiguousAndEvaluate) {
    const std::vector<int> lengths = {2, 1, 3, 0, 5, 1, 0, 0, 8, 1, 0};  // terms; 0: no tokens
    Terms terms;
    std::vector<QZ_REALVARIABLE*> t;
    for (int k = 0; k < 10; ++k) t.push_back(&terms.Add(std::ldexp(1.0, k)));
    auto term = [&](int e, int j) { return t[static_cast<std::size_t>((e + j) % 10)]; };
    QZ_EquationSystem sys(8);
    std::vector<std::pair<std::int64_t, double>> row;
    for (const std::vector<int>& ns : {lengths, std::vector<int>(lengths.rbegin(), lengths.rend())}) {
        sys.Clear();
        std::size_t tokens = 0;
        for (int e = 0; e < static_cast<int>(ns.size()); ++e) {
            const int n = ns[static_cast<std::size_t>(e)];
            sys.AddEquation("e", e, 1);
            if (n == 0) continue;
            sys.AddOp(Code(OpCode::Mul), e);
            sys.AddReal((e + 1) * 0.5, e);
            for (int j = 0; j < n; ++j) {
                if (j + 1 < n) sys.AddOp(Code(OpCode::Add), e);
                AddTerm(sys, *term(e, j), e);
            }
            tokens += 2 * static_cast<std::size_t>(n) + 1;
        }
        ASSERT_TRUE(sys.Problems().empty()) << sys.Problems().front();
        ASSERT_EQ(sys.ExpressionCount(), ns.size());
        EXPECT_EQ(sys.TokenCount(), tokens);
        for (int e = 0; e < static_cast<int>(ns.size()); ++e) {
            SCOPED_TRACE(::testing::Message() << "equation " << e << (ns == lengths ? "" : ", reversed"));
            const int n = ns[static_cast<std::size_t>(e)];
            const auto eq = static_cast<std::size_t>(e);
            auto [begin, end] = sys.Tokens(eq);
            if (n == 0) {
                EXPECT_EQ(begin, end);
                continue;
            }
            ASSERT_EQ(end - begin, 2 * n + 1);
            double sum = 0.0;
            for (int j = 0; j < n; ++j) sum += term(e, j)->NumericValue();
            EXPECT_EQ(sys.Residual(eq), (e + 1) * 0.5 * sum);
            sys.JacobianRow(eq, row);
            ASSERT_EQ(row.size(), static_cast<std::size_t>(n));
            for (int j = 0; j < n; ++j) {
                EXPECT_EQ(sys.Term(row[static_cast<std::size_t>(j)].first), term(e, j));
                EXPECT_EQ(row[static_cast<std::size_t>(j)].second, (e + 1) * 0.5);
            }
        }
    }
}

// A distribution's passes into stores of small chunks record exactly what
// one of the usual chunk size records, and every equation evaluates the same.
class SmallChunks : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SmallChunks, RecordTheSameSystemAsOneChunk) {
    d1test::DomainSettings ds;
    ds.method = "CFD4";
    ds.sections = 2;
    ds.spacing = 0.05;
    ds.hod = 2;
    d1test::DistSettings dd;
    dd.integrals = "idx";
    d1test::Rig rig(ds, dd);
    rig.Run();
    d1test::GiveValues(rig, d1test::TestPolynomial(4));
    const QZ_EquationSystem& whole = rig.system;
    QZ_EquationSystem chunked(GetParam());
    qzhost::RunEquationPasses(*rig.dist, chunked);
    ASSERT_TRUE(chunked.Problems().empty()) << chunked.Problems().front();
    ASSERT_EQ(chunked.ExpressionCount(), whole.ExpressionCount());
    ASSERT_EQ(chunked.TokenCount(), whole.TokenCount());
    std::size_t breaks = 0;
    const QZ_ExprToken* last = nullptr;
    std::vector<std::pair<std::int64_t, double>> a, b;
    for (std::size_t eq = 0; eq < whole.ExpressionCount(); ++eq) {
        SCOPED_TRACE(::testing::Message() << "equation " << eq);
        auto [t, tend] = chunked.Tokens(eq);
        auto [w, wend] = whole.Tokens(eq);
        ASSERT_EQ(tend - t, wend - w);
        for (std::ptrdiff_t k = 0; k < wend - w; ++k) ASSERT_EQ(t[k].bits, w[k].bits) << "token " << k;
        breaks += last && t != last;
        last = tend;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(chunked.Residual(eq)), std::bit_cast<std::uint64_t>(whole.Residual(eq)));
        chunked.JacobianRow(eq, a);
        whole.JacobianRow(eq, b);
        EXPECT_EQ(a, b);
    }
    EXPECT_GT(breaks, 0u) << "no equation started a chunk";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallChunks, ::testing::Values(std::size_t{7}, std::size_t{64}, std::size_t{1000}));

}  // namespace
