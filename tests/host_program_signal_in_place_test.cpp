// A signal that comes once the equation file has taken its place (renamed
// over the earlier file or into a name where none stood, or linked to its
// name in an append-only folder) ends the run with the exit code of a run
// that went through, 0, and the dump in the file, never by the signal. So a
// run that ends by a signal is always one that left the file as it was, and
// one that waits on something outside it once it has gone through is
// still ended by a signal at once.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/file_flags.h"
#include "tests/full_pipe.h"
#include "tests/host_program_support.h"
#include "tests/spawned_program.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::Program;
using qztest::ProgramRun;

class SignalInPlace : public ::testing::Test {
protected:
    void TearDown() override {
        qztest::SetFileFlags(m_folder, qztest::kNoFlags);  // so that it can be removed
    }
    const qztest::OwnFolder m_own;
    const std::string m_folder = m_own.Base();
    const std::string m_file = m_folder + "equations.jsonl";
};

TEST_F(SignalInPlace, DoesNotEndARunThatWentThrough) {
    std::vector<std::string> args = {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations", "-"};
    const ProgramRun dump = Program(args);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    args.back() = m_file;

    // An append-only folder takes root, and a file system that has the
    // attribute.
    const bool appendOnly = geteuid() == 0 && qztest::SetFileFlags(m_folder, qztest::kAppendOnly) == 0;
    qztest::SetFileFlags(m_folder, qztest::kNoFlags);
    enum class Before { File, Nothing, NothingInAnAppendOnlyFolder };
    const struct {
        const char* what;
        Before before;
    } places[] = {{"a file replaced", Before::File},
                  {"no file before", Before::Nothing},
                  {"no file before, in an append-only folder", Before::NothingInAnAppendOnlyFolder}};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1}) {
        // A signal that the tests' own runner ignores is ignored by the
        // program as well, and would prove nothing.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler == SIG_IGN) continue;
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", " + place.what);
            if (place.before == Before::NothingInAnAppendOnlyFolder && !appendOnly) continue;
            qztest::SetFileFlags(m_folder, qztest::kNoFlags);
            std::filesystem::remove(m_file);
            if (place.before == Before::File) qztest::Put(m_file, "earlier\n");
            if (place.before == Before::NothingInAnAppendOnlyFolder) {
                ASSERT_EQ(qztest::SetFileFlags(m_folder, qztest::kAppendOnly), 0);
            }
            const ProgramRun r = qztest::ProgramInShell(
                "QZ_SIGNAL_IN_PLACE=" + std::to_string(signal) +
                    " LD_PRELOAD=\"${0%/*}/libqzsignalinplace.so\""
                    " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" \"$0\" \"$@\";"
                    " echo \"exit $?\" >&2",
                args);
            EXPECT_EQ(r.err, "exit 0\n");
            EXPECT_EQ(Contents(m_file), dump.out);
            EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
        }
    }
}

// The program's own failure is no run that went through, even once the
// file is in place: an abort there still ends the process by SIGABRT, and
// is never taken for a signal from outside, which ends it with 0.
TEST_F(SignalInPlace, TheProgramsOwnAbortStillEndsIt) {
    const ProgramRun r = qztest::ProgramInShell(
        "ulimit -c 0; QZ_SIGNAL_IN_PLACE=" + std::to_string(SIGABRT) +
            " LD_PRELOAD=\"${0%/*}/libqzsignalinplace.so\""
            " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" \"$0\" \"$@\" 2>/dev/null;"
            " echo \"exit $?\" >&2",
        {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations", m_file});
    EXPECT_EQ(r.err, "exit " + std::to_string(128 + SIGABRT) + "\n");
    EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
}

// Waits (at most 10 seconds) until the process `pid` waits in a write.
bool WaitsInAWrite(pid_t pid) {
    for (int wait = 0; wait < 1000; ++wait) {
        long call = -1;
        std::ifstream("/proc/" + std::to_string(pid) + "/syscall") >> call;
        if (call == SYS_write || call == SYS_writev) return true;
        usleep(10000);
    }
    return false;
}

// Standard error is a pipe that nobody reads, full by the time the file is
// in place (or the dump has gone through standard output): the run's last
// progress line waits there. A signal then ends the run at once, with 0 and
// the dump, or by the signal with the file as it was.
TEST_F(SignalInPlace, EndsARunThatWaitsOnAFullStandardError) {
    const ProgramRun dump = Program({"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations", "-"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const std::string out = m_folder + "out";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1})
        for (const bool toStandardOutput : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (toStandardOutput ? ", --equations -" : ", a file replaced"));
            qztest::Put(m_file, "earlier\n");
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            int err[2];
            ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
            qztest::Spawn spawn;
            spawn.args = {"dist1d",    "--method", "BFD1", "--spacing", "0.25",
                          "--equations", toStandardOutput ? "-" : m_file};
            spawn.out = outFd;
            // The program stops itself as the file takes its place.
            spawn.env = {"QZ_SIGNAL_IN_PLACE=" + std::to_string(SIGSTOP),
                         "LD_PRELOAD=" + qztest::BinDir() + "/libqzsignalinplace.so",
                         "ASAN_OPTIONS=" + std::string(getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "") +
                             ":verify_asan_link_order=0"};
            spawn.signals = {signal};
            const pid_t pid = qztest::SpawnThenFillStandardError(spawn, err[1]);
            close(outFd);
            ASSERT_GT(pid, 0) << "not started, stopped and given a full standard error";
            int status = 0;
            EXPECT_TRUE(WaitsInAWrite(pid));
            kill(pid, signal);
            const bool ended = qztest::EndsWithin(pid, 5, status);
            close(err[0]);
            EXPECT_TRUE(ended) << "still running 5 s after the signal";
            const std::string written = toStandardOutput ? Contents(out) : Contents(m_file);
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal);
                EXPECT_EQ(Contents(m_file), "earlier\n");
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
                EXPECT_EQ(written, dump.out);
            }
            EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
        }
}

}  // namespace
#endif
