// The host program's model commands, run as a user runs them: the equations
// of a distributed variable checked on a polynomial for every method, the
// equation file, refused settings and an interpolation call site.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/address_sanitizer.h"
#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"

namespace {

using qztest::Between;
using qztest::ExpectOutcomes;
using qztest::NumberAfter;
using qztest::Program;
using qztest::ProgramRun;

// The demonstration model (scripts/run.sh without arguments).
TEST(HostProgramCommands, DemonstrationModelIsExact) {
    ProgramRun run = Program({"dist1d", "--method", "CFD4", "--sections", "2", "--section-location", "2=0.3", "--hod",
                              "2", "--integrals", "idx", "--check", "4"});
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
    const qztest::FreshFolder folder;
    const std::string file = folder.In("equations.jsonl");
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
        {{"dist1d", "--length", "6", "--spacing", "1e-7"}, "the settings ask for more than 50000000 nodes"},
        {{"dist2d", "--y-spacing", "1e-8"}, "the settings ask for more than 50000000 nodes"},
        {{"interp", "--x", "0.5", "--a", "0,0,1", "--b", "1,2,3"}, "not strictly increasing"},
        {{"interp", "--x", "5", "--a", "0,1,2", "--b", "0,10,40", "--mode", "2"}, "outside the table"},
    };
    for (const Refusal& c : cases) {
        ProgramRun run = Program(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A run that needs more memory than its limit is refused: the pass that
// meets the limit fails with a status, and the program names that pass and
// the limit.
TEST(HostProgramCommands, RunsPastTheMemoryLimitAreRefused) {
#ifndef _WIN32
    // With the default limit. On Windows the host runtime's own allocations are
    // not counted, so the run takes far longer to reach the limit.
    ExpectOutcomes({// 100000 nodes: at least 88 MB, about 155 MB at the peak of the passes.
                    {{"--memory-limit", "140", "dist1d", "--method", "CFD4", "--hod", "2", "--integrals", "idx",
                      "--spacing", "1e-5"},
                     2,
                     "the distribution's expression pass failed (status -1): refused: the run needs more memory than "
                     "its limit of 140 MB",
                     "equations"}});
#endif
    const char* says = "needs more memory than its limit of 32 MB";
    ExpectOutcomes({
        // a million nodes
        {{"--memory-limit", "32", "domain", "--spacing", "1e-6"}, 2, says, "ENDNODE"},
        {{"--memory-limit=32", "domain", "--sections", "1000", "--spacing", "1e-6"}, 2, says, "ENDNODE"},
        {{"--memory-limit", "32", "dist1d", "--sections", "2", "--spacing", "1e-6"}, 2, says, "equations"},
        {{"--memory-limit", "0", "types"}, 2, "--memory-limit takes whole megabytes from 1"},
        {{"--memory-limit", "-5", "types"}, 2, "--memory-limit takes whole megabytes from 1"},
        {{"--memory-limit", "lots", "types"}, 2, "got 'lots'"},
    });
    ProgramRun small = Program({"--memory-limit", "32", "dist1d"});
    EXPECT_EQ(small.exitCode, 0) << small.err;
}

// A model that cannot fit its limit is refused before its layout, with the
// least it needs; past the machine's memory, a higher limit cannot help and
// the refusal asks for a coarser grid. In two and three dimensions the
// refusal comes before the passes. Nothing of the layout or the passes is
// shown.
TEST(HostProgramCommands, ModelsThatCannotFitAreRefusedAtOnce) {
    const char* limit = "the model needs more memory than its limit of ";
    const struct {
        std::vector<std::string> args;
        const char* says;
        const char* ulimit = nullptr;  // the process's own limit, set by the shell before the program starts
    } cases[] = {
        {{"--memory-limit", "3000", "dist1d", "--method", "CFD4", "--spacing", "1e-7", "--hod", "2", "--integrals",
          "idx"},
         "limit of 3000 MB, at least "},
#ifndef _WIN32
        // Past the default limit (at least 8736 MB). On Windows the limit
        // counts the model library's objects alone, which take less.
        {{"dist1d", "--method", "CFD4", "--spacing", "1e-7", "--hod", "2", "--integrals", "idx"},
         "the model needs more memory than "},
#endif
        {{"--memory-limit", "50", "dist1d", "--spacing", "1e-6", "--order", "0", "--integrals", "idx"}, limit},
        {{"--memory-limit", "100", "dist2d", "--x-spacing", "1e-3", "--y-spacing", "1e-3"}, limit},
        {{"--memory-limit", "100", "dist3d", "--x-spacing", "0.01", "--y-spacing", "0.01", "--z-spacing", "0.02"},
         limit},
#if !defined(_WIN32) && !defined(QZ_ADDRESS_SANITIZER)
        // The default limit is no more than the process's address-space or
        // data limit (300000 KB: 292 MB), which would refuse the passes
        // memory part way (about 649 MB expected, at least 386 MB as the
        // host's allocator counts it, besides what the process holds).
        {{"dist2d", "--x-spacing", "0.002", "--y-spacing", "0.002", "--x-hod", "2", "--y-hod", "2", "--integrals",
          "idx,idy,idxdy"},
         "its limit of 292 MB, at least ",
         "-v 300000"},
        {{"dist2d", "--x-spacing", "0.002", "--y-spacing", "0.002", "--x-hod", "2", "--y-hod", "2", "--integrals",
          "idx,idy,idxdy"},
         "its limit of 292 MB, at least ",
         "-d 300000"},
#endif
    };
    for (const auto& c : cases) {
        ProgramRun run =
            c.ulimit ? qztest::ProgramInShell(std::string("ulimit ") + c.ulimit + " && exec \"$0\" \"$@\"", c.args)
                     : Program(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(run.exitCode, 2) << shown << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << shown << run.err;
        EXPECT_EQ(run.err.find("pass"), std::string::npos) << shown << run.err;
        EXPECT_EQ(run.out, "") << shown;
    }
    // Forty million nodes with both derivatives and the integral need at least
    // 34 GB: past the memory of a machine that small, the grid must change.
    const std::vector<std::string> large = {"dist1d", "--method", "CFD4", "--spacing", "2.5e-8", "--hod", "2",
                                            "--integrals", "idx"};
    ProgramRun run = Program(large);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    const bool pastTheMachine = run.err.find("more memory than the machine has") != std::string::npos;
    EXPECT_TRUE(pastTheMachine || run.err.find(limit) != std::string::npos) << run.err;
    if (pastTheMachine) {
        EXPECT_NE(run.err.find("; give a coarser grid: a larger --spacing or a shorter --length"), std::string::npos)
            << run.err;
    }
}

#if !defined(_WIN32) && !defined(QZ_ADDRESS_SANITIZER)
// A run that the system refuses memory below the limit (under the process's
// address-space limit, 100000 KB, with a limit given above it) fails where
// it meets the refusal, and says that the system had no more memory: in a
// distribution's equation pass, and while a domain is laid out.
TEST(HostProgramCommands, RunsThatTheSystemRefusesMemorySaySo) {
    const std::string script = "ulimit -v 100000 && exec \"$0\" \"$@\"";
    const std::string says = "refused: the system has no more memory for the run, below its limit of 500 MB";
    const std::vector<std::string> cases[] = {
        {"--memory-limit", "500", "dist2d", "--x-spacing", "0.004", "--y-spacing", "0.004", "--x-hod", "2",
         "--y-hod", "2", "--integrals", "idx,idy,idxdy"},
        {"--memory-limit", "500", "domain", "--spacing", "1e-7", "--no-nodes"},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProgramRun run = qztest::ProgramInShell(script, args);
        EXPECT_EQ(run.exitCode, 2) << qztest::Shown(args) << run.err;
        EXPECT_NE(run.err.find(" pass failed (status -1): " + says), std::string::npos)
            << qztest::Shown(args) << run.err;
    }
}
#endif

#if !defined(_WIN32) && !defined(QZ_ADDRESS_SANITIZER)
// Where the process's own limit (ulimit -v, ulimit -d) sets the memory
// limit, --memory-limit cannot raise it: a model that cannot fit is refused
// naming that limit, and the command that raises it to the figure the
// refusal gives, under which the run goes through. The run's headroom
// differs with its shape: one axis, two, three, a model that is mostly its
// domain, and both limits set at once. A refusal part way offers no
// --memory-limit either.
TEST(HostProgramCommands, RefusalsUnderTheProcesssOwnLimitsSayHowToRaiseIt) {
    const std::string addressSpace = "the process's address-space limit ('ulimit -v') to at least ";
    const std::string data = "the process's data limit ('ulimit -d') to at least ";
    const std::vector<std::string> dist1d = {"dist1d", "--method", "CFD4", "--spacing", "1e-5", "--hod", "2",
                                             "--integrals", "idx"};
    const struct {
        const char* limits;  // soft limits, set by the shell before the program starts
        std::vector<std::string> args;
        std::vector<std::string> says;  // after "that limit is the process's own: "
    } cases[] = {
        {"ulimit -S -v 20000", dist1d, {"raise " + addressSpace}},
        {"ulimit -S -d 20000", dist1d, {"raise " + data}},
        {"ulimit -S -v 20000",
         {"dist2d", "--x-spacing", "0.007", "--y-spacing", "0.007", "--x-hod", "2", "--y-hod", "2", "--integrals",
          "idx,idy,idxdy"},
         {"raise " + addressSpace}},
        {"ulimit -S -d 20000",
         {"dist3d", "--x-method", "OCFE3", "--x-hod", "2", "--x-spacing", "0.03", "--y-spacing", "0.03", "--z-spacing",
          "0.03"},
         {"raise " + data}},
        {"ulimit -S -d 20000", {"dist1d", "--spacing", "4e-6", "--hod", "0"}, {"raise " + data}},
        {"ulimit -S -v 20000; ulimit -S -d 30000", dist1d, {"raise " + addressSpace, " MB and " + data}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limits) + "; " + qztest::Shown(c.args));
        const ProgramRun refused = qztest::ProgramInShell(std::string(c.limits) + " && exec \"$0\" \"$@\"", c.args);
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_NE(refused.err.find("refused: the model needs more memory than its limit of "), std::string::npos)
            << refused.err;
        const std::size_t own = refused.err.find(", and that limit is the process's own: ");
        EXPECT_NE(own, std::string::npos) << refused.err;
        if (own == std::string::npos) continue;
        for (const std::string& says : c.says) EXPECT_NE(refused.err.find(says, own), std::string::npos) << refused.err;
        EXPECT_EQ(refused.err.find("--memory-limit"), std::string::npos) << refused.err;
        // The command at the end of the refusal, as the user would type it.
        const std::size_t open = refused.err.rfind("('");
        const std::size_t close = refused.err.rfind("')");
        EXPECT_TRUE(open != std::string::npos && close != std::string::npos && open < close) << refused.err;
        if (open == std::string::npos || close == std::string::npos || open > close) continue;
        const std::string raise = refused.err.substr(open + 2, close - open - 2);
        const ProgramRun raised = qztest::ProgramInShell(raise + " && exec \"$0\" \"$@\"", c.args);
        EXPECT_EQ(raised.exitCode, 0) << raise << "\n" << raised.err;
    }
    // Refused in the domain's layout, by the limit or by the system first.
    const ProgramRun partWay =
        qztest::ProgramInShell("ulimit -d 10000 && exec \"$0\" \"$@\"", {"domain", "--spacing", "1e-6", "--no-nodes"});
    EXPECT_EQ(partWay.exitCode, 2) << partWay.err;
    EXPECT_NE(partWay.err.find("the domain's assignment pass failed (status -1): refused: "), std::string::npos)
        << partWay.err;
    EXPECT_EQ(partWay.err.find("--memory-limit"), std::string::npos) << partWay.err;
    if (partWay.err.find("needs more memory than its limit") != std::string::npos) {
        EXPECT_NE(partWay.err.find("the process's data limit ('ulimit -d'), which is the one to raise"),
                  std::string::npos)
            << partWay.err;
    }
}
#endif

// The domains laid out before the least memory is compared count once: a
// model with nothing but its domains (over nine hundred thousand nodes, not
// twenty megabytes) runs under a limit that they fit.
TEST(HostProgramCommands, DomainsLaidOutAreNotCountedTwiceAgainstTheLimit) {
    ProgramRun run = Program({"--memory-limit", "24", "dist2d", "--x-spacing", "1e-5", "--x-hod", "0", "--y-hod", "0"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("distribution D over domains X and Y"), std::string::npos) << run.out;
}

// A setting the command cannot take is named, as without a limit, before
// any refusal for memory: before the least memory of a model far past its
// limit, and before a domain that does not fit it is laid out.
TEST(HostProgramCommands, SettingFaultsAreNamedBeforeTheMemoryLimit) {
    const std::string method = "unknown discretization method \"CFD5\"";
    const std::string boundary = "unknown element boundary condition \"Sideways\"";
    const std::string above = "HIGHESTORDERXDERIVATIVEUSED 2 is above HIGHESTORDERXDERIVATIVE 1 (valid: 0 to 1)";
    const std::vector<std::string> dist1d = {"--memory-limit", "100", "dist1d", "--spacing", "1e-7"};
    const std::vector<std::string> dist2d = {"--memory-limit", "100", "dist2d", "--x-spacing", "1e-6"};
    const std::vector<std::string> dist3d = {"--memory-limit", "100", "dist3d", "--x-spacing", "1e-6"};
    const struct {
        const std::vector<std::string>& command;
        std::vector<std::string> setting;
        std::string says;
    } cases[] = {
        {dist1d, {"--method", "CFD5"}, "--method: " + method},
        {dist1d, {"--order", "1", "--used-order", "2"}, "--used-order: " + above},
        {dist1d, {"--used-order", "2"}, "--used-order: " + above},  // the domain's order, 1
        {dist1d, {"--boundary", "Sideways"}, "--boundary: " + boundary},
        {dist2d, {"--y-method", "CFD5"}, "--y-method: " + method},
        {dist2d, {"--y-hod", "1", "--y-used-order", "2"}, "--y-used-order: HIGHESTORDERYDERIVATIVEUSED 2 is above"},
        {dist3d, {"--z-boundary", "Sideways"}, "--z-boundary: " + boundary},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.command;
        args.insert(args.end(), c.setting.begin(), c.setting.end());
        ExpectOutcomes({{args, 2, c.says, "equations"}});
    }
}

// A first section far from the next one costs what its settled layout
// costs: a few nodes within a small limit, on every command that lays out
// a domain.
TEST(HostProgramCommands, FarFirstSectionSettlesOnItsOwnNodes) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--memory-limit", "32", "domain", "--sections", "2", "--section-location", "1=-1e7", "--spacing", "1"},
             {"--memory-limit", "32", "domain", "--sections", "2", "--section-location", "1=-1e300", "--spacing",
              "1e300", "--length", "1e300"},
             {"--memory-limit", "32", "dist1d", "--sections", "2", "--section-location", "1=-1e7", "--spacing", "1"}}) {
        ProgramRun run = Program(args);
        EXPECT_EQ(run.exitCode, 0) << args[2] << " " << args[6] << "\n" << run.err;
        EXPECT_NE(run.out.find(args[2] == "domain" ? "ENDNODE 4" : "equations"), std::string::npos) << run.out;
    }
}

// Sections out of order, empty or not finite are refused, naming the section;
// no JSON dump holds null.
TEST(HostProgramCommands, SectionsOutOfOrderEmptyOrNotFiniteAreRefused) {
    ExpectOutcomes({
        {{"dist1d", "--sections", "2", "--section-location", "2=0", "--check", "1"}, 2, "section 1 has length 0",
         "exact"},
        {{"domain", "--sections", "2", "--section-location", "2=-0.5"}, 2, "section 1 has length -0.5", "ENDNODE"},
        {{"domain", "--sections", "3", "--spacing", "1e308", "--section-location", "2=1e308", "--section-location",
          "3=-1e308", "--json"},
         2, "section 3 starts at -1e+308, not after section 2", "null"},
        {{"domain", "--sections", "3", "--spacing", "1e308", "--section-location", "2=1e308", "--json"}, 2,
         "section 2 starts at 1e+308, not inside the domain", "null"},
        {{"domain", "--sections", "2", "--section-location", "1=1e300"}, 2, "the domain's length 1 is lost in rounding at section 1's location 1e+300",
         "ENDNODE"},
        // element lengths whose square's reciprocal overflows
        {{"domain", "--length", "1e-310"}, 2,
         "section 1 has element length 1.25e-311, too short: the reciprocal of its square is not a finite number",
         "ENDNODE"},
        {{"dist1d", "--length", "1e-310"}, 2, "section 1 has element length 1.25e-311, too short", "equations"},
        {{"domain", "--sections", "2", "--length", "1e-150", "--section-spacing", "2=1e-155"}, 2,
         "section 2 has element length 1e-155, too short", "ENDNODE"},
    });
}

// A section placed outside the domain is refused before the layout, on
// every command and axis, naming the location even under a limit that a
// layout out to it would pass (four million nodes at a spacing of 1).
TEST(HostProgramCommands, SectionsOutsideTheDomainAreRefusedBeforeTheLayout) {
    const std::string outside = "section 2 starts at 4e+07, not inside the domain (the domain runs from 0 to 1)";
    const std::string hopeless = "section 3 starts at 5, not inside the domain (the domain runs from -1 to 1)";
    ExpectOutcomes({
        {{"--memory-limit", "32", "domain", "--sections", "2", "--section-location", "2=4e7", "--spacing", "1"}, 2,
         ("--section-location: " + outside).c_str(), "ENDNODE"},
        {{"--memory-limit", "32", "dist1d", "--sections", "2", "--section-location=2=4e7", "--spacing", "1"}, 2,
         ("--section-location: " + outside).c_str(), "equations"},
        {{"--memory-limit", "32", "dist2d", "--y-sections", "2", "--y-section-location", "2=4e7", "--y-spacing", "1"},
         2, ("--y-section-location: " + outside).c_str(), "equations"},
        {{"--memory-limit", "32", "dist3d", "--z-sections", "2", "--z-section-location", "2=4e7", "--z-spacing", "1"},
         2, ("--z-section-location: " + outside).c_str(), "equations"},
        {{"--memory-limit", "32", "domain", "--sections", "3", "--length", "2", "--section-location", "1=-1",
          "--section-location", "3=5", "--spacing", "1e-6"},
         2, ("--section-location: " + hopeless).c_str(), "ENDNODE"},
    });
}

// A domain that reaches too far for its derivatives or the distance of its
// nodes is refused, naming the length option of its axis; just inside, the
// check finds every rule exact.
TEST(HostProgramCommands, DomainsNearTheLargestNumberAreRefusedOrExact) {
    ExpectOutcomes({
        {{"dist1d", "--length", "1e308", "--check", "1"}, 2,
         "--length: the domain runs from 0 to 1e+308, past half the largest number", "exact"},
        {{"dist3d", "--y-length", "1.75539e308", "--check", "1"}, 2,
         "--y-length: the domain runs from 0 to 1.75539e+308, past half the largest number", "exact"},
        {{"dist1d", "--length", "5e307", "--check", "1"}, 2,
         "--length: the domain's length 5e+307 is too long: its reciprocal is below the normal numbers", "exact"},
        {{"dist2d", "--x-length", "4e307", "--x-section-location", "1=6e307", "--check", "1"}, 2,
         "--x-length: the domain runs from 6e+307 to 1e+308, past half the largest number", "exact"},
        {{"domain", "--length", "4e307", "--section-location", "1=-9e307"}, 2,
         "--length: the domain runs from -9e+307 to -5e+307, past half the largest number", "ENDNODE"},
        {{"dist1d", "--length", "4.4e307", "--section-location", "1=-4.4e307", "--integrals", "idx", "--check", "1"}, 0,
         "", "NOT EXACT"},
        {{"dist2d", "--y-length", "4.4e307", "--check", "1"}, 0, "", "NOT EXACT"},
    });
}

// Orders and integral names: a negative order, a used order above the
// declared one and an unknown integral are refused with what is valid; an
// order above 2 runs, with a note that it makes no more equations.
TEST(HostProgramCommands, OrdersAndIntegralNamesAreChecked) {
    ExpectOutcomes({
        {{"dist1d", "--hod", "-1"}, 2, "the highest derivative order is a whole number from 0 to 100"},
        {{"dist1d", "--order", "-1"}, 2, "--order takes a derivative order from 0 to 100"},
        {{"dist1d", "--order", "1", "--used-order", "5"}, 2,
         "HIGHESTORDERXDERIVATIVEUSED 5 is above HIGHESTORDERXDERIVATIVE 1 (valid: 0 to 1)"},
        {{"dist1d", "--used-order", "2"}, 2, "HIGHESTORDERXDERIVATIVEUSED 2 is above HIGHESTORDERXDERIVATIVE 1"},
        {{"dist1d", "--integrals", "foo"}, 2, "unknown integral \"foo\" (valid: idx, None)"},
        {{"dist1d", "--hod", "3"}, 0, "HIGHESTORDERXDERIVATIVE 3 makes no more of them"},
        {{"dist1d", "--hod", "2", "--order", "3", "--check", "2"}, 0, "equations exist up to the derivative of order 2"},
    });
}

// The check's polynomial is taken in a coordinate scaled to the domain, so a
// long or far domain is checked as the unit one is.
TEST(HostProgramCommands, CheckMeansTheSameAtAnyLength) {
    for (const char* length : {"1e100", "1e-100"}) {
        ProgramRun run = Program({"dist1d", "--method", "CFD4", "--hod", "2", "--integrals", "idx", "--length", length,
                                  "--section-location", std::string("1=") + length, "--check", "4"});
        EXPECT_EQ(run.exitCode, 0) << length << "\n" << run.out << run.err;
        EXPECT_NE(run.out.find("every rule built for degree 4 is exact"), std::string::npos) << run.out;
    }
}

// The equation file is opened before the passes: a path that cannot be
// written is refused at once, with the system's reason.
TEST(HostProgramCommands, EquationFileThatCannotBeWrittenIsRefusedFirst) {
    const qztest::FreshFolder folder;
    const std::string file = folder.In("no-such-folder/equations.jsonl");
    ProgramRun run = Program({"dist1d", "--equations", file});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("cannot write the equation file " + file + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(ENOENT)), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");  // nothing ran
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

// Numbers at the edges of the doubles: a subnormal number is taken as any
// other, and a table whose differences overflow (A from -1e308 to 1e308, X
// far past a short first segment, both tables spanning the whole range)
// still gives its value, residual and Jacobian row when they are finite. At
// a table point the value is the B there, however large the other end.
TEST(HostProgramCommands, InterpolationAtTheEdgesOfTheNumbers) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> says;  // lines of stdout
    } cases[] = {
        {{"interp", "--x", "0.5", "--a", "0,1e-310,1", "--b", "5,5,7"},
         {"A[3], B[3], MODE=0) = 6\n", "residual: -6\n", "  B(2)     -0.5\n", "  B(3)     -0.5\n"}},
        {{"interp", "--x", "0.5", "--a", "-1e308,1e308", "--b", "0,1", "--y", "1e-310"},
         {"A[2], B[2], MODE=0) = 0.5\n", "residual: -0.5\n", "  B(1)     -0.5\n", "  B(2)     -0.5\n"}},
        {{"interp", "--x", "1e308", "--a", "-1e308,-9e307", "--b", "3,3"},
         {"A[2], B[2], MODE=0) = 3\n", "residual: -3\n", "  B(1)     19.0", "  B(2)     -20.0"}},
        {{"interp", "--x", "1", "--a", "0,1", "--b", "1e20,-87"}, {"A[2], B[2], MODE=0) = -87\n", "residual: 87\n"}},
        {{"interp", "--x", "1.7976931348623157e+308", "--a", "-8.988465674311579e+307,1.7976931348623157e+308",
          "--b", "1e+308,-1.7976931348623157e+308"},
         {"A[2], B[2], MODE=0) = -1.7976931348623157e+308\n", "  B(1)     0\n", "  B(2)     -1\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qztest::Shown(c.args));
        const ProgramRun run = Program(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& line : c.says) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
}

}  // namespace
