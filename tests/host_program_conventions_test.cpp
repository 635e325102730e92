// The host program's command-line conventions, the same for every command:
// what is not given keeps the library's default; names are read without
// regard to letter case and echoed as the library writes them; every command
// has its help both ways; an option of the program given after the command
// is told where it goes; and on the commands of several axes every message
// names the option of its axis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host_program_support.h"
#include "tools/model_library.h"

namespace {

using qztest::Program;
using qztest::ProgramRun;
using qztest::Shown;

// Giving a setting its default value changes nothing: alone, a command runs
// the library's defaults, and one option given keeps the defaults of the
// rest. The method is given in lower case, which reads as the default's name.
TEST(HostProgramConventions, ACommandAloneRunsTheLibrarysDefaults) {
    struct Case {
        std::vector<std::string> alone, explicitDefault;
        const char* says;
    };
    const Case cases[] = {
        {{"dist1d"}, {"dist1d", "--method", "bfd1"},
         "distribution D over domain X: BFD1, 1 section(s), nodes 0..8, element boundary Backward\n"
         "HIGHESTORDERXDERIVATIVE 1, HIGHESTORDERXDERIVATIVEUSED 1, INTEGRALS "},
        {{"dist2d"}, {"dist2d", "--y-method", "bfd1", "--integrals", "NONE"},
         "X: BFD1, 1 section(s), nodes 0..8, element boundary Backward, HOD 1\n"},
        {{"dist3d"}, {"dist3d", "--z-method", "Bfd1", "--x-hod", "1"},
         "Z: BFD1, 1 section(s), nodes 0..8, element boundary Backward, HOD 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.explicitDefault));
        const ProgramRun alone = Program(c.alone), given = Program(c.explicitDefault);
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        ASSERT_EQ(given.exitCode, 0) << given.err;
        EXPECT_EQ(alone.out, given.out);
        EXPECT_NE(alone.out.find(c.says), std::string::npos) << alone.out;
        EXPECT_EQ(alone.out.find("check:"), std::string::npos) << alone.out;  // no check unless asked
    }
}

// Names of commands, methods, boundaries, kinds, integrals and modes are read
// without regard to letter case; what is echoed is the name as the library
// writes it.
TEST(HostProgramConventions, NamesAreReadInAnyCaseAndEchoedAsTheLibraryWritesThem) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> says;  // on stdout
    };
    const std::string types = std::to_string(qztool::kCreatableTypes.size());
    const Case cases[] = {
        {{"DIST1D", "--method", "cfd4", "--boundary", "FORWARD", "--hod", "2", "--integrals", "IDX"},
         {"domain X: CFD4, 1 section(s)", "element boundary Forward", "INTEGRALS {\"idx\"}"}},
        {{"Dist2D", "--x-method", "ocfe3", "--y-kind", "LENGTH", "--integrals", "Idx,IDXDY"},
         {"X: OCFE3,", "INTEGRALS {\"idx\", \"idxdy\"}"}},
        {{"domain", "--method", "ubfd4", "--boundary", "forward"}, {"method UBFD4,", "boundary Forward"}},
        {{"interp", "--x", "5", "--a", "0,1,2", "--b", "0,10,40", "--mode", "HOLD"}, {"MODE=1) = 40"}},
        {{"TYPES"}, {"types          " + types + " of " + types}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        const ProgramRun run = Program(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& text : c.says) EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
}

// `help COMMAND` and `COMMAND --help` print the same help of that command,
// for every command.
TEST(HostProgramConventions, EveryCommandHasItsHelpBothWays) {
    for (const char* command : {"types", "domain", "dist1d", "dist2d", "dist3d", "interp"}) {
        SCOPED_TRACE(command);
        const ProgramRun asked = Program({"help", command}), flag = Program({command, "--help"}),
                         shortFlag = Program({command, "-h"});
        ASSERT_EQ(asked.exitCode, 0) << asked.err;
        EXPECT_EQ(asked.out.rfind(std::string("usage: qzhostprog ") + command, 0), 0u) << asked.out;
        EXPECT_EQ(flag.exitCode, 0) << flag.err;
        EXPECT_EQ(flag.out, asked.out);
        EXPECT_EQ(shortFlag.out, asked.out);
    }
    const ProgramRun unknown = Program({"help", "dist4d"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown command 'dist4d'"), std::string::npos) << unknown.err;
}

// The help of the commands of several axes writes each axis's own options.
TEST(HostProgramConventions, AxisHelpWritesTheRealOptionNames) {
    const ProgramRun run = Program({"dist3d", "--help"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* option : {"--x-order N", "--y-order N", "--z-order N", "--x-used-order N", "--z-used-order N",
                               "--y-section-location S=X", "HIGHESTORDERZDERIVATIVEUSED"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option << "\n" << run.out;
    EXPECT_EQ(run.out.find("--L-"), std::string::npos) << run.out;
}

// Refusals: the message, on stderr, with exit code 2.
struct Refusal {
    std::vector<std::string> args;
    const char* says;
};

void ExpectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(Shown(c.args));
        const ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// An option of the program itself given after the command is told that it
// goes before the command, by every command.
TEST(HostProgramConventions, AProgramOptionAfterTheCommandIsToldWhereItGoes) {
    const char* library = "--library is an option of qzhostprog itself and goes before the command";
    const char* limit = "--memory-limit is an option of qzhostprog itself and goes before the command";
    ExpectRefusals({
        {{"dist1d", "--library", "x.so"}, library},
        {{"dist2d", "--x-method", "CFD4", "--memory-limit", "100"}, limit},
        {{"dist3d", "--memory-limit=100"}, limit},
        {{"domain", "--library=x.so"}, library},
        {{"interp", "--memory-limit", "100"}, limit},
        {{"types", "--library", "x.so"}, library},
        {{"dist1d", "--librari", "x.so"}, "unknown option '--librari' (see 'qzhostprog dist1d --help')"},
    });
}

// On the commands of several axes, a message about a setting names the
// option of its axis; a message about the domain as a whole names the domain.
TEST(HostProgramConventions, AxisMessagesNameTheAxisOption) {
    ExpectRefusals({
        {{"dist2d", "--y-sections", "2", "--y-section-location", "2=0"},
         "--y-section-location: section 1 has length 0"},
        {{"dist2d", "--y-sections", "2", "--y-section-spacing", "3=0.1"},
         "--y-section-spacing: section 3 is out of range: the domain has 2 sections"},
        {{"dist3d", "--z-sections", "3", "--z-section-location", "2=0.5", "--z-section-location", "3=0.4"},
         "--z-section-location: section 3 starts at 0.4, not after section 2"},
        {{"dist3d", "--y-sections", "2", "--y-section-location", "1=1e300"},
         "--y-section-location: the domain's length 1 is lost in rounding"},
        {{"dist2d", "--x-method", "CFD3"}, "--x-method: unknown discretization method \"CFD3\""},
        {{"dist3d", "--z-boundary", "up"}, "--z-boundary: unknown element boundary condition \"up\""},
        {{"dist2d", "--y-sections", "0"}, "--y-sections: the number of sections must be at least 1"},
        {{"dist2d", "--y-spacing", "1e-8"},
         "--y-spacing: the settings ask for more than 50000000 nodes; give a larger --y-spacing or a shorter "
         "--y-length"},
        {{"dist1d", "--sections", "2", "--section-location", "2=0"}, "--section-location: section 1 has length 0"},
        {{"domain", "--spacing", "1e-8"}, "--spacing: the settings ask for more than 50000000 nodes; give a larger "
                                          "--spacing or a shorter --length"},
    });
}

// "None" names no integral: it stands alone.
TEST(HostProgramConventions, NoneCannotBeCombinedWithIntegrals) {
    ExpectRefusals({
        {{"dist2d", "--integrals", "idx,None"}, "--integrals: None stands alone"},
        {{"dist3d", "--integrals", "none,idz"}, "--integrals: None stands alone"},
        {{"dist2d", "--integrals", "None,None"}, "--integrals: None stands alone"},
    });
    const ProgramRun alone = Program({"dist2d", "--integrals", "none"});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_NE(alone.out.find("INTEGRALS {\"None\"}"), std::string::npos) << alone.out;
}

// The text view of a domain counts each section's node intervals, and says so.
TEST(HostProgramConventions, DomainViewNamesTheIntervalColumn) {
    const ProgramRun run = Program({"domain", "--method", "OCFE3", "--sections", "2", "--section-location", "2=0.4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("section  location  length  intervals  first node"), std::string::npos) << run.out;
    const ProgramRun json = Program({"domain", "--json"});
    EXPECT_NE(json.out.find("\"NODECOUNT\": 8"), std::string::npos) << json.out;  // the JSON keys stay
}

}  // namespace
