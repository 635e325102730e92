// The host program's exit codes and messages, the same for every command: a
// setting refused exits 2, a fault 1; every option that takes a value takes
// it joined by '=' too; a message names the option the user gave, never only
// the property behind it; and a value echoed in a message cannot reach the
// terminal as a control sequence.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "host/qz_platform.h"
#include "host/qz_procedure_library.h"
#include "tests/host_program_support.h"

namespace {

using qztest::Program;
using qztest::ExpectOutcomes;
using qztest::Outcome;
using qztest::ProgramRun;
using qztest::Shown;

std::string ModelLibrary() { return qztest::BinDir() + "/" + qzhost::DynamicLibraryFileName("qzmodels"); }

// "--name=value" reads as "--name value", for every option that takes a
// value: the program's, the domain options, the distribution, output and
// interpolation options alike.
TEST(HostProgramMessages, EveryOptionTakesItsValueJoinedByAnEqualsSign) {
    struct Case {
        std::vector<std::string> joined, apart;
    };
    const Case cases[] = {
        {{"--quiet", "--memory-limit=64", "dist1d", "--method=CFD4", "--order=2", "--used-order=1", "--integrals=idx",
          "--check=1", "--show=3"},
         {"--quiet", "--memory-limit", "64", "dist1d", "--method", "CFD4", "--order", "2", "--used-order", "1",
          "--integrals", "idx", "--check", "1", "--show", "3"}},
        {{"--quiet", "dist1d", "--show-rule=3", "--equations=-"},
         {"--quiet", "dist1d", "--show-rule", "3", "--equations", "-"}},
        {{"--quiet", "dist2d", "--x-order=2", "--y-used-order=0", "--integrals=idx,idy", "--check=1"},
         {"--quiet", "dist2d", "--x-order", "2", "--y-used-order", "0", "--integrals", "idx,idy", "--check", "1"}},
        {{"--quiet", "dist3d", "--z-order=2", "--z-method=CFD2", "--show-rule=2", "--show=1"},
         {"--quiet", "dist3d", "--z-order", "2", "--z-method", "CFD2", "--show-rule", "2", "--show", "1"}},
        {{"interp", "--x=1.5", "--a=0,1,2", "--b=0,10,40", "--mode=hold", "--y=2"},
         {"interp", "--x", "1.5", "--a", "0,1,2", "--b", "0,10,40", "--mode", "hold", "--y", "2"}},
        {{"--library=" + ModelLibrary(), "types"},
         {"--library", ModelLibrary(), "types"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.joined));
        const ProgramRun joined = Program(c.joined), apart = Program(c.apart);
        EXPECT_EQ(joined.exitCode, 0) << joined.err;
        EXPECT_EQ(apart.exitCode, 0) << apart.err;
        EXPECT_EQ(joined.out, apart.out);
        EXPECT_FALSE(joined.out.empty());
    }
    ExpectOutcomes({
        {{"dist1d", "--check="}, 2, "--check takes a degree from 0 to"},
        {{"dist2d", "--show=many"}, 2, "--show takes a count of equations"},
        {{"dist1d", "--x-order=2"}, 2, "unknown option '--x-order=2'"},
        {{"interp", "--x-fixed=1"}, 2, "unknown option '--x-fixed=1'"},
    });
}

// INTERP refusing the user's tables or point is a refused setting, exit 2, as
// on every other command, and so is every number given that is not finite
// (Y, which INTERP never sees, too), a value or a derivative past the
// largest number, and a call that the memory limit refuses; a fault of the
// call or the library stays 1.
TEST(HostProgramMessages, InterpolationInputsRefusedExitTwo) {
    std::vector<Outcome> cases = {
        {{"interp", "--x", "0.5", "--a", "0,0,1", "--b", "1,2,3"}, 2, "the first table is not strictly increasing"},
        {{"interp", "--x", "5", "--a", "0,1,2", "--b", "0,10,40", "--mode", "refuse"}, 2,
         "X lies outside the table and the mode refuses it"},
        {{"interp", "--x", "1", "--a", "0,1,2", "--b", "0,10"}, 2, "the two tables differ in size"},
        {{"interp", "--x", "1", "--a", "0", "--b", "0"}, 2, "a table needs at least two points"},
        {{"interp", "--x", "nan", "--a", "0,1", "--b", "0,1"}, 2, "an input is not a finite number"},
        {{"interp", "--x", "1e400", "--a", "0,1", "--b", "0,1"}, 2, "an input is not a finite number"},
        {{"interp", "--x", "0.5", "--a", "0,1", "--b", "0,-1e999"}, 2, "an input is not a finite number"},
        {{"interp", "--x", "0.5", "--a", "0,1", "--b", "0,1", "--y", "nan"}, 2, "--y: 'nan' is not a finite number"},
        {{"interp", "--x", "0.5", "--a", "0,1", "--b", "0,1", "--y=-inf"}, 2, "--y: '-inf' is not a finite number"},
        {{"interp", "--x", "0.5", "--a", "0,1", "--b", "0,1", "--y", "1e400"}, 2,
         "--y: '1e400' is not a finite number"},
        // A slope of 2e308, a value of 1e309, a slope of 1e310.
        {{"interp", "--x", "0.5", "--a", "0,1", "--b", "-1e308,1e308"}, 2,
         "the interpolation overflows: its value or a derivative is past the largest number"},
        {{"interp", "--x", "1e308", "--a", "0,1", "--b", "0,10"}, 2, "the interpolation overflows"},
        {{"interp", "--x", "5e-311", "--a", "0,1e-310", "--b", "0,1"}, 2, "the interpolation overflows"},
        {{"interp", "--x", "1"}, 2, "--x, --a and --b are needed"},
        {{"--library", qztest::BinDir() + "/" + qzhost::ProcedureLibraryFileName("QZSysLib"), "interp", "--x", "1", "--a", "0,1", "--b",
          "0,1"},
         1, "the model library exports no QZProc_INTERPOLATEFactory"},
    };
#ifndef _WIN32
    // Tables that a limit of 1 MB cannot hold, whichever allocation meets it
    // first: the call site's variables, or INTERP's stores (which a few bands
    // of sizes reach, where they lie depending on the allocator's block
    // sizes). On Windows the limit counts the model library's objects alone,
    // and every table here fits.
    for (int size = 2400; size <= 3100; size += 20) {
        std::string table = "0";
        for (int k = 1; k < size; ++k) table += "," + std::to_string(k);
        cases.push_back({{"--memory-limit", "1", "interp", "--x", "0.5", "--a", table, "--b", table},
                         2,
                         "needs more memory than its limit of 1 MB (set it with 'qzhostprog --memory-limit MB "
                         "COMMAND ...')"});
    }
#endif
    ExpectOutcomes(cases);
}

// A refusal names the option the user gave: the one behind a layout that
// cannot be used, and the used order, rather than only the property.
TEST(HostProgramMessages, RefusalsNameTheOptionGiven) {
    ExpectOutcomes({
        {{"dist1d", "--length", "1e-310"}, 2,
         "qzhostprog dist1d: --length: section 1 has element length 1.25e-311, too short"},
        {{"domain", "--length=1e-310"}, 2, "qzhostprog domain: --length: section 1 has element length 1.25e-311"},
        {{"dist3d", "--z-length", "1e-310"}, 2, "qzhostprog dist3d: --z-length: section 1 has element length"},
        {{"domain", "--sections", "2", "--length", "1e-150", "--section-spacing", "2=1e-155"}, 2,
         "qzhostprog domain: --section-spacing: section 2 has element length 1e-155, too short"},
        {{"dist2d", "--x-sections", "2", "--x-section-location", "2=0"}, 2,
         "qzhostprog dist2d: --x-section-location: section 1 has length 0"},
        {{"dist1d", "--used-order", "2"}, 2,
         "qzhostprog dist1d: --used-order: HIGHESTORDERXDERIVATIVEUSED 2 is above HIGHESTORDERXDERIVATIVE 1"},
        {{"dist2d", "--y-used-order", "3"}, 2,
         "qzhostprog dist2d: --y-used-order: HIGHESTORDERYDERIVATIVEUSED 3 is above HIGHESTORDERYDERIVATIVE 1"},
        {{"dist3d", "--z-hod", "2", "--z-used-order=3"}, 2, "qzhostprog dist3d: --z-used-order: "},
    });
}

// The help has its own help, as every command has: `help --help`, `help -h`.
TEST(HostProgramMessages, HelpHasItsHelpBothWays) {
    const ProgramRun help = Program({"help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: qzhostprog ", 0), 0u) << help.out;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"help", "--help"}, {"help", "-h"}, {"HELP", "help"}, {"--help"}}) {
        SCOPED_TRACE(Shown(args));
        const ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, help.out);
    }
}

// The help gives the rule of the default memory limit once, with the figure
// it gives on this machine: the limit that a run takes when none is given.
// Where the process may have limits of its own (not on Windows), the rule
// names them.
TEST(HostProgramMessages, HelpGivesTheDefaultMemoryLimitOfThisMachine) {
    const ProgramRun help = Program({"help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
#ifdef _WIN32
    const std::string processLimit;
#else
    const std::string processLimit = R"(\s+or the process's\s+address-space or data limit)";
#endif
    const std::regex rule(R"(default:\s+8192, or half the machine's memory)" + processLimit +
                          R"(\s+when that is less: (\d+)\s+on this\s+machine\))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(help.out, m, rule)) << help.out;
    EXPECT_FALSE(std::regex_search(m.suffix().str(), rule)) << help.out;
    EXPECT_NE(help.out.find("It counts what the model library holds and"), std::string::npos) << help.out;
    const ProgramRun run = Program({"dist1d"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("(limit " + m[1].str() + " MB)"), std::string::npos) << run.err;
}

// interp's help gives exit code 2 for memory refused by the memory limit and
// by the system alike, as the run ends (host_program_refused_memory_test.cpp).
TEST(HostProgramMessages, InterpHelpGivesExitTwoForEveryRefusalOfMemory) {
    const ProgramRun help = Program({"help", "interp"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const std::string text = std::regex_replace(help.out, std::regex(R"(\s+)"), " ");
    const std::size_t from = text.find("Exits 2 when"), to = text.find(", 1 when", from);
    ASSERT_NE(to, std::string::npos) << help.out;
    const std::string exitTwo = text.substr(from, to - from);
    EXPECT_NE(exitTwo.find("the memory limit"), std::string::npos) << exitTwo;
    EXPECT_NE(exitTwo.find("the system"), std::string::npos) << exitTwo;
}

// An empty library path is refused in both forms, before anything is loaded.
TEST(HostProgramMessages, EmptyLibraryPathIsRefused) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--library", "", "types"}, {"--library=", "types"}}) {
        SCOPED_TRACE(Shown(args));
        const ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err, "qzhostprog: --library needs a file path\n");
        EXPECT_EQ(run.out, "");
    }
}

// A control byte in a value reaches standard error escaped, whichever message
// echoes it: an option, a command, a name, a number, a path.
TEST(HostProgramMessages, ControlBytesInAValueAreShownEscaped) {
    std::vector<Outcome> cases = {
        {{"dist1d", "--method", "a\x1b[31mb"}, 2, "unknown discretization method \"a\\x1b[31mb\""},
        {{"dist2d", "--y-boundary", "up\r"}, 2, "--y-boundary: unknown element boundary condition \"up\\r\""},
        {{"domain", "--\x07"}, 2, "unknown option '--\\x07'"},
        {{"\x1b[2J"}, 2, "unknown command '\\x1b[2J'"},
        {{"help", "dist1d", "\x1b"}, 2, "help takes one command (got '\\x1b' after 'dist1d')"},
        {{"interp", "--x", "1\t2", "--a", "0,1", "--b", "0,1"}, 2, "--x: '1\\t2' is not a number"},
        {{"interp", "--x", "1", "--a", "0,\x7f", "--b", "0,1"}, 2, "--a: '\\x7f' is not a number"},
        {{"--library", "no-such\x1b]0;t\x07.so", "types"}, 1, "cannot load the model library 'no-such\\x1b]0;t\\x07.so'"},
    };
#ifndef _WIN32
    // Bytes that are not UTF-8 and the C1 controls, as the command line gives
    // them on Linux; letters of any script stand as they are.
    cases.push_back({{"dist1d", "--integrals", "\xff\xc2\x9b" "x"}, 2, "unknown integral \"\\xff\\xc2\\x9bx\""});
    cases.push_back({{"dist1d", "--method", "\xc3\xa9"}, 2, "unknown discretization method \"\xc3\xa9\""});
#endif
    ExpectOutcomes(cases);
    for (const Outcome& c : cases) {
        const ProgramRun run = Program(c.args);
        for (const char byte : run.err)
            EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f))
                << Shown(c.args) << ": byte " << static_cast<int>(static_cast<unsigned char>(byte)) << " in\n"
                << run.err;
    }
}

}  // namespace
