// The host program's dist2d command, run as a user runs it: a model of two
// sections on each axis checked exact, every method on each axis checked on
// a polynomial in x and y, the equation file, and refused settings of either
// axis, among them a model past the host's 32-bit counts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/method_settings.h"

namespace {

using qztest::Between;
using qztest::NumberAfter;
using qztest::Program;
using qztest::ProgramRun;

using qztest::kMethodCount;
using qztest::kMethods;

TEST(HostProgramDist2D, TwoSectionsOnEachAxisAreExact) {
    ProgramRun run = Program({"dist2d", "--x-method", "CFD4", "--x-sections", "2", "--x-section-location", "2=0.3",
                              "--x-hod", "2", "--y-method", "OCFE3", "--y-sections", "2", "--y-hod", "2",
                              "--integrals", "idx,idy,idxdy", "--check", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("every rule built for degree 3 is exact"), std::string::npos) << run.out;
}

// Each method on x against another on y, both axes over two sections of
// different spacings, with second derivatives and all three integrals:
// every residual vanishes on p(x) p(y) with p a straight line.
class Dist2DEveryMethod : public ::testing::TestWithParam<int> {};

TEST_P(Dist2DEveryMethod, ResidualsVanishOnALine) {
    const std::string x = kMethods[GetParam()], y = kMethods[(GetParam() + 7) % kMethodCount];
    ProgramRun run = Program({"dist2d", "--x-method", x, "--x-sections", "2", "--x-section-location", "2=0.4",
                              "--x-section-spacing", "2=0.05", "--x-hod", "2", "--y-method", y, "--y-sections", "2",
                              "--y-section-spacing=1=0.1", "--y-hod", "2", "--y-boundary", "Forward", "--integrals",
                              "idx,idy,idxdy", "--check", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("every rule built for degree 1 is exact"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("X: " + x + ", 2 section(s)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Y: " + y + ", 2 section(s)"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Methods, Dist2DEveryMethod, ::testing::Range(0, kMethodCount));

// The equation file: a header naming both axes, then one line per equation
// whose non-zeros are its terms in token order, x index first.
TEST(HostProgramDist2D, EquationFileListsEachEquationsTermsAsItsNonZeros) {
    const qztest::FreshFolder folder;
    const std::string file = folder.In("equations.jsonl");
    ProgramRun run = Program({"dist2d", "--x-method", "CFD2", "--y-method", "OCFE2", "--y-sections", "2",
                              "--y-hod", "2", "--integrals", "idy", "--equations", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    EXPECT_NE(header.find("\"x\":{\"method\":\"CFD2\""), std::string::npos) << header;
    EXPECT_NE(header.find("\"y\":{\"method\":\"OCFE2\",\"sections\":2"), std::string::npos) << header;
    long equations = 0;
    bool sawYSection = false, sawTwoIndices = false, sawNodes = false;
    for (std::string line; std::getline(in, line);) {
        sawNodes = sawNodes || line.find("\"kind\":\"nodes\",\"x\":[") != std::string::npos;
        if (line.find("\"kind\":\"equation\"") == std::string::npos) continue;
        ++equations;
        const std::vector<std::string> lists = Between(line, "\"nonZeros\":[", "]");
        ASSERT_EQ(lists.size(), 1u) << line;
        EXPECT_EQ(Between(lists[0], "\"", "\""), Between(line, "{\"term\":\"", "\"}")) << line;
        sawYSection = sawYSection || line.find("Y.SECTION(2).ELEMENTLENGTH") != std::string::npos;
        sawTwoIndices = sawTwoIndices || line.find("\"D.DDY(3,4)\"") != std::string::npos;
    }
    EXPECT_EQ(equations, NumberAfter(header, "equations"));
    EXPECT_GT(equations, 0);
    EXPECT_TRUE(sawYSection);
    EXPECT_TRUE(sawTwoIndices);
    EXPECT_TRUE(sawNodes);
}

struct Refusal {
    std::vector<std::string> args;
    const char* says;
};

TEST(HostProgramDist2D, BadSettingsOfEitherAxisAreRefusedWithAMessage) {
    const std::vector<Refusal> cases = {
        {{"dist2d", "--x-method", "CFD3"}, "CFD3"},
        {{"dist2d", "--y-length", "-1"}, "--y-length"},
        {{"dist2d", "--y-section-spacing", "2"}, "--y-section-spacing"},
        {{"dist2d", "--z-method", "BFD1"}, "unknown option '--z-method'"},
        {{"dist2d", "--x-used-order"}, "--x-used-order needs a value"},
        {{"dist2d", "--check", "9"}, "--check"},
        {{"dist2d", "--integrals", "idx,foo"}, "unknown integral \"foo\""},
        {{"dist2d", "--y-order", "1", "--y-used-order", "2"}, "HIGHESTORDERYDERIVATIVEUSED 2 is above"},
        {{"dist2d", "--x-order", "-1"}, "--x-order"},
        {{"dist2d", "--equations", "/nonexistent/dir/e.jsonl"}, "cannot write the equation file"},
    };
    for (const Refusal& c : cases) {
        ProgramRun run = Program(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A model whose equation or non-zero count could pass the host's 32 bits is
// refused at once, with its bound, the limit and what to change: two axes of
// 8001 nodes with second derivatives and every integral.
TEST(HostProgramDist2D, ModelPastTheHostsCountsIsRefusedWithItsBound) {
    ProgramRun run = Program({"dist2d", "--x-spacing", "1.25e-4", "--y-spacing", "1.25e-4", "--x-hod", "2", "--y-hod",
                              "2", "--integrals", "idx,idy,idxdy"});
    qztest::ExpectHostCountRefusal(run, "a larger --x-spacing or --y-spacing");
}

}  // namespace
