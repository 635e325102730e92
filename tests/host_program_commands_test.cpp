// The host program's model commands, run as a user runs them: the equations
// of a distributed variable checked on a polynomial for every method, the
// equation file, refused settings and an interpolation call site.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host_program_support.h"

namespace {

using qztest::Between;
using qztest::NumberAfter;
using qztest::Program;
using qztest::ProgramRun;

TEST(HostProgramCommands, DefaultDistributionRunIsExact) {
    ProgramRun run = Program({"dist1d"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("every rule built for degree 4 is exact"), std::string::npos) << run.out;
}

// Every method over two sections of different spacing, with second
// derivatives and the integral: every residual vanishes on a straight line.
class EveryMethod : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryMethod, ResidualsVanishOnALine) {
    ProgramRun run = Program({"dist1d", "--method", GetParam(), "--sections", "2", "--section-location", "2=0.4",
                       "--section-spacing", "2=0.05", "--hod", "2", "--integrals", "idx", "--check", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("every rule built for degree 1 is exact"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Methods, EveryMethod,
                         ::testing::Values("BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2",
                                           "OCFE3", "OCFE4"));

// The equation file: one header line, then one line per equation whose
// non-zeros are its variable and parameter terms in the order of its tokens.
TEST(HostProgramCommands, EquationFileListsEachEquationsTermsAsItsNonZeros) {
    const std::string file = ::testing::TempDir() + "qz_equations.jsonl";
    ProgramRun run = Program({"dist1d", "--method", "OCFE3", "--sections", "2", "--hod", "2", "--integrals", "idx",
                       "--equations", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    const long declared = NumberAfter(header, "equations");
    long equations = 0;
    bool sawSectionTerm = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"kind\":\"equation\"") == std::string::npos) continue;
        ++equations;
        const std::vector<std::string> lists = Between(line, "\"nonZeros\":[", "]");
        ASSERT_EQ(lists.size(), 1u) << line;
        EXPECT_EQ(Between(lists[0], "\"", "\""), Between(line, "{\"term\":\"", "\"}")) << line;
        sawSectionTerm = sawSectionTerm || line.find("X.SECTION(2).ELEMENTLENGTH") != std::string::npos;
    }
    EXPECT_EQ(equations, declared);
    EXPECT_GT(equations, 0);
    EXPECT_TRUE(sawSectionTerm);
    std::remove(file.c_str());
}

struct Refusal {
    std::vector<std::string> args;
    const char* says;
};

TEST(HostProgramCommands, BadSettingsAreRefusedWithAMessage) {
    const std::vector<Refusal> cases = {
        {{"dist1d", "--method", "CFD3"}, "CFD3"},
        {{"dist1d", "--length", "-1"}, "length"},
        {{"domain", "--spacing", "0"}, "spacing"},
        {{"domain", "--sections", "2", "--section-spacing", "3=0.1"}, "3"},
        {{"interp", "--x", "0.5", "--a", "0,0,1", "--b", "1,2,3"}, "not strictly increasing"},
        {{"interp", "--x", "5", "--a", "0,1,2", "--b", "0,10,40", "--mode", "2"}, "outside the table"},
    };
    for (const Refusal& c : cases) {
        ProgramRun run = Program(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(HostProgramCommands, InterpolationCallSiteValueResidualAndJacobian) {
    ProgramRun run = Program({"interp", "--x", "1.5", "--a", "0,1,2", "--b", "0,10,40", "--y", "20"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Between (1, 10) and (2, 40): 10 + 0.5 * 30 = 25; the residual is Y - 25.
    EXPECT_NE(run.out.find("= 25"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("residual: -5"), std::string::npos) << run.out;
    bool xRow = false;
    std::istringstream rows(run.out);
    for (std::string row; std::getline(rows, row);)
        xRow = xRow || (row.find("  X ") == 0 && row.find("-30") != std::string::npos);
    EXPECT_TRUE(xRow) << run.out;
}

}  // namespace
