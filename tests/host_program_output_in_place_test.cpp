// An equation file written in place (a file in a folder the user may not
// write into, a file bound onto its name) is emptied only once everything
// the run prints has reached standard output, the check's lines included.
// Wherever standard output fails, in the report, in the check's lines or on
// its last byte, the run ends with exit code 2, says so, and leaves the file
// as it was. A run that went through prints what it prints without a file,
// and the file holds the JSON lines that standard output would.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/own_mount_namespace.h"
#include "tests/program_as_another_user.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::Program;
using qztest::ProgramRun;
using qztest::Put;
using qztest::Shown;

// Gives the program a file size limit in bytes; standard output, sent to a
// file, fails at exactly that byte.
const char kPrlimit[] = "/usr/bin/prlimit";
const char kEarlier[] = "earlier\n";

// The program started by a shell script, as `"$0" "$@"`.
using Runner = std::function<ProgramRun(const std::vector<std::string>& args, const std::string& script)>;

// Where standard output fails, by where the file is written in place: the
// report, the middle of the check's lines and the last byte, for dist1d
// and dist2d, and a run whose check judges no rule (exit code 3, the file
// written all the same).
void ExpectKeptWhereStandardOutputFails(const std::string& file, const Runner& run) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } runs[] = {
        {{"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--check", "1"}, 0},
        {{"--quiet", "dist2d", "--x-spacing", "0.5", "--y-spacing", "0.5", "--integrals", "idx", "--check", "1"}, 0},
        {{"--quiet", "dist1d", "--integrals", "idx", "--section-location", "1=1e12", "--length", "1e-3", "--check",
          "1"},
         3},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(Shown(r.args));
        // What the run prints with no file, and the JSON lines it writes.
        const ProgramRun alone = Program(r.args);
        ASSERT_EQ(alone.exitCode, r.exitCode) << alone.err;
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"--equations", "-"});
        const ProgramRun dump = Program(args);
        ASSERT_EQ(dump.exitCode, r.exitCode) << dump.err;
        args.back() = file;
        const std::string& out = alone.out;
        const std::size_t report = out.find("\ncheck: ");
        ASSERT_NE(report, std::string::npos) << out;
        for (const std::size_t limit : {report / 2, report + (out.size() - report) / 2, out.size() - 1}) {
            SCOPED_TRACE("standard output fails at byte " + std::to_string(limit) + " of " +
                         std::to_string(out.size()));
            Put(file, kEarlier);
            const ProgramRun cut = run(args, "exec " + std::string(kPrlimit) + " --fsize=" + std::to_string(limit) +
                                                 " \"$0\" \"$@\"");
            EXPECT_EQ(cut.exitCode, 2);
            EXPECT_EQ(cut.err, "qzhostprog " + r.args[1] + ": cannot write to standard output: File too large\n");
            EXPECT_EQ(cut.out, out.substr(0, limit));
            EXPECT_EQ(Contents(file), kEarlier);
            EXPECT_EQ(Beside(file), std::vector<std::string>{});
        }
        Put(file, kEarlier);
        const ProgramRun through = run(args, "exec \"$0\" \"$@\"");
        EXPECT_EQ(through.exitCode, r.exitCode) << through.err;
        EXPECT_EQ(through.out, out);
        EXPECT_EQ(Contents(file), dump.out);
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

// A file the user may write, in a folder the user may not write into: run
// as another user when the test runs as root, whom no folder refuses.
TEST(HostProgramInPlaceFile, InAFolderNotWritableItIsKeptWhenStandardOutputFails) {
    if (access(kPrlimit, X_OK) != 0) GTEST_SKIP() << "no prlimit to give the program a file size limit";
    const qztest::ProgramAsAnotherUser other;
    if (geteuid() == 0 && !other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    const qztest::OwnFolder folder;
    const std::string file = folder.In("equations.jsonl");
    Put(file, kEarlier);
    chmod(file.c_str(), 0666);
    qztest::OpenToTheRunner(folder.Path(), 0550);
    ExpectKeptWhereStandardOutputFails(file, [&other](const std::vector<std::string>& args, const std::string& script) {
        return geteuid() == 0 ? other.Run(args, script) : qztest::ProgramInShell(script, args);
    });
}

TEST(HostProgramInPlaceFile, BoundOntoItsNameItIsKeptWhenStandardOutputFails) {
    if (access(kPrlimit, X_OK) != 0) GTEST_SKIP() << "no prlimit to give the program a file size limit";
    const qztest::OwnFolder folder;
    const std::string file = folder.In("equations.jsonl"), source = folder.In("source.jsonl");
    Put(file, "");
    Put(source, kEarlier);
    const std::string unavailable = qztest::BoundInOwnMountNamespace(source, file, [&] {
        ExpectKeptWhereStandardOutputFails(file, [](const std::vector<std::string>& args, const std::string& script) {
            return qztest::ProgramInShell(script, args);
        });
    });
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
}

}  // namespace
#endif
