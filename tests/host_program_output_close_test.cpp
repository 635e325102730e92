// A file system that writes late (over a network, in user space) reports a
// failed write only when a descriptor of the file is closed or synced.
// Standard output is made to tell that before the equation file is touched:
// before the new file takes the place of the earlier one, and before a file
// written in place is emptied. So a run whose standard output fails at
// every close ends with exit code 2, says so, and leaves the file as it was,
// whether it is replaced or written in place, with the check's lines or
// without. A failure that is told only after the file was written (from a
// later close on) ends with exit code 2 as well, and says that the file was
// written; the same run with a sound standard output writes the file. So
// it is when the system has no more memory once the file has taken its
// place: what is said then needs none. A signal that comes during the last
// close of standard output, whose outcome it cannot know, ends the run with
// exit code 2 and says that standard output may be incomplete (and that the
// file was written), whether that close then fails or not.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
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

const char kEarlier[] = "earlier\n";

// Runs the program with `args` by a shell script that starts it as
// `"$0" "$@"`, given what goes before `exec` and the preloaded library's
// folder as the script names it.
using Runner = std::function<ProgramRun(const std::vector<std::string>& args, const std::string& script)>;

// Where the equation file stands, and who runs the program.
struct Target {
    std::string name;
    std::string file;
    Runner run;
    std::string libraries;  // before a preloaded library's name: its folder and '/', or "" (found by name)
};

// What a run whose standard output failed left: the file as it was (exit
// code 2 and the plain message), the file written (exit code 2, and a message
// that says so), or, standard output never refused, the file written (0).
enum class Left { AsItWas, WrittenAndSaid, Written };

// What else the runs meet: settings of their own before the program starts,
// and a library preloaded besides the one that fails the closes.
struct Besides {
    std::string settings;
    std::string library;
};

// The script that runs the program with standard output sent to `out`, whose
// every close and sync fails from the `from`-th on, with `besides`.
std::string FailingFrom(const Target& target, const std::string& out, int from, const Besides& besides = {}) {
    std::string preload = target.libraries + "libqzfailingclose.so";
    if (!besides.library.empty()) preload += " " + target.libraries + besides.library;
    return besides.settings + " QZ_FAIL_CLOSE_OF='" + out + "' QZ_FAIL_CLOSE_FROM=" + std::to_string(from) +
           " LD_PRELOAD=\"" + preload +
           "\" ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\" >'" + out +
           "'";
}

// Every close and sync of standard output's file fails from the `from`-th
// on, for `from` from 1 (all of them) to 6 (none, for any route): the outcomes
// go from the file as it was to the file written as `from` grows, and each
// is told as it is. Returns the last call whose failure still ends the run
// with 2: the last close of standard output.
int ExpectToldAsItIs(const Target& target, const std::vector<std::string>& args, const std::string& dump,
                     const std::string& out, const Besides& besides = {}) {
    Left last = Left::AsItWas;
    bool said = false;
    int lastClose = 0;
    for (int from = 1; from <= 6; ++from) {
        SCOPED_TRACE("failing from call " + std::to_string(from));
        Put(target.file, kEarlier);
        const ProgramRun r = target.run(args, FailingFrom(target, out, from, besides));
        const std::string written = "cannot write to standard output: Input/output error; the equation file " +
                                    target.file + " was written\n";
        Left left = Left::Written;
        if (r.exitCode == 0) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(Contents(target.file), dump);
        } else if (r.err.find("; the equation file ") == std::string::npos) {
            left = Left::AsItWas;
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, "qzhostprog dist1d: cannot write to standard output: Input/output error\n");
            EXPECT_EQ(Contents(target.file), kEarlier);
        } else {
            left = Left::WrittenAndSaid;
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.err.size() > written.size() && r.err.rfind("qzhostprog", 0) == 0 &&
                        r.err.compare(r.err.size() - written.size(), written.size(), written) == 0)
                << r.err;
            EXPECT_EQ(Contents(target.file), dump);
        }
        if (from == 1) {
            EXPECT_EQ(left, Left::AsItWas);
        }
        EXPECT_GE(left, last);
        last = left;
        said = said || left == Left::WrittenAndSaid;
        if (r.exitCode != 0) lastClose = from;
        EXPECT_EQ(Beside(target.file), std::vector<std::string>{});
    }
    EXPECT_TRUE(said);  // a failure told only after the file was written
    EXPECT_EQ(last, Left::Written);
    return lastClose;
}

// A signal that comes as the last close of standard output returns, the
// close failing or not: exit code 2, the dump where it goes, and the words
// `said` (with --quiet, all there is on standard error). So it is with
// signals that come together, the others pending as the first one's handler
// says the words (a service manager's SIGHUP after its stop signal, a
// `timeout` that passes its SIGTERM on twice): none of them cuts the words,
// the timer's own SIGALRM neither.
void ExpectMayBeIncomplete(const Target& target, const std::vector<std::string>& args, const std::string& out,
                           int lastClose, const std::string& said, const std::function<void()>& dumpIsThere) {
    ASSERT_GT(lastClose, 0);
    const qztest::SignalsSent sent[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGTERM and SIGHUP together", {SIGTERM, SIGHUP}},
        {"SIGINT and SIGTERM together", {SIGINT, SIGTERM}},
        {"SIGHUP and SIGALRM together", {SIGHUP, SIGALRM}},
        {"SIGRTMIN twice, queued", {SIGRTMIN, SIGRTMIN}},
    };
    for (const auto& row : sent)
        for (const bool fails : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + " at the last close, which " + (fails ? "fails" : "succeeds"));
            Put(target.file, kEarlier);
            const Besides signal = {"QZ_SIGNAL_AT_CLOSE=" + row.List() +
                                        " QZ_SIGNAL_AT_CLOSE_CALL=" + std::to_string(lastClose),
                                    ""};
            const ProgramRun r = target.run(args, FailingFrom(target, out, fails ? lastClose : lastClose + 1, signal));
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, said);
            dumpIsThere();
            EXPECT_EQ(Beside(target.file), std::vector<std::string>{});
        }
}

constexpr char kMayBeIncomplete[] =
    "qzhostprog: standard output may be incomplete: a signal ended the run while it was being closed";

// `withoutMemory`: the failures are swept again with memory refused for good
// once the file has taken its place, and each is told as it is with memory.
void ExpectKeptWhenStandardOutputFailsAtClose(const Target& target, const std::string& out,
                                              bool withoutMemory = false) {
    for (const bool check : {false, true}) {
        std::vector<std::string> args = {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25"};
        if (check) args.insert(args.end(), {"--check", "1"});
        SCOPED_TRACE(target.name + ": " + Shown(args));
        args.insert(args.end(), {"--equations", "-"});
        const ProgramRun dump = Program(args);
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        args.back() = target.file;

        const int lastClose = ExpectToldAsItIs(target, args, dump.out, out);
        if (withoutMemory) {
            SCOPED_TRACE("no more memory once the file took its place");
            EXPECT_EQ(ExpectToldAsItIs(target, args, dump.out, out,
                                       {"QZ_REFUSE_MEMORY=always", "libqzrefusedmemory.so"}),
                      lastClose);
        }
        ExpectMayBeIncomplete(target, args, out, lastClose,
                              std::string(kMayBeIncomplete) + "; the equation file " + target.file + " was written\n",
                              [&] { EXPECT_EQ(Contents(target.file), dump.out); });

        const ProgramRun through = target.run(args, "exec \"$0\" \"$@\" >'" + out + "'");
        EXPECT_EQ(through.exitCode, 0) << through.err;
        EXPECT_EQ(Contents(target.file), dump.out);
        EXPECT_EQ(Beside(target.file), std::vector<std::string>{});
    }
}

ProgramRun InShell(const std::vector<std::string>& args, const std::string& script) {
    return qztest::ProgramInShell(script, args);
}

class StandardOutputFailingAtClose : public ::testing::Test {
protected:
    // Standard output's file is opened by the shell that starts the
    // program, before it becomes another user: `out` is root's alone to
    // write into, so that no one else can put a link there for it to
    // follow. The preloaded library finds the file by its name, so the
    // program's user may search the folder.
    void SetUp() override {
        std::filesystem::create_directories(m_folder + "out");
        chmod((m_folder + "out").c_str(), 0711);
    }
    const qztest::OwnFolder m_own;
    const std::string m_folder = m_own.Base();
    const std::string m_out = m_folder + "out/standard-output";
};

// A file a new file takes the place of.
TEST_F(StandardOutputFailingAtClose, TheFileReplacedIsKept) {
    ExpectKeptWhenStandardOutputFailsAtClose(
        {"replaced", m_folder + "equations.jsonl",
         InShell,
         "${0%/*}/"},
        m_out, true);
}

// The dump through standard output: a signal at its last close ends the run
// with 2 as well, the dump there (as far as the file system took it), after
// the report on standard error.
TEST_F(StandardOutputFailingAtClose, ASignalAtTheLastCloseOfTheDumpSaysSo) {
    const std::vector<std::string> args = {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25",
                                           "--equations", "-"};
    const ProgramRun dump = Program(args);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const Target target{"standard output", m_folder + "equations.jsonl", InShell, "${0%/*}/"};
    int lastClose = 0;
    for (int from = 1; from <= 6; ++from) {
        const ProgramRun r = InShell(args, FailingFrom(target, m_out, from));
        if (r.exitCode == 0) break;
        EXPECT_EQ(r.exitCode, 2);
        lastClose = from;
    }
    ExpectMayBeIncomplete(target, args, m_out, lastClose, dump.err + kMayBeIncomplete + "\n",
                          [&] { EXPECT_EQ(Contents(m_out), dump.out); });
    EXPECT_EQ(Contents(target.file), kEarlier);
}

// Files written in place: in a folder the user may not write into (as
// another user when the test runs as root, whom no folder refuses), and a
// file bound onto its name.
TEST_F(StandardOutputFailingAtClose, AFileInAFolderNotWritableIsKept) {
    const std::string file = m_folder + "equations.jsonl";
    Put(file, kEarlier);
    chmod(file.c_str(), 0666);
    qztest::OpenToTheRunner(m_folder, 0550);
    if (geteuid() != 0) {
        ExpectKeptWhenStandardOutputFailsAtClose(
            {"in a folder not writable", file,
             InShell,
             "${0%/*}/"},
            m_out);
        return;
    }
    const qztest::ProgramAsAnotherUser other;
    if (!other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    ExpectKeptWhenStandardOutputFailsAtClose(
        {"in a folder not writable", file,
         [&other](const std::vector<std::string>& args, const std::string& script) { return other.Run(args, script); },
         ""},
        m_out);
}

TEST_F(StandardOutputFailingAtClose, AFileBoundOntoItsNameIsKept) {
    const std::string bound = m_folder + "bound.jsonl", source = m_folder + "source.jsonl";
    Put(bound, "");
    Put(source, kEarlier);
    const std::string unavailable = qztest::BoundInOwnMountNamespace(source, bound, [&] {
        ExpectKeptWhenStandardOutputFailsAtClose(
            {"bound onto its name", bound,
             InShell,
             "${0%/*}/"},
            m_out);
    });
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
}

}  // namespace
#endif
