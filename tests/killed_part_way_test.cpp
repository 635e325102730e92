// A test killed part way leaves nothing behind. What the tests do that would
// outlive their process (a file bound onto a name, a file system that holds
// append-only and immutable files) is done in a mount namespace of their
// own (own_mount_namespace.h), and the output of the programs they run is
// caught in files that no name leads to. Each such case runs in a test
// program of its own, with a temporary folder of its own, in a PID
// namespace of its own (own_pid_namespace.h), stopped and then killed
// (SIGKILL) with all it started once it holds a mount or a file with either
// attribute, and at moments after; then the system's mount table holds
// nothing in that folder, nothing there has either attribute, the folder
// can be emptied, and no file of the output it caught stands in /tmp. And
// that test, itself ended part way (KILL, or INT to its process group as
// Ctrl-C sends it), leaves no process of the cases it stopped or ran. A PID
// namespace takes root: as a user who is not root, both skip.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/file_flags.h"
#include "tests/fresh_folder.h"
#include "tests/own_mount_namespace.h"
#include "tests/own_pid_namespace.h"
#include "tests/spawned_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A process as the process table (/proc) has it.
struct Process {
    pid_t pid = 0, parent = 0, session = 0;
    char state = 0;    // 'T' stopped, 'Z' ended
    std::string text;  // "pid (name) state", for a message
};

// The process `pid`, or one with pid 0 where it is gone.
Process ProcessOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    std::getline(in, line);
    Process process;
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) return process;
    // The fields after the command's name: state, parent, group, session.
    std::istringstream fields(line.substr(end + 1));
    long parent = 0, group = 0, session = 0;
    if (!(fields >> process.state >> parent >> group >> session)) return process;
    process.pid = static_cast<pid_t>(std::stol(pid));
    process.parent = static_cast<pid_t>(parent);
    process.session = static_cast<pid_t>(session);
    process.text = line.substr(0, end + 1) + " " + process.state;
    return process;
}

// Every process of the table.
std::vector<Process> Processes() {
    std::vector<Process> found;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        if (const Process process = ProcessOf(name); process.pid != 0) found.push_back(process);
    }
    return found;
}

// The processes of the session `session` that have not ended; with
// `states`, those in none of these states.
std::vector<pid_t> InSession(pid_t session, const std::string& states = "") {
    std::vector<pid_t> found;
    for (const Process& process : Processes())
        if (process.session == session && process.state != 'Z' && states.find(process.state) == std::string::npos)
            found.push_back(process.pid);
    return found;
}

// A path as the mount table writes it, with its blanks, line breaks and
// backslashes as octal escapes (\040), read back.
std::string Unescaped(const std::string& written) {
    std::string path;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\\' && i + 3 < written.size() && std::isdigit(static_cast<unsigned char>(written[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(written[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(written[i + 3]))) {
            path += static_cast<char>(std::stoi(written.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            path += written[i];
        }
    }
    return path;
}

// The mount points under `folder` in the mount table of process `pid`
// ("self" for this one's).
std::vector<std::string> MountsUnder(const std::string& pid, const std::string& folder) {
    std::vector<std::string> found;
    std::ifstream in("/proc/" + pid + "/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point)) continue;
        point = Unescaped(point);
        if (point.rfind(folder + "/", 0) == 0) found.push_back(point);
    }
    return found;
}

// What under `folder` is append-only or immutable, as seen from here.
std::vector<std::string> FlaggedUnder(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code failed;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, failed);
    for (; !failed && walk != fs::recursive_directory_iterator(); walk.increment(failed))
        if (qztest::FileFlags(walk->path().string()) > 0) found.push_back(walk->path().string());
    return found;
}

// The files named qzprog-* in /tmp or in `folder` (the run's TMPDIR) that a
// process of the session has open: output caught under a name, which a
// kill would leave.
std::set<std::string> NamedOutputOf(pid_t session, const std::string& folder) {
    std::set<std::string> found;
    for (const pid_t pid : InSession(session)) {
        std::error_code failed;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed)) {
            const std::string file = fs::read_symlink(fd.path(), failed).string();
            if (file.rfind("/tmp/qzprog-", 0) == 0 || file.rfind(folder + "/qzprog-", 0) == 0) found.insert(file);
        }
    }
    return found;
}

// Whether the session holds anything under `folder` that would outlive it:
// a mount in any of its processes' mount tables, or a file with either
// attribute.
bool Holds(pid_t session, const std::string& folder) {
    for (const pid_t pid : InSession(session))
        if (!MountsUnder(std::to_string(pid), folder).empty()) return true;
    return !FlaggedUnder(folder).empty();
}

// Stops every process of the session where it is (SIGSTOP), those it
// starts meanwhile too, so that what they hold can be read (for at most a
// minute, which a stop never takes). A process held in the system (state
// D) stops as it comes back from there, the stop sent; it may be held for
// as long as the others are stopped (a parent waits so for a child it
// started with vfork, stopped before it ran its program), so it is not
// waited for.
void StopSession(pid_t session) {
    const auto until = Clock::now() + std::chrono::minutes(1);
    do {
        for (const pid_t pid : InSession(session, "Tt")) kill(pid, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!InSession(session, "TtD").empty() && Clock::now() < until);
}

// Kills every process of the session, and waits until none is left (for
// at most a minute, which a kill never takes).
void KillSession(pid_t session) {
    const auto until = Clock::now() + std::chrono::minutes(1);
    for (std::vector<pid_t> left = InSession(session); !left.empty() && Clock::now() < until;
         left = InSession(session)) {
        for (const pid_t pid : left) kill(pid, SIGKILL);
        int status = 0;
        (void)waitpid(session, &status, WNOHANG);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int status = 0;
    (void)waitpid(session, &status, 0);
}

// The test program's cases that bind a file onto a name or set the
// attributes.
const char* const kCases[] = {
    "StandardOutputFailingAtClose.AFileBoundOntoItsNameIsKept",
    "HostProgramInPlaceFile.BoundOntoItsNameItIsKeptWhenStandardOutputFails",
    "EquationFile.AFileBoundOntoItsNameIsWrittenInPlace",
    "FileAttributes.AreReadBeforeAnyWork",
};

// After what it holds is first seen.
const int kKilledAfterMs[] = {0, 25, 250};

// As root, where a mount namespace of the test's own can be had, each case
// must come to hold what it would leave; elsewhere they skip, holding
// nothing, and so does this test. Where no PID namespace can be had, it
// skips at once.
TEST(TestsKilledPartWay, LeaveNothingBehind) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string unavailable = qztest::InOwnMountNamespace([] {});
    for (const char* name : kCases) {
        for (const int after : kKilledAfterMs) {
            SCOPED_TRACE(std::string(name) + ", killed " + std::to_string(after) + " ms after it first held anything");
            const qztest::FreshFolder temporary("qz_temporary-");
            const std::string folder = temporary.Path();
            // What the case says, in a file no name leads to.
            const std::unique_ptr<FILE, int (*)(FILE*)> said(std::tmpfile(), &std::fclose);
            ASSERT_TRUE(said) << std::strerror(errno);
            qztest::Spawn spawn;
            spawn.out = fileno(said.get());
            spawn.program = self;
            spawn.args = {std::string("--gtest_filter=") + name};
            spawn.env = {"TMPDIR=" + folder, "TEST_TMPDIR=" + folder};
            spawn.session = true;
            std::string noNamespace;
            const pid_t session = qztest::SpawnInOwnPidNamespace(spawn, noNamespace);
            if (!noNamespace.empty()) GTEST_SKIP() << "its cases are stopped and killed with all they started, "
                                                   << "which takes a PID namespace of their own: " << noNamespace;
            ASSERT_GT(session, 0) << std::strerror(errno);

            // Until it holds anything, or ends without (skipped, or done).
            bool held = false, ended = false;
            int status = 0;
            const auto until = Clock::now() + std::chrono::minutes(1);
            while (!(held = Holds(session, folder)) && !(ended = waitpid(session, &status, WNOHANG) == session) &&
                   Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (held) std::this_thread::sleep_for(std::chrono::milliseconds(after));
            StopSession(session);
            const std::set<std::string> named = NamedOutputOf(session, folder);
            KillSession(session);

            for (const std::string& point : MountsUnder("self", folder)) {
                ADD_FAILURE() << "left mounted: " << point;
                umount2(point.c_str(), MNT_DETACH);
            }
            for (const std::string& file : FlaggedUnder(folder)) {
                ADD_FAILURE() << "left append-only or immutable: " << file;
                qztest::SetFileFlags(file, qztest::kNoFlags);
            }
            for (const std::string& file : named)
                if (unlink(file.c_str()) == 0) ADD_FAILURE() << "left in /tmp: " << file;
            qztest::Empty(folder);
            EXPECT_TRUE(fs::is_empty(folder));
            if (!held) {
                // It held nothing: one run tells all. Where it could, it
                // said why not once it ended (a run still going at the
                // bound, on a busy machine, tells nothing).
                std::string text(1 << 16, '\0');
                text.resize(static_cast<std::size_t>(std::max<ssize_t>(0, pread(fileno(said.get()), text.data(), text.size(), 0))));
                if (ended && unavailable.empty() && text.find("[  SKIPPED ]") == std::string::npos)
                    ADD_FAILURE() << "it never held a mount or such a file, and did not skip:\n" << text;
                break;
            }
        }
    }
    if (!unavailable.empty()) GTEST_SKIP() << "the cases skip, holding nothing: " << unavailable;
}

// The processes that descend from this one: what was left to it too, for
// it takes what is orphaned below it.
std::vector<Process> Descendants() {
    const std::vector<Process> all = Processes();
    std::set<pid_t> below = {getpid()};
    std::vector<Process> found;
    for (bool more = true; more;) {
        more = false;
        for (const Process& process : all) {
            if (below.count(process.parent) && below.insert(process.pid).second) {
                found.push_back(process);
                more = true;
            }
        }
    }
    return found;
}

// Whether `process`, one of `descendants`, ends with nothing more done: it
// was sent SIGKILL, or an init of a PID namespace above it was, which takes
// every process of its namespace with it as it ends. Either ends as soon as
// the system runs it.
bool Ending(const Process& process, const std::vector<Process>& descendants) {
    for (const Process* at = &process; at;) {
        bool killed = false, init = at == &process;
        std::ifstream in("/proc/" + std::to_string(at->pid) + "/status");
        for (std::string line; std::getline(in, line);) {
            if ((line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) &&
                std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGKILL - 1)))
                killed = true;
            // Its number in each namespace it is in, the innermost last.
            if (line.rfind("NSpid:", 0) == 0 && line.size() > 7 && line.compare(line.size() - 2, 2, "\t1") == 0)
                init = true;
        }
        if (killed && init) return true;
        const Process* parent = nullptr;
        for (const Process& other : descendants)
            if (other.pid == at->parent) parent = &other;
        at = parent;
    }
    return false;
}

// The state of each child of `pid` ('T' stopped), read at once.
std::string ChildStates(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::string states;
    for (std::string child; in >> child;) states += ProcessOf(child).state;
    return states;
}

// The test program started as `s` gives it (program, arguments and
// environment; its standard streams on /dev/null), leading a session of its
// own, and so a process group, with SIGINT at its default action; made to
// die with this process, so that this test, itself ended part way, leaves
// it no longer than its cases. The process ID, or -1 with errno.
pid_t SpawnDyingWithThis(const qztest::Spawn& s) {
    const qztest::ExecLists lists(s);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_RDWR);
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent || setsid() < 0 || null < 0 ||
        dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0)
        _exit(126);
    signal(SIGINT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(lists.argv[0], lists.argv.data(), lists.envp.data());
    _exit(127);
}

// LeaveNothingBehind ended part way: by KILL, or by INT to its process
// group as Ctrl-C sends it, the moment it holds a case stopped (between
// its stop and its kill) and at random moments. A few seconds later no
// process of the run is left, running or stopped, that is not ending (see
// Ending): this process takes what is orphaned below it, and looks.
TEST(TestsKilledPartWay, EndedThemselvesTheyLeaveNoProcess) {
    std::string unavailable;
    {
        qztest::Spawn probe;
        probe.program = "/bin/true";
        const pid_t init = qztest::SpawnInOwnPidNamespace(probe, unavailable);
        int status = 0;
        if (init > 0) waitpid(init, &status, 0);
    }
    if (!unavailable.empty()) GTEST_SKIP() << "the test it ends skips at once: " << unavailable;
    // Takes what is orphaned below it while the test runs, however it ends.
    struct Subreaper {
        Subreaper() { set = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
        ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
        bool set = false;
    } subreaper;
    ASSERT_TRUE(subreaper.set) << std::strerror(errno);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::mt19937 random{std::random_device{}()};
    const struct {
        const char* what;
        int signal;
        bool group;
        bool atStop;  // else at a random moment
        int runs;
    } rows[] = {
        {"KILL, the moment it holds a case stopped", SIGKILL, false, true, 2},
        {"INT to its group, the moment it holds a case stopped", SIGINT, true, true, 2},
        {"KILL, at a random moment", SIGKILL, false, false, 4},
        {"INT to its group, at a random moment", SIGINT, true, false, 4},
    };
    for (const auto& row : rows) {
        for (int run = 0; run < row.runs; ++run) {
            const int moment = std::uniform_int_distribution<int>(0, 1500)(random);
            SCOPED_TRACE(std::string(row.what) + (row.atStop ? "" : " (" + std::to_string(moment) + " ms)"));
            const qztest::FreshFolder temporary("qz_temporary-");
            qztest::Spawn spawn;
            spawn.program = self;
            spawn.args = {"--gtest_filter=TestsKilledPartWay.LeaveNothingBehind"};
            spawn.env = {"TMPDIR=" + temporary.Path(), "TEST_TMPDIR=" + temporary.Path()};
            const pid_t test = SpawnDyingWithThis(spawn);
            ASSERT_GT(test, 0) << std::strerror(errno);
            const auto until = Clock::now() + std::chrono::milliseconds(row.atStop ? 60000 : moment);
            bool caught = false, ended = false;
            int status = 0;
            while (Clock::now() < until && !(ended = waitpid(test, &status, WNOHANG) == test)) {
                // A case stays stopped for a millisecond or so: looked for
                // without a pause, which a busy machine could make longer.
                if (!row.atStop) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                } else if ((caught = ChildStates(test).find_first_of("Tt") != std::string::npos)) {
                    break;
                }
            }
            if (!ended) {
                kill(row.group ? -test : test, row.signal);
                waitpid(test, &status, 0);
            }
            if (row.atStop) {
                EXPECT_TRUE(caught) << "it never held a case stopped";
            }

            // Orphans are taken as they end. What still runs or is stopped
            // a few seconds later, not killed, outlived the test.
            std::vector<Process> left;
            for (const auto bound = Clock::now() + std::chrono::seconds(3); Clock::now() < bound;
                 std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
                while (waitpid(-1, &status, WNOHANG) > 0) {
                }
                left.clear();
                const std::vector<Process> descendants = Descendants();
                for (const Process& process : descendants)
                    if (process.state != 'Z' && !Ending(process, descendants)) left.push_back(process);
                if (left.empty()) break;
            }
            for (const Process& process : left) ADD_FAILURE() << "left: " << process.text;
            // What is left is ended all the same. What was killed ends once
            // the system runs it, which on a machine kept busy may take a
            // while: waited for, at most a minute.
            for (const auto bound = Clock::now() + std::chrono::minutes(1);
                 Clock::now() < bound && !Descendants().empty();
                 std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
                for (const Process& process : Descendants()) {
                    kill(process.pid, SIGKILL);
                    kill(process.pid, SIGCONT);
                }
                while (waitpid(-1, &status, WNOHANG) > 0) {
                }
            }
            qztest::Empty(temporary.Path());
            if (HasFailure()) break;
        }
    }
}

}  // namespace
#endif
