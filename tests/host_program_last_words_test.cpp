// What a run says last once its equation file may have been written (that
// standard output failed, or that a signal came while it was being closed)
// never holds it: where standard error takes nothing (a pipe that nobody
// reads), one ending signal ends the run at once with the code its state
// calls for, 2 here, whether the run or the signal's handler was saying
// them; a background run that its terminal stops there ends on one kill.
// Each part of them is said once, whenever a signal comes: as a write of
// them returns, or while the process exits and frees what it made. Words
// longer than their room keep their end. Standard error is left as it is
// for the other processes that share it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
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
    // `env` as the shell's assignments before a command.
    static std::string Assignments(const std::vector<std::string>& env) {
        std::string words;
        for (const std::string& e : env) words += e.substr(0, e.find('=') + 1) + "'" + e.substr(e.find('=') + 1) + "' ";
        return words;
    }
    // The program run with standard output `m_out` and `env`, its standard
    // error read to the end.
    ProgramRun Run(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
        return qztest::ProgramInShell(Assignments(env) + "exec \"$0\" \"$@\" >'" + m_out + "'", args);
    }
    // Starts `spawn` with standard output `m_out` and standard error a pipe
    // that nobody reads (its reading end in `reader`), full by the time the
    // file is in place: the program, given libqzsignalinplace.so by
    // `spawn.env`, stops itself there for it to be filled. The process ID,
    // or -1 (see SpawnThenFillStandardError).
    pid_t StartWithAFullStandardError(qztest::Spawn spawn, int& reader) const {
        int err[2];
        if (pipe2(err, O_CLOEXEC) != 0) return -1;
        reader = err[0];
        spawn.out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        spawn.env.push_back("QZ_SIGNAL_IN_PLACE=" + std::to_string(SIGSTOP));
        const pid_t pid = qztest::SpawnThenFillStandardError(spawn, err[1]);
        close(spawn.out);
        return pid;
    }
    // The call on standard output's file whose failure is the last one
    // that still ends the run with 2: the last close of standard output.
    int LastClose(const std::vector<std::string>& args) const {
        int last = 0;
        for (int from = 1; from <= 6; ++from)
            if (Run(args, Env(from, {})).exitCode == 2) last = from;
        return last;
    }

    const qztest::OwnFolder m_own;
    const std::string m_folder = m_own.Base();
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
                qztest::Spawn spawn;
                spawn.args = args;
                spawn.signals = {signal};
                spawn.env = Env(lastClose, {"libqzsignalinplace.so"});
                if (atTheClose) {
                    spawn.env.push_back("QZ_SIGNAL_AT_CLOSE=" + std::to_string(signal));
                    spawn.env.push_back("QZ_SIGNAL_AT_CLOSE_CALL=" + std::to_string(lastClose));
                }
                int reader = -1;
                const pid_t pid = StartWithAFullStandardError(spawn, reader);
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
                close(reader);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
                EXPECT_EQ(toStandardOutput ? Contents(m_out) : Contents(m_file), dump.out);
                EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
            }
    }
}

// Standard error is full, yet shows room that a write of the words then
// does not find (another writer took it): the handler of a signal that came
// during the last close of standard output waits in that write. Its timer
// ends the run with 2, the file written, whether another signal came with
// the first or not: that one, held meanwhile, never ends it.
TEST_F(LastWords, TheTimerEndsAHandlerWhoseWriteWaits) {
    const std::vector<std::string> args = Args(m_file);
    const ProgramRun dump = qztest::Program(Args("-"));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const int lastClose = LastClose(args);
    ASSERT_GT(lastClose, 0);
    const qztest::SignalsSent rows[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGTERM and SIGHUP together", {SIGTERM, SIGHUP}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        qztest::Put(m_file, "earlier\n");
        qztest::Spawn spawn;
        spawn.args = args;
        spawn.signals = row.signals;
        spawn.env = Env(lastClose, {"libqzsignalinplace.so", "libqzroomtaken.so"});
        spawn.env.push_back("QZ_SIGNAL_AT_CLOSE=" + row.List());
        spawn.env.push_back("QZ_SIGNAL_AT_CLOSE_CALL=" + std::to_string(lastClose));
        int reader = -1;
        const pid_t pid = StartWithAFullStandardError(spawn, reader);
        ASSERT_GT(pid, 0) << "not started, stopped and given a full standard error";
        int status = 0;
        EXPECT_TRUE(qztest::EndsWithin(pid, 10, status)) << "still running 10 s after the signals";
        close(reader);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
        EXPECT_EQ(Contents(m_file), dump.out);
        EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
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

// A background run on a terminal that stops a background job as it writes
// there (stty tostop), in a shell with job control, as a user runs it. Where
// the run's end says its words, they stop it (SIGTTOU), and one kill
// (SIGTERM, then SIGCONT, as `kill %1` sends them) ends it: by the signal
// before the run has gone through, with 2 once its file was written. Where
// a signal's handler says them (one that came during the last close of
// standard output), nothing stops it: it ends by itself with 2, its words on
// the terminal. The terminal's flags, read from the foreground, stay as they
// were. `script` gives the shell its terminal.
TEST_F(LastWords, OneKillEndsABackgroundRunOnATerminal) {
    if (qztest::ProgramInShell("command -v script && exec script -qec 'test -t 2' /dev/null", {}).exitCode != 0)
        GTEST_SKIP() << "no `script` here that gives a program a terminal";
    const std::vector<std::string> args = Args(m_file);
    const int lastClose = LastClose(args);
    ASSERT_GT(lastClose, 0);
    const std::string dump = qztest::Program(Args("-")).out;
    // The program's command line in the shell, run with `env`.
    const auto command = [&](const std::vector<std::string>& env) {
        std::string line = Assignments(env) + "\"$program\"";
        for (const std::string& a : args) line += " '" + a + "'";
        return line + " >'" + m_out + "'";
    };
    std::vector<std::string> atTheClose = Env(lastClose, {});
    atTheClose.push_back("QZ_SIGNAL_AT_CLOSE=" + std::to_string(SIGTERM));
    atTheClose.push_back("QZ_SIGNAL_AT_CLOSE_CALL=" + std::to_string(lastClose));
    const struct {
        const char* who;  // says the words
        std::string command;
        bool stops;
        int exitCode;      // as the shell tells it
        std::string says;  // on the terminal
        std::string file;  // the equation file once it has ended
    } rows[] = {
        {"the run's end, nothing written", "\"$program\" --quiet types >/dev/full", true, 128 + SIGTERM, "",
         "earlier\n"},
        {"the run's end, the file written", command(Env(lastClose, {})), true, 2, "", dump},
        {"a signal's handler", command(atTheClose), false, 2,
         "qzhostprog: standard output may be incomplete: a signal ended the run while it was being closed; the "
         "equation file " +
             m_file + " was written\n",
         dump},
    };
    const std::string script = m_folder + "background.sh";
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("words said by ") + row.who);
        qztest::Put(m_file, "earlier\n");
        qztest::Put(script,
                    "program=$1\n"
                    "set -m\n"
                    "stty tostop\n"
                    "flags() { sed -n 's/^flags:[[:space:]]*//p' /proc/self/fdinfo/0; }\n"
                    "state() { sed -n 's/.*) \\(.\\).*/\\1/p' /proc/$1/stat 2>/dev/null; }\n"
                    "before=$(flags)\n" +
                        row.command +
                        " &\n"
                        "pid=$!\n"
                        "n=0\n"
                        "while case $(state $pid) in [RSD]) [ $n -lt 200 ];; *) false;; esac; do\n"
                        "    sleep 0.05; n=$((n + 1))\n"
                        "done\n"
                        "echo \"state before a kill: $(state $pid)\"\n"
                        "if [ \"$(state $pid)\" = T ]; then\n"
                        "    kill %1\n"
                        "    n=0\n"
                        "    while case $(state $pid) in [RSDT]) [ $n -lt 40 ];; *) false;; esac; do\n"
                        "        sleep 0.05; n=$((n + 1))\n"
                        "    done\n"
                        "fi\n"
                        "case $(state $pid) in [RSDT]) echo \"still going: $(state $pid)\"; kill -9 $pid;; esac\n"
                        "wait $pid\n"
                        "echo \"exit $?\"\n"
                        "echo \"flags before $before, after $(flags)\"\n");
        const ProgramRun r =
            qztest::ProgramInShell("exec timeout 60 script -qc \"bash '" + script + "' '$0'\" /dev/null", {});
        std::string out;
        for (const char c : r.out)
            if (c != '\r') out += c;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(out.find(row.says + "state before a kill: " + (row.stops ? "T" : "") + "\n"), std::string::npos)
            << out;
        EXPECT_NE(out.find("\nexit " + std::to_string(row.exitCode) + "\n"), std::string::npos) << out;
        const std::vector<std::string> flags = qztest::Between(out, "flags before ", "\n");
        ASSERT_EQ(flags.size(), 1u) << out;
        const std::size_t comma = flags[0].find(", after ");
        ASSERT_NE(comma, std::string::npos) << out;
        EXPECT_EQ(flags[0].substr(comma + 8), flags[0].substr(0, comma)) << out;
        EXPECT_EQ(Contents(m_file), row.file);
    }
}

// A chain of folders of one name each inside `top`, whose whole path is
// longer than `length` bytes: made a name at a time, from the folder before
// it, as no path past PATH_MAX can be given to the system whole. Removed
// with the files it holds when it goes.
class DeepFolder {
public:
    DeepFolder(const std::string& top, const std::string& name, std::size_t length) : m_name(name), m_path(top) {
        m_folders.push_back(open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        while (m_folders.back() >= 0 && m_path.size() <= length) {
            if (mkdirat(m_folders.back(), name.c_str(), 0700) != 0) break;
            m_folders.push_back(openat(m_folders.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            m_path += "/" + name;
        }
    }
    ~DeepFolder() {
        if (m_folders.size() > 1 && m_folders.back() >= 0) {
            if (DIR* entries = fdopendir(dup(m_folders.back()))) {
                while (const struct dirent* entry = readdir(entries)) unlinkat(m_folders.back(), entry->d_name, 0);
                closedir(entries);
            }
        }
        for (std::size_t i = m_folders.size(); i-- > 0;) {
            if (m_folders[i] >= 0) close(m_folders[i]);
            if (i > 0 && m_folders[i - 1] >= 0) unlinkat(m_folders[i - 1], m_name.c_str(), AT_REMOVEDIR);
        }
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // The whole path of the deepest folder, and that folder open.
    const std::string& Path() const { return m_path; }
    int Deepest() const { return m_folders.back(); }

private:
    std::string m_name, m_path;
    std::vector<int> m_folders;
};

// A file read through the folder `folder` is open on, or "" when none.
std::string ContentsIn(int folder, const std::string& name) {
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    char block[4096];
    for (ssize_t n = 0; fd >= 0 && (n = read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
    if (fd >= 0) close(fd);
    return text;
}

// The path of the equation file is not bounded by PATH_MAX, and may be
// longer than the room of the words (32 KiB). The last close of standard
// output fails once the file was written: the words are shortened in the
// middle of the path, where a character begins (the path is of characters
// of 3 bytes), so that they still tell that the file was written, and end
// their line, within the room.
TEST_F(LastWords, AreShortenedInTheMiddleOfALongPath) {
    constexpr std::size_t kRoom = 32768;
    std::string name;
    for (int i = 0; i < 84; ++i) name += "\xe2\x82\xac";  // U+20AC, 252 bytes
    const DeepFolder deep(m_folder.substr(0, m_folder.size() - 1), name, 35000);
    ASSERT_GT(deep.Path().size(), 35000u) << std::strerror(errno);
    const std::string file = deep.Path() + "/equations.jsonl";
    const std::vector<std::string> args = Args(file);
    const int lastClose = LastClose(args);
    ASSERT_GT(lastClose, 0);
    const ProgramRun r = Run(args, Env(lastClose, {}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(ContentsIn(deep.Deepest(), "equations.jsonl"), qztest::Program(Args("-")).out);

    const std::string start = "qzhostprog: cannot write to standard output: Input/output error; the equation file ";
    const std::string end = " was written\n";
    EXPECT_LE(r.err.size(), kRoom);
    ASSERT_GT(r.err.size(), start.size() + end.size());
    EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err.substr(0, 200);
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end) << r.err.substr(r.err.size() - 200);
    const std::string path = r.err.substr(start.size(), r.err.size() - start.size() - end.size());
    const std::size_t dots = path.find("...");
    ASSERT_NE(dots, std::string::npos);
    const std::string head = path.substr(0, dots), tail = path.substr(dots + 3);
    EXPECT_EQ(file.compare(0, head.size(), head), 0);
    EXPECT_EQ(file.compare(file.size() - tail.size(), tail.size(), tail), 0);
    // Cut in the middle, where characters begin.
    EXPECT_GT(head.size(), file.size() / 4);
    EXPECT_GT(tail.size(), file.size() / 4);
    const auto begins = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    EXPECT_TRUE(begins(file[head.size()]));
    EXPECT_TRUE(begins(file[file.size() - tail.size()]));
}

// What a writer beside the runs did: the blocks it wrote, those a write
// refused (EAGAIN), and how often it found the pipe made non-blocking.
struct Sibling {
    long blocks = 0, refused = 0, sawNonBlocking = 0;
};

// Writes blocks of 1 KiB filled with `mark` to `fd` with plain blocking
// writes for `seconds`, then reports what it did on `report` and ends. Only
// calls that a forked child may make.
[[noreturn]] void WriteBesideTheRuns(int fd, char mark, int seconds, int report) {
    char block[1024];
    std::memset(block, mark, sizeof block);
    Sibling did;
    struct timespec start {}, now {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const auto elapsed = [&] { return (now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec); };
    for (now = start; elapsed() < seconds * 1000000000L; clock_gettime(CLOCK_MONOTONIC, &now)) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_NONBLOCK)) ++did.sawNonBlocking;
        ++did.blocks;
        if (write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block)) ++did.refused;
    }
    const bool told = write(report, &did, sizeof did) == static_cast<ssize_t>(sizeof did);
    _exit(told ? 0 : 1);
}

// Standard error shared with another process, as the other jobs of a build
// or the other commands of a pipeline share it: one pipe is both a
// sibling's standard output and the standard error of runs that say their
// last words there, one after another, while a slow reader keeps it nearly
// full. The sibling's blocking writes never fail, it never finds the pipe
// made non-blocking, every byte it wrote is read, and so are the words of
// each run, once.
TEST(SharedStandardError, LosesNothingOfAnotherWriter) {
    constexpr char kMark = '\x01';  // the sibling's bytes; the words have none
    const std::string words = "qzhostprog: cannot write to standard output: No space left on device\n";
    int shared[2], report[2];
    ASSERT_EQ(pipe2(shared, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const pid_t sibling = fork();
    ASSERT_GE(sibling, 0);
    if (sibling == 0) WriteBesideTheRuns(shared[1], kMark, 2, report[1]);
    close(report[1]);
    long marks = 0, others = 0;
    std::thread reader([&] {
        char block[4096];
        for (;;) {
            const ssize_t n = read(shared[0], block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) ++(block[i] == kMark ? marks : others);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    long runs = 0;
    int status = 0;
    while (waitpid(sibling, &status, WNOHANG) == 0) {
        qztest::Spawn spawn;
        spawn.args = {"--quiet", "types"};
        spawn.out = full;
        spawn.err = shared[1];
        const pid_t run = qztest::SpawnProgram(spawn);
        int ran = 0;
        const bool ended = run > 0 && qztest::EndsWithin(run, 10, ran);
        EXPECT_TRUE(ended) << "a run not started, or still going after 10 s";
        EXPECT_TRUE(WIFEXITED(ran) && WEXITSTATUS(ran) == 2) << "status " << ran;
        if (!ended) {
            kill(sibling, SIGKILL);
            waitpid(sibling, &status, 0);
            break;
        }
        ++runs;
    }
    close(full);
    close(shared[1]);
    reader.join();
    close(shared[0]);
    Sibling did;
    EXPECT_EQ(read(report[0], &did, sizeof did), static_cast<ssize_t>(sizeof did));
    close(report[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(runs, 0);
    EXPECT_EQ(did.refused, 0) << "writes refused of " << did.blocks;
    EXPECT_EQ(did.sawNonBlocking, 0) << "times made non-blocking, " << runs << " runs";
    EXPECT_EQ(marks, did.blocks * 1024);
    EXPECT_EQ(others, runs * static_cast<long>(words.size()));
}

// Standard error that another process made non-blocking, full when the run
// says its words: the run waits for room all the same, and says them whole
// once the reader comes, leaving the flag as it found it.
TEST(SharedStandardError, MadeNonBlockingByAnotherIsWaitedFor) {
    int shared[2];
    ASSERT_EQ(pipe2(shared, O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(shared[1], F_SETFL, fcntl(shared[1], F_GETFL) | O_NONBLOCK), 0);
    ASSERT_TRUE(qztest::Fill(shared[1]));
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    qztest::Spawn spawn;
    spawn.args = {"--quiet", "types"};
    spawn.out = full;
    spawn.err = shared[1];
    const pid_t run = qztest::SpawnProgram(spawn);
    close(full);
    ASSERT_GT(run, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string said;
    char block[4096];
    // Read until the words' line ends (this writing end stays open), or for
    // 10 s.
    struct pollfd reader {};
    reader.fd = shared[0];
    reader.events = POLLIN;
    for (ssize_t n = 0; (said.empty() || said.back() != '\n') && poll(&reader, 1, 10000) > 0;) {
        n = read(shared[0], block, sizeof block);
        if (n > 0) said.append(block, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    int status = 0;
    EXPECT_TRUE(qztest::EndsWithin(run, 10, status)) << "still running 10 s after its reader came";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
    const std::size_t words = said.find_first_not_of('x');
    ASSERT_NE(words, std::string::npos);
    EXPECT_EQ(said.substr(words), "qzhostprog: cannot write to standard output: No space left on device\n");
    EXPECT_NE(fcntl(shared[1], F_GETFL) & O_NONBLOCK, 0);
    close(shared[1]);
    close(shared[0]);
}

}  // namespace
#endif
