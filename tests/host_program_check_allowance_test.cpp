// The host program's check allows in every dimension for the rounding of the
// node locations, which does not shrink with the spacing: correct systems
// whose data carry that rounding are judged exact on one axis, on two and on
// three alike, and the check reports them exact with exit code 0. Where the
// nodes are so far from 0 for their spacing that the allowance could hide a
// wrong coefficient, the rules are not judged, with exit code 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host_program_support.h"

namespace {

using qztest::Program;
using qztest::ProgramRun;
using qztest::Shown;

TEST(HostProgramCheckAllowance, RoundedNodeLocationsAreAllowedForInEveryDimension) {
    // A CFD4 axis of two sections far from 0, a millionth long, on each command.
    const auto farAxis = [](const std::string& command, const std::string& prefix) {
        return std::vector<std::string>{command, prefix + "method", "CFD4", prefix + "sections", "2",
                                        prefix + "section-location", "1=1e6", prefix + "section-location",
                                        "2=1000000.0004", prefix + "length", "1e-3", "--check", "3"};
    };
    const struct Case {
        std::vector<std::string> args;
        int degree;
    } cases[] = {
        // The x integral rows over 10^4 node intervals: the rounding of an
        // interval's length is that of its location.
        {{"dist1d", "--spacing", "0.0001", "--integrals", "idx", "--check", "1"}, 1},
        {{"dist2d", "--x-spacing", "0.0001", "--y-spacing", "0.5", "--integrals", "idx", "--check", "1"}, 1},
        {{"dist3d", "--x-spacing", "0.0001", "--y-spacing", "0.5", "--z-spacing", "0.5", "--integrals", "idx",
          "--check", "1"},
         1},
        {farAxis("dist1d", "--"), 3},
        {farAxis("dist2d", "--x-"), 3},
        {farAxis("dist3d", "--x-"), 3},
    };
    for (const Case& c : cases) {
        std::string command;
        for (const std::string& a : c.args) command += a + " ";
        ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.err << run.out;
        EXPECT_NE(run.out.find("every rule built for degree " + std::to_string(c.degree) + " is exact"),
                  std::string::npos)
            << command << "\n" << run.out;
        EXPECT_EQ(run.out.find("NOT EXACT"), std::string::npos) << command;
    }
}

TEST(HostProgramCheckAllowance, NodesTooFarFromZeroForTheirSpacingAreNotJudged) {
    // The rounding of a location a million million from 0 is 1e-4, near a
    // node interval of 1e-3 / 8; of one at 1e15 it is 0.125, a node interval.
    const std::vector<std::string> cases[] = {
        {"dist1d", "--integrals", "idx", "--section-location", "1=1e15", "--length", "1", "--check", "1"},
        {"dist1d", "--integrals", "idx", "--section-location", "1=1e12", "--length", "1e-3", "--check", "1"},
        {"dist1d", "--method", "CFD4", "--hod", "2", "--section-location", "1=1e12", "--length", "1e-3", "--check",
         "4"},
        {"dist2d", "--x-section-location", "1=1e12", "--x-length", "1e-3", "--integrals", "idx,idxdy", "--check",
         "1"},
        {"dist3d", "--z-section-location", "1=1e12", "--z-length", "1e-3", "--check", "1"},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, 3) << Shown(args) << "\n" << run.err << run.out;
        EXPECT_NE(run.out.find("not judged: its nodes are too far from 0 for their spacing"), std::string::npos)
            << Shown(args) << "\n" << run.out;
        EXPECT_NE(run.out.find("\nsome rule is not judged: its nodes are too far from 0 for their spacing"),
                  std::string::npos)
            << Shown(args) << "\n" << run.out;
        EXPECT_EQ(run.out.find("NOT EXACT"), std::string::npos) << Shown(args) << "\n" << run.out;
        EXPECT_EQ(run.out.find("every rule built for"), std::string::npos) << Shown(args) << "\n" << run.out;
    }
}

}  // namespace
