// The check near the largest double: where a row's data, residual or
// allowance overflow (an element length whose square does, an integral over
// a long interval, a cell integral as the product of its axes' integrals),
// the rule is reported as not judged, with exit code 3, never "NOT EXACT";
// just shorter domains of the same models are still checked exact. The
// largest residual and its relative size shown for such a rule are those of
// its rows that did not overflow ("-" when none is left).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host_program_support.h"

namespace {

using qztest::Program;
using qztest::ProgramRun;
using qztest::Shown;

TEST(HostProgramCheckOverflow, RowsWhoseNumbersOverflowAreNotJudged) {
    const std::string notJudged = "not judged: its numbers overflow";
    const auto square = [](const std::string& command, const std::string& length, const std::string& integral) {
        std::vector<std::string> args{command};
        for (char axis : std::string(command == "dist2d" ? "xy" : "xyz"))
            args.insert(args.end(), {std::string("--") + axis + "-length", length});
        args.insert(args.end(), {"--integrals", integral, "--check", "1"});
        return args;
    };
    const struct Case {
        std::vector<std::string> args;
        bool overflows;
    } cases[] = {
        // Second derivatives: the element length's square overflows from
        // about 1.07e155 of length (8 elements).
        {{"dist1d", "--method", "CFD4", "--hod", "2", "--length", "1e160", "--check", "4"}, true},
        {{"dist1d", "--method", "CFD4", "--hod", "2", "--length", "1e155", "--check", "4"}, false},
        // CFD4's integral rows.
        {{"dist1d", "--method", "CFD4", "--integrals", "idx", "--length", "1e306", "--check", "4"}, true},
        {{"dist1d", "--method", "CFD4", "--integrals", "idx", "--length", "5e305", "--check", "4"}, false},
        // The cell integral, a product over the axes.
        {square("dist2d", "4.4e307", "idxdy"), true},
        {square("dist2d", "1e155", "idxdy"), true},
        {square("dist2d", "1e154", "idxdy"), false},
        {square("dist3d", "1e104", "idxdydz"), true},
        {square("dist3d", "1e103", "idxdydz"), false},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Program(c.args);
        EXPECT_EQ(run.out.find("NOT EXACT"), std::string::npos) << Shown(c.args) << "\n" << run.out;
        if (c.overflows) {
            EXPECT_EQ(run.exitCode, 3) << Shown(c.args) << "\n" << run.err;
            EXPECT_NE(run.out.find(notJudged), std::string::npos) << Shown(c.args) << "\n" << run.out;
            EXPECT_NE(run.out.find("some rule is not judged: its numbers overflow the doubles"), std::string::npos)
                << Shown(c.args) << "\n" << run.out;
        } else {
            EXPECT_EQ(run.exitCode, 0) << Shown(c.args) << "\n" << run.err;
            EXPECT_NE(run.out.find("is exact"), std::string::npos) << Shown(c.args) << "\n" << run.out;
        }
    }
}

// Sections of unequal lengths overflow in their long section only; a cell
// integral overflows in every cell of equal axes.
TEST(HostProgramCheckOverflow, ColumnsShowTheLargestOfTheRowsThatDoNotOverflow) {
    const struct Case {
        std::vector<std::string> args;
        std::string rule;
        bool someRowsLeft;
    } cases[] = {
        // The element length's square overflows in section 1 alone.
        {{"dist1d", "--method", "CFD4", "--hod", "2", "--length", "1e156", "--sections", "2", "--section-location",
          "2=1e153", "--check", "4"},
         "QZ_Eqn45",
         true},
        // The integral over a node interval of section 1 overflows.
        {{"dist1d", "--method", "CFD4", "--integrals", "idx", "--length", "1e307", "--sections", "2",
          "--section-location", "2=1e305", "--check", "4"},
         "QZ_Eqn47",
         true},
        {{"dist2d", "--x-length", "1e155", "--y-length", "1e155", "--integrals", "idxdy", "--check", "1"},
         "QZ_Eqn15",
         false},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, 3) << Shown(c.args) << "\n" << run.err;
        // The rule's line in the check's table, after the summary's.
        const std::size_t at = run.out.find("\n" + c.rule + " ", run.out.find("largest |residual|"));
        ASSERT_NE(at, std::string::npos) << Shown(c.args) << "\n" << run.out;
        const std::string line = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
        // rule, method, axis, defines, instances, exact to, largest |residual|, relative, verdict
        std::istringstream in(line);
        std::string column[8];
        for (std::string& text : column) in >> text;
        EXPECT_NE(line.find("not judged: its numbers overflow"), std::string::npos) << line;
        for (const std::string& shown : {column[6], column[7]}) {
            if (!c.someRowsLeft) {
                EXPECT_EQ(shown, "-") << line;
                continue;
            }
            char* end = nullptr;
            const double v = std::strtod(shown.c_str(), &end);
            EXPECT_TRUE(*end == '\0' && std::isfinite(v)) << line;
        }
    }
}

}  // namespace
