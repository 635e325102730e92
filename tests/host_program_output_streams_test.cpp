// The host program started with a standard descriptor closed (by a daemon,
// by cron) or with a standard output that cannot be written: its messages
// never go into its output, and a run whose output was not all written does
// not report success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"

namespace {

#ifndef _WIN32
using qztest::Beside;
using qztest::Contents;
using qztest::EquationFile;
using qztest::Lines;
using qztest::ProgramInShell;
using qztest::ProgramRun;

// Every line a JSON object of the dump.
void ExpectJsonLinesAlone(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("{\"kind\":", 0), 0u) << line;
}

// Standard error (and input) closed: the progress lines that would have
// gone there are nowhere, and the equation file or standard output holds
// the JSON lines alone.
TEST_F(EquationFile, WithADescriptorClosedTheDumpStandsAlone) {
    const struct {
        const char* closed;
        bool toFile;
    } runs[] = {{"2>&-", true}, {"<&- 2>&-", true}, {"2>&-", false}};
    for (const auto& r : runs) {
        SCOPED_TRACE(std::string(r.closed) + (r.toFile ? " to the file" : " to standard output"));
        const ProgramRun run = ProgramInShell(std::string("exec \"$0\" \"$@\" ") + r.closed,
                                              {"dist1d", "--check", "1", "--equations", r.toFile ? file : "-"});
        EXPECT_EQ(run.exitCode, 0);
        ExpectJsonLinesAlone(r.toFile ? Contents(file) : run.out);
    }
}

// Standard output full or closed: exit code 2 with the system's reason, for
// every command that prints there; an equation file is then left as it was.
TEST_F(EquationFile, AStandardOutputThatCannotBeWrittenIsReported) {
    const struct {
        const char* redirect;
        std::vector<std::string> args;
        const char* says;
    } runs[] = {
        {">/dev/full", {"types"}, "qzhostprog: cannot write to standard output: No space left on device\n"},
        {">&-", {"types"}, "qzhostprog: cannot write to standard output: Bad file descriptor\n"},
        {">/dev/full", {"--quiet", "domain", "--json"}, "qzhostprog: cannot write to standard output: No space left on device\n"},
        {">/dev/full", {"help"}, "qzhostprog: cannot write to standard output: No space left on device\n"},
        {">/dev/full", {"--quiet", "dist1d"}, "qzhostprog: cannot write to standard output: No space left on device\n"},
        {">/dev/full",
         {"--quiet", "dist1d", "--equations", file},
         "qzhostprog dist1d: cannot write to standard output: No space left on device\n"},
        {">&-",
         {"--quiet", "dist2d", "--equations", file},
         "qzhostprog dist2d: cannot write to standard output: Bad file descriptor\n"},
        {">&-",
         {"--quiet", "dist1d", "--equations", "-"},
         "qzhostprog dist1d: writing the equation file to standard output failed: Bad file descriptor\n"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(std::string(r.redirect) + " " + r.args[r.args.size() > 1]);
        const ProgramRun run = ProgramInShell(std::string("exec \"$0\" \"$@\" ") + r.redirect, r.args);
        EXPECT_EQ(run.exitCode, 2);
        // The message ends standard error (after the report, where the dump
        // has standard output).
        const std::string says = r.says;
        EXPECT_EQ(run.err.size() > says.size() ? run.err.substr(run.err.size() - says.size()) : run.err, says);
        EXPECT_EQ(Contents(file), kOld);
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

// A reader that stops early (`| head`) is a standard output that cannot be
// written: exit code 2 with the reason, not death by SIGPIPE, and an
// equation file left as it was. The output is far more than a pipe holds.
TEST_F(EquationFile, AReaderThatStopsEarlyIsReported) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } runs[] = {
        {{"--quiet", "dist1d", "--spacing", "1e-4", "--show", "100000", "--equations", file},
         "qzhostprog dist1d: cannot write to standard output: Broken pipe\n"},
        {{"--quiet", "dist1d", "--spacing", "1e-4", "--equations", "-"},
         "qzhostprog dist1d: writing the equation file - failed: Broken pipe\n"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.args.back());
        // The shell's status is the reader's; the program's is written after it.
        const ProgramRun run = ProgramInShell("{ \"$0\" \"$@\"; echo \"exit $?\" >&2; } | true",
                                              r.args);
        EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
        ASSERT_GE(run.err.size(), 7u);
        EXPECT_EQ(run.err.substr(run.err.size() - 7), "exit 2\n") << run.err;
        EXPECT_EQ(Contents(file), kOld);
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}
#endif

}  // namespace
