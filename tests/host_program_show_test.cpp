// The host program's readable equations: --show writes the first equations
// in infix with their terms' names, --show-rule those of one rule; each is
// labelled, as the summary and the check label each rule, with the method,
// axis and array of its rule table. One case per dimension, checked against
// the rule as its table writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host_program_support.h"

namespace {

using qztest::Program;
using qztest::ProgramRun;

struct ShowCase {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // the equations shown, in order
    std::string summaryRow;          // the rule's row in the summary, up to its group
    std::string checkRow;            // and in the check, up to its instances
};

TEST(HostProgramShow, EquationsReadAsTheirRulesAreWritten) {
    const ShowCase cases[] = {
        // OCFE3's first row: DDX(b) * ELEMENTLENGTH(s) - (((-7 V(b) + 8.19615 V(b+1)) - 2.19615 V(b+2)) + V(b+3)).
        {{"dist1d", "--method", "OCFE3", "--sections", "1", "--show", "1", "--check", "1"},
         {"QZ_Eqn74 (OCFE3 x, DDX): (D.DDX(0) * X.SECTION(1).ELEMENTLENGTH) - ((((-7.0 * D.VALUE(0)) + "
          "(8.19615 * D.VALUE(1))) - (2.19615 * D.VALUE(2))) + D.VALUE(3)) = 0"},
         "QZ_Eqn74    OCFE3   x     DDX      base + 10",
         "QZ_Eqn74    OCFE3   x     DDX              1"},
        // The start of the integral and OCFE3's second derivative, a square of the element length.
        {{"dist1d", "--method", "OCFE3", "--sections", "1", "--hod", "2", "--integrals", "idx", "--show-rule", "82",
          "--show", "2"},
         {"QZ_Eqn82 (OCFE3 x, D2DX2): (D.D2DX2(1) * X.SECTION(1).ELEMENTLENGTH^2) + ((4.3923 * D.VALUE(3)) - "
          "(((16.3923 * D.VALUE(0)) - (24.0 * D.VALUE(1))) + (12.0 * D.VALUE(2)))) = 0",
          "QZ_Eqn82 (OCFE3 x, D2DX2): (D.D2DX2(4) * X.SECTION(1).ELEMENTLENGTH^2) + ((4.3923 * D.VALUE(6)) - "
          "(((16.3923 * D.VALUE(3)) - (24.0 * D.VALUE(4))) + (12.0 * D.VALUE(5)))) = 0"},
         "QZ_Eqn1     start   -     IDX      base + 1",
         ""},
        // BFD1's x integral: IDX(i+1, j) - HX(s) * (0.5 V(i, j) + 0.5 V(i+1, j)).
        {{"dist2d", "--x-method", "BFD1", "--y-method", "BFD1", "--integrals", "idx", "--show-rule", "9", "--show", "2",
          "--check", "1"},
         {"QZ_Eqn9 (BFD1 x, IDX): D.IDX(1,0) - (X.SECTION(1).ELEMENTLENGTH * ((0.5 * D.VALUE(0,0)) + "
          "(0.5 * D.VALUE(1,0)))) = 0",
          "QZ_Eqn9 (BFD1 x, IDX): D.IDX(2,0) - (X.SECTION(1).ELEMENTLENGTH * ((0.5 * D.VALUE(1,0)) + "
          "(0.5 * D.VALUE(2,0)))) = 0"},
         "QZ_Eqn9     BFD1    x     IDX      base + 4",
         "QZ_Eqn9     BFD1    x     IDX"},
        // The same on three axes.
        {{"dist3d", "--x-method", "BFD1", "--y-method", "BFD1", "--z-method", "BFD1", "--integrals", "idx", "--show-rule",
          "17", "--show", "1"},
         {"QZ_Eqn17 (BFD1 x, IDX): D.IDX(1,0,0) - (X.SECTION(1).ELEMENTLENGTH * ((0.5 * D.VALUE(0,0,0)) + "
          "(0.5 * D.VALUE(1,0,0)))) = 0"},
         "QZ_Eqn1     start   -     IDX      base + 1",
         ""},
        // CFD2's first y row, with integer constants: 2 (DDY(i, by, k) HY(sy)) + (V(i, by+2, k) - (-3 V(i, by, k)
        // + 4 V(i, by+1, k))).
        {{"dist3d", "--x-method", "BFD1", "--y-method", "CFD2", "--z-method", "BFD1", "--show-rule", "117", "--show",
          "1"},
         {"QZ_Eqn117 (CFD2 y, DDY): (2 * (D.DDY(0,0,0) * Y.SECTION(1).ELEMENTLENGTH)) + (D.VALUE(0,2,0) - "
          "((-3 * D.VALUE(0,0,0)) + (4 * D.VALUE(0,1,0)))) = 0"},
         "QZ_Eqn117   CFD2    y     DDY",
         ""},
    };
    for (const ShowCase& c : cases) {
        std::string command;
        for (const std::string& a : c.args) command += a + " ";
        ProgramRun run = Program(c.args);
        ASSERT_EQ(run.exitCode, 0) << command << "\n" << run.err << run.out;
        std::size_t at = run.out.find("\nequations");
        ASSERT_NE(at, std::string::npos) << command << "\n" << run.out;
        at = run.out.find('\n', at + 1) + 1;
        for (const std::string& line : c.lines) {
            EXPECT_EQ(run.out.substr(at, line.size() + 1), line + "\n") << command;
            at += line.size() + 1;
        }
        EXPECT_EQ(run.out.compare(at, 1, "\n") == 0 || at == run.out.size(), true)
            << command << ": more equations than asked for\n" << run.out.substr(at);
        EXPECT_NE(run.out.find("\nrule        method  axis  defines  group     equations  non-zeros\n"),
                  std::string::npos) << command;
        EXPECT_NE(run.out.find("\n" + c.summaryRow), std::string::npos) << command << "\n" << run.out;
        if (!c.checkRow.empty()) {
            EXPECT_NE(run.out.find("\nrule        method  axis  defines  instances  exact to"), std::string::npos);
            EXPECT_NE(run.out.find("\n" + c.checkRow), std::string::npos) << command << "\n" << run.out;
        }
    }
}

TEST(HostProgramShow, ARuleOutsideTheDistributionIsRefused) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"dist1d", "--show-rule", "103"}, "--show-rule takes a rule number from 1 to 102"},
        {{"dist2d", "--show-rule", "0"}, "--show-rule takes a rule number from 1 to 233"},
        {{"dist3d", "--show-rule", "419"}, "--show-rule takes a rule number from 1 to 418"},
        {{"dist1d", "--show", "-1"}, "--show takes a count of equations, 0 or more"},
        {{"dist2d", "--show"}, "--show needs a value"},
    };
    for (const auto& c : cases) {
        ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
