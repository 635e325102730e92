// What a run says last once its equation file may have been written (that
// standard output failed, or that a signal came while it was being closed)
// never holds it: where standard error takes nothing (a pipe that nobody
// reads), one ending signal ends the run at once with the code its state
// calls for, 2 here, whether the run or the signal's handler was saying
// them. And each part of them is said once, whenever a signal comes: as a
// write of them returns, or while the process exits and frees what it made.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/full_pipe.h"
#include "tests/host_program_support.h"
#include "tests/spawned_program.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::ProgramRun;

class LastWords : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The arguments of a run that writes its dump to `target` ("-": standard
    // output).
    static std::vector<std::string> Args(const std::string& target) {
        return {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations", target};
    }
    // What the program's environment sets for the libraries `preloads` (in
    // the build's folder), standard output's file failing its closes from
    // the `from`-th on.
    std::vector<std::string> Env(int from, const std::vector<std::string>& preloads) const {
        std::string preload = qztest::BinDir() + "/libqzfailingclose.so";
        for (const std::string& p : preloads) preload += " " + qztest::BinDir() + "/" + p;
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {"QZ_FAIL_CLOSE_OF=" + m_out, "QZ_FAIL_CLOSE_FROM=" + std::to_string(from), "LD_PRELOAD=" + preload,
                "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"};
    }
    // The program run with standard output `m_out` and `env`, its standard
    // error read to the end.
    ProgramRun Run(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
        std::string script;
        for (const std::string& e : env) script += e.substr(0, e.find('=') + 1) + "'" + e.substr(e.find('=') + 1) + "' ";
        return qztest::ProgramInShell(script + "exec \"$0\" \"$@\" >'" + m_out + "'", args);
    }
    // The call on standard output's file whose failure is the last one
    // that still ends the run with 2: the last close of standard output.
    int LastClose(const std::vector<std::string>& args) const {
        int last = 0;
        for (int from = 1; from <= 6; ++from)
            if (Run(args, Env(from, {})).exitCode == 2) last = from;
        return last;
    }

    const std::string m_folder = qztest::OwnFolder();
    const std::string m_file = m_folder + "equations.jsonl";
    const std::string m_out = m_folder + "standard-output";
};

// Waits (at most 10 seconds) until the process `pid` waits in a write or
// for room to write, or has ended (then true, with its status in `status`).
bool WaitsOrEnded(pid_t pid, bool& ended, int& status) {
    for (int wait = 0; wait < 1000; ++wait) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (ended) return true;
        long call = -1;
        std::ifstream("/proc/" + std::to_string(pid) + "/syscall") >> call;
        if (call == SYS_write || call == SYS_writev || call == SYS_poll || call == SYS_ppoll) return true;
        usleep(10000);
    }
    return false;
}

// Standard error is a pipe that nobody reads, full by the time the file is
// in place (or the dump has gone through standard output). The run's last
// words wait there: those the run says once the last close of standard
// output failed, or those a signal's handler says when it came during that
// close. One signal then ends the run at once with 2, the dump written: the
// test's, or the one that came during the close.
TEST_F(LastWords, OneSignalEndsARunWhoseWordsWait) {
    for (const bool toStandardOutput : {false, true}) {
        const std::vector<std::string> args = Args(toStandardOutput ? "-" : m_file);
        const ProgramRun dump = qztest::Program(Args("-"));
        ASSERT_EQ(dump.exitCode, 0) << dump.err;
        const int lastClose = LastClose(args);
        ASSERT_GT(lastClose, 0);
        for (const bool atTheClose : {false, true})
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(strsignal(signal)) + (atTheClose ? " at the last close" : " once the words wait") +
                             (toStandardOutput ? ", --equations -" : ", a file replaced"));
                qztest::Put(m_file, "earlier\n");
                int err[2];
                ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
                const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                qztest::Spawn spawn;
                spawn.args = args;
                spawn.out = out;
                spawn.signals = {signal};
                // The program stops itself as the file takes its place.
                spawn.env = Env(lastClose, {"libqzsignalinplace.so"});
                spawn.env.push_back("QZ_SIGNAL_IN_PLACE=" + std::to_string(SIGSTOP));
                if (atTheClose) {
                    spawn.env.push_back("QZ_SIGNAL_AT_CLOSE=" + std::to_string(signal));
                    spawn.env.push_back("QZ_SIGNAL_AT_CLOSE_CALL=" + std::to_string(lastClose));
                }
                const pid_t pid = qztest::SpawnThenFillStandardError(spawn, err[1]);
                close(out);
                ASSERT_GT(pid, 0) << "not started, stopped and given a full standard error";
                int status = 0;
                bool ended = false;
                if (!atTheClose) {
                    EXPECT_TRUE(WaitsOrEnded(pid, ended, status));
                    if (!ended) kill(pid, signal);
                }
                if (!ended) {
                    EXPECT_TRUE(qztest::EndsWithin(pid, 3, status)) << "still running 3 s after the signal";
                }
                close(err[0]);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
                EXPECT_EQ(toStandardOutput ? Contents(m_out) : Contents(m_file), dump.out);
                EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
            }
    }
}

// The last close of standard output fails after the file was written; a
// signal comes as a write of the words returns, or as the process exits
// once they were said. They are said once, as they are, and the run ends
// with 2.
TEST_F(LastWords, EachPartIsSaidOnceWhenASignalComes) {
    const std::vector<std::string> args = Args(m_file);
    const int lastClose = LastClose(args);
    ASSERT_GT(lastClose, 0);
    const std::string words =
        "qzhostprog: cannot write to standard output: Input/output error; the equation file " + m_file + " was written\n";
    const std::string term = std::to_string(SIGTERM);
    const struct {
        const char* when;
        std::vector<std::string> env;
    } rows[] = {
        {"as the 1st write returns", {"QZ_SIGNAL_AT_WRITE=" + term, "QZ_SIGNAL_AT_WRITE_CALL=1"}},
        {"as the 2nd write returns", {"QZ_SIGNAL_AT_WRITE=" + term, "QZ_SIGNAL_AT_WRITE_CALL=2"}},
        {"as the 3rd write returns", {"QZ_SIGNAL_AT_WRITE=" + term, "QZ_SIGNAL_AT_WRITE_CALL=3"}},
        {"as the 4th write returns", {"QZ_SIGNAL_AT_WRITE=" + term, "QZ_SIGNAL_AT_WRITE_CALL=4"}},
        {"as the process exits", {"QZ_SIGNAL_AT_EXIT=" + term}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.when);
        qztest::Put(m_file, "earlier\n");
        std::vector<std::string> env = Env(lastClose, {"libqzsignalatwrite.so", "libqzsignalatexit.so"});
        env.insert(env.end(), row.env.begin(), row.env.end());
        const ProgramRun r = Run(args, env);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, words);
        EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
    }
}

}  // namespace
#endif
