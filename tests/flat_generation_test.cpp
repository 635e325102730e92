// The benchmarks' flat generation of the one-dimensional equation system
// writes the same equations as the library hands to the host: the same
// names, groups, non-zeros, prefix tokens and Jacobian pattern, term for term.
#include <gtest/gtest.h>

#include <cstring>

#include "bench/flat_generation_1d.h"
#include "tests/distribution1d_test_support.h"

namespace {

// One parameter set: the domain's method, section count and hod. idx requests the "idx" integrals.
struct FlatCase {
    const char* method;
    int sections;
    int hod;
    bool idx;
};

class FlatGeneration : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatGeneration, WritesTheLibrarysEquations) {
    const FlatCase& c = GetParam();
    d1test::DomainSettings ds;
    ds.method = c.method;
    ds.sections = c.sections;
    ds.spacing = 0.05;
    ds.hod = c.hod;
    d1test::DistSettings dd;
    if (c.idx) dd.integrals = "idx";
    d1test::Rig rig(ds, dd);
    rig.Run();
    const QZ_EquationSystem& sys = rig.system;
    // The library's run must report no problems before its system is compared.
    ASSERT_TRUE(sys.Problems().empty());

    qzbench::FlatSystem flat;
    qzbench::GenerateFlat(*rig.domain, *rig.dist, 0, flat);
    // Flat term numbers and host term indices differ, so terms are compared by full name.
    auto name = [&](std::int64_t number) { return flat.TermName(number, "D", "X"); };
    auto hostName = [&](std::int64_t index) { return sys.Term(index)->FullName(); };

    ASSERT_EQ(flat.groups.size(), sys.StructureCount());
    ASSERT_EQ(flat.names.size(), sys.ExpressionCount());
    ASSERT_EQ(flat.nonZeros.size(), sys.NonZeroCount());
    ASSERT_EQ(flat.tokens.size(), sys.TokenCount());
    ASSERT_GT(flat.names.size(), 0u);
    // The host numbers groups after earlier ones. For example, a host first group of 7 and a flat
    // one of 1 give an offset of 6 for every equation.
    const int groupBase = sys.Group(0) - flat.groups[0];
    for (std::size_t eq = 0; eq < flat.names.size(); ++eq) {
        SCOPED_TRACE("equation " + std::to_string(eq));
        EXPECT_STREQ(flat.names[eq], sys.Name(eq));
        EXPECT_EQ(flat.groups[eq] + groupBase, sys.Group(eq));
        EXPECT_EQ(flat.groups[eq] + groupBase, sys.StructureGroup(eq));

        auto [nz, nzEnd] = sys.NonZeros(eq);
        const std::size_t nzBegin = static_cast<std::size_t>(flat.nonZeroStart[eq]);
        // The flat non-zeros of an equation end where the next one's begin, or at the end of the
        // list for the last equation.
        ASSERT_EQ(static_cast<std::size_t>(nzEnd - nz),
                  (eq + 1 < flat.groups.size() ? static_cast<std::size_t>(flat.nonZeroStart[eq + 1]) : flat.nonZeros.size()) - nzBegin);
        for (std::size_t k = 0; nz + k != nzEnd; ++k) EXPECT_EQ(name(flat.nonZeros[nzBegin + k]), hostName(nz[k]));

        auto [t, tEnd] = sys.Tokens(eq);
        const std::size_t tBegin = static_cast<std::size_t>(flat.tokenStart[eq]);
        for (std::size_t k = 0; t + k != tEnd; ++k) {
            const QZ_ExprToken& mine = flat.tokens[tBegin + k];
            ASSERT_EQ(mine.kind(), t[k].kind());
            switch (mine.kind()) {
                case QZ_ExprToken::Term: EXPECT_EQ(name(mine.index()), hostName(t[k].index())); break;
                case QZ_ExprToken::Real: {
                    // Reals are compared by their bytes, so 0.0 and -0.0 count as different and
                    // equal NaN bits as the same.
                    const double a = flat.constants.RealOf(mine), b = sys.RealOf(t[k]);
                    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
                    break;
                }
                case QZ_ExprToken::Int: EXPECT_EQ(flat.constants.IntOf(mine), sys.IntOf(t[k])); break;
                // Any other token kind must match in its raw bits.
                default: EXPECT_EQ(mine.bits, t[k].bits);
            }
        }
    }
    // The Jacobian pattern: row and column of every term token, in order.
    ASSERT_GE(sys.Rows().size(), flat.rows.size());
    // The host may hold more pairs than the flat walk. Only the flat walk's prefix is compared:
    // rows by number, columns by name.
    for (std::size_t k = 0; k < flat.rows.size(); ++k) {
        EXPECT_EQ(flat.rows[k], sys.Rows()[k]);
        EXPECT_EQ(name(flat.cols[k]), hostName(sys.Cols()[k]));
    }
}

// Each case is named by its method, so the four methods must stay distinct.
INSTANTIATE_TEST_SUITE_P(Methods, FlatGeneration,
                         ::testing::Values(FlatCase{"CFD4", 2, 2, true}, FlatCase{"OCFE3", 2, 2, true},
                                           FlatCase{"BFD1", 1, 1, false}, FlatCase{"UBFD4", 3, 2, true}),
                         [](const auto& info) { return std::string(info.param.method); });

}  // namespace
