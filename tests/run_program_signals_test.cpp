// RunProgram and the rest of the process: whatever the caller and its other
// threads do with SIGCHLD, and whatever they wait for, the call tells how its
// program ended, and it changes no setting of theirs nor takes a child of
// theirs. (The suite's name puts these among the cases that ctest runs once
// more with SIGCHLD ignored from the start.)
#ifndef _WIN32
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/qz_platform.h"

namespace {

// The SIGCHLD that each handler was called for.
volatile std::sig_atomic_t childSignals = 0;
volatile std::sig_atomic_t otherChildSignals = 0;
void CountChildSignal(int) { childSignals = childSignals + 1; }
void CountOtherChildSignal(int) { otherChildSignals = otherChildSignals + 1; }

struct sigaction Setting(void (*handler)(int), int flags, std::vector<int> masked = {}) {
    struct sigaction setting {};
    setting.sa_handler = handler;
    setting.sa_flags = flags;
    sigemptyset(&setting.sa_mask);
    for (const int signal : masked) sigaddset(&setting.sa_mask, signal);
    return setting;
}

// A setting as a text to compare and show: its handler, the flags a caller
// sets (the C library adds one of its own) and its mask.
std::string Shown(const struct sigaction& setting) {
    constexpr int kFlags = SA_NOCLDSTOP | SA_NOCLDWAIT | SA_SIGINFO | SA_ONSTACK | SA_RESTART | SA_NODEFER |
                           SA_RESETHAND;
    std::string text = setting.sa_handler == SIG_DFL   ? "SIG_DFL"
                       : setting.sa_handler == SIG_IGN ? "SIG_IGN"
                       : setting.sa_handler == CountChildSignal
                           ? "CountChildSignal"
                           : setting.sa_handler == CountOtherChildSignal ? "CountOtherChildSignal" : "another";
    text += " flags " + std::to_string(setting.sa_flags & kFlags) + " mask";
    for (int signal = 1; signal < NSIG; ++signal)
        if (sigismember(&setting.sa_mask, signal) == 1) text += " " + std::to_string(signal);
    return text;
}

std::string ShownNow() {
    struct sigaction now {};
    sigaction(SIGCHLD, nullptr, &now);
    return Shown(now);
}

// The caller's SIGCHLD setting, changed for a test and put back with it.
class ChildSignalSet {
public:
    explicit ChildSignalSet(const struct sigaction& setting) { sigaction(SIGCHLD, &setting, &saved_); }
    ~ChildSignalSet() { sigaction(SIGCHLD, &saved_, nullptr); }
    ChildSignalSet(const ChildSignalSet&) = delete;
    ChildSignalSet& operator=(const ChildSignalSet&) = delete;

private:
    struct sigaction saved_ {};
};

// The caller's SIGCHLD settings the tables run under.
struct CallerSetting {
    const char* what;
    struct sigaction setting;
};
std::vector<CallerSetting> CallerSettings() {
    return {{"SIGCHLD at its default", Setting(SIG_DFL, 0)},
            {"SIGCHLD ignored", Setting(SIG_IGN, 0)},
            {"SIGCHLD at its default, set not to keep ended children", Setting(SIG_DFL, SA_NOCLDWAIT)},
            {"SIGCHLD handled, set not to keep ended children",
             Setting(CountChildSignal, SA_NOCLDWAIT | SA_RESTART)},
            {"SIGCHLD handled once (SA_RESETHAND), set not to keep ended children",
             Setting(CountChildSignal, SA_NOCLDWAIT | SA_RESETHAND | SA_RESTART)},
            {"SIGCHLD handled with a mask", Setting(CountChildSignal, SA_RESTART, {SIGUSR1})}};
}

// How a program ended is what it was, whatever the caller does with SIGCHLD:
// where it is ignored or set not to keep ended children (as some service
// managers and runners start programs), the system would take the status of
// a child of the caller's itself. A program ended by a signal is -1 with the
// signal named. The caller's handler is not called for the program, and its
// setting is as it was.
TEST(HostProgram, RunProgramTellsHowAProgramEndedWhateverTheCallerDoesWithSIGCHLD) {
    const struct {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        int exitCode;
        const char* error;  // what `error` starts with
    } runs[] = {
        {"false", "/bin/false", {}, 1, ""},
        {"exit 3", "/bin/sh", {"-c", "exit 3"}, 3, ""},
        {"exit 0", "/bin/sh", {"-c", "exit 0"}, 0, ""},
        {"ended by SIGSEGV", "/bin/sh", {"-c", "ulimit -c 0; kill -SEGV $$"}, -1, "/bin/sh was ended by signal 11 ("},
        {"ended by SIGKILL", "/bin/sh", {"-c", "kill -KILL $$"}, -1, "/bin/sh was ended by signal 9 ("},
        {"no such program", "/nonexistent/program", {}, -1, "cannot start /nonexistent/program: "},
    };
    for (const CallerSetting& caller : CallerSettings()) {
        const ChildSignalSet set(caller.setting);
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(run.what) + ", " + caller.what);
            std::string out, err, error;
            childSignals = 0;
            EXPECT_EQ(qzhost::RunProgram(run.program, run.args, out, &err, error), run.exitCode) << error;
            EXPECT_EQ(error.substr(0, std::string(run.error).size()), run.error) << error;
            EXPECT_EQ(error.empty(), run.exitCode != -1) << error;
            EXPECT_EQ(childSignals, 0) << "the caller's handler was called for the program";
            EXPECT_EQ(ShownNow(), Shown(caller.setting));
        }
    }
}

// A program that tells on a pipe that it runs, then waits until the test's
// end of another pipe is closed (bounded, against a call that holds that end
// itself: the program then ends with 124). Its own ends are passed on to it,
// the test's are not.
class HeldProgram {
public:
    HeldProgram() {
        ok_ = pipe2(ready_, O_CLOEXEC) == 0 && pipe2(go_, O_CLOEXEC) == 0 && fcntl(ready_[1], F_SETFD, 0) == 0 &&
              fcntl(go_[0], F_SETFD, 0) == 0;
    }
    ~HeldProgram() {
        for (const int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            if (fd >= 0) close(fd);
    }
    HeldProgram(const HeldProgram&) = delete;
    HeldProgram& operator=(const HeldProgram&) = delete;

    bool Ok() const { return ok_; }
    std::vector<std::string> Args() const {
        return {"-c", "echo >&" + std::to_string(ready_[1]) + "; exec /usr/bin/timeout 60 head -c 1 <&" +
                          std::to_string(go_[0]) + " >/dev/null"};
    }
    // Whether the program told that it runs, within a minute.
    bool Running() const {
        struct pollfd ready {ready_[0], POLLIN, 0};
        char c = 0;
        return poll(&ready, 1, 60000) == 1 && read(ready_[0], &c, 1) == 1;
    }
    void Release() {
        close(go_[1]);
        go_[1] = -1;
    }

private:
    bool ok_ = false;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

// A SIGCHLD setting another thread makes while a call waits for its program
// is the setting after the call, exactly (handler, flags and mask): the
// call changes none. Where none is made, the caller's stays. The program's
// exit code comes back in every row, and no handler is called for it.
TEST(HostProgram, RunProgramChangesNoSIGCHLDSettingOfTheCallersOrOfOtherThreads) {
    const struct {
        const char* what;
        // The setting made meanwhile, from the caller's; null for none.
        struct sigaction (*made)(const struct sigaction& caller);
    } meanwhile[] = {
        {"nothing", nullptr},
        {"SA_NODEFER added",
         [](const struct sigaction& caller) {
             struct sigaction made = caller;
             made.sa_flags |= SA_NODEFER;
             return made;
         }},
        {"another mask",
         [](const struct sigaction& caller) {
             struct sigaction made = caller;
             sigaddset(&made.sa_mask, SIGUSR2);
             sigdelset(&made.sa_mask, SIGUSR1);
             return made;
         }},
        {"no flags",
         [](const struct sigaction& caller) {
             struct sigaction made = caller;
             made.sa_flags = 0;
             return made;
         }},
        {"another handler", [](const struct sigaction&) { return Setting(CountOtherChildSignal, SA_RESTART); }},
        {"SIG_DFL", [](const struct sigaction&) { return Setting(SIG_DFL, 0); }},
        {"SIG_IGN", [](const struct sigaction&) { return Setting(SIG_IGN, 0); }},
    };
    for (const CallerSetting& caller : CallerSettings()) {
        for (const auto& row : meanwhile) {
            SCOPED_TRACE(std::string(caller.what) + "; made meanwhile: " + row.what);
            const ChildSignalSet set(caller.setting);
            HeldProgram held;
            ASSERT_TRUE(held.Ok());
            childSignals = 0;
            otherChildSignals = 0;
            int exitCode = -1;
            std::string out, err, error;
            std::thread call([&] { exitCode = qzhost::RunProgram("/bin/sh", held.Args(), out, &err, error); });
            const bool running = held.Running();
            struct sigaction last = caller.setting;
            if (running && row.made) {
                last = row.made(caller.setting);
                sigaction(SIGCHLD, &last, nullptr);
            }
            held.Release();
            call.join();
            EXPECT_TRUE(running) << "the program did not tell that it runs: " << error;
            EXPECT_EQ(exitCode, 0) << error << err;
            EXPECT_EQ(ShownNow(), Shown(last));
            EXPECT_EQ(childSignals + otherChildSignals, 0) << "a handler was called for the program";
        }
    }
}

// Calls in several threads while another thread reaps every child of the
// process that ends, as a service's reaper does: each call's program is
// none of them, and each call gets its own program's exit code.
TEST(HostProgram, RunProgramKeepsItsProgramFromAThreadThatReapsEveryChild) {
    std::atomic<bool> done{false};
    std::atomic<int> reaped{0};
    std::thread reaper([&] {
        while (!done) {
            if (waitpid(-1, nullptr, WNOHANG) > 0)
                ++reaped;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    constexpr int kThreads = 4, kCalls = 10;
    std::vector<std::string> faults(kThreads);
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t)
        callers.emplace_back([t, &faults] {
            for (int i = 0; i < kCalls; ++i) {
                const int code = (t * kCalls + i) % 100 + 1;
                std::string out, err, error;
                const int got = qzhost::RunProgram("/bin/sh", {"-c", "exit " + std::to_string(code)}, out, &err, error);
                if (got != code)
                    faults[t] += "exit " + std::to_string(code) + " came back as " + std::to_string(got) + " (" +
                                 error + "); ";
            }
        });
    for (std::thread& caller : callers) caller.join();
    done = true;
    reaper.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
    EXPECT_EQ(reaped, 0) << "the reaper took a process of RunProgram's";
}

// A caller started with a standard stream closed (as a service may start
// it): a file RunProgram opens may take that number, and is still what the
// program gets, not what stands in for the closed one. Run in a child
// process, which says on a pipe what went wrong, and is waited for with
// SIGCHLD at its default (the suite also runs with it ignored).
TEST(HostProgram, RunProgramCatchesTheOutputOfACallerWithAStandardStreamClosed) {
    const ChildSignalSet set(Setting(SIG_DFL, 0));
    const struct {
        const char* what;
        std::vector<int> closed;
    } rows[] = {{"stdin", {0}}, {"stdout", {1}}, {"stderr", {2}}, {"all three", {0, 1, 2}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " closed");
        int told[2];
        ASSERT_EQ(pipe2(told, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int to = fcntl(told[1], F_DUPFD_CLOEXEC, 3);
            for (const int fd : row.closed) close(fd);
            std::string faults, out, err, error;
            const int code =
                qzhost::RunProgram("/bin/sh", {"-c", "cat; echo out; echo err >&2; exit 5"}, out, &err, error);
            if (code != 5 || out != "out\n" || err != "err\n")
                faults += "got " + std::to_string(code) + " out [" + out + "] err [" + err + "] " + error + "; ";
            if (qzhost::RunProgram("/nonexistent/program", {}, out, &err, error) != -1 ||
                error.rfind("cannot start /nonexistent/program: ", 0) != 0)
                faults += "a program that does not exist: [" + error + "]";
            if (!faults.empty() && write(to, faults.data(), faults.size()) < 0) _exit(2);
            _exit(faults.empty() ? 0 : 1);
        }
        close(told[1]);
        std::string faults;
        char buffer[256];
        for (ssize_t n; (n = read(told[0], buffer, sizeof buffer)) > 0;)
            faults.append(buffer, static_cast<std::size_t>(n));
        close(told[0]);
        int status = 0;
        pid_t waited = 0;
        while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        ASSERT_EQ(waited, child);
        EXPECT_EQ(faults, "");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

}  // namespace
#endif
