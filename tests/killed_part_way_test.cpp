// A test killed part way leaves nothing behind. What the tests do that would
// outlive their process (a file bound onto a name, a file system that holds
// append-only and immutable files) is done in a mount namespace of their
// own (own_mount_namespace.h), and the output of the programs they run is
// caught in files that no name leads to. Each such case runs in a test
// program of its own, with a temporary folder of its own, killed (SIGKILL)
// with all it started once it holds a mount or a file with either attribute,
// and at moments after; then the system's mount table holds nothing in that
// folder, nothing there has either attribute, the folder can be emptied, and
// no file of the output it caught stands in /tmp. As a user who is not root
// the cases skip, holding nothing.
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
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/file_flags.h"
#include "tests/fresh_folder.h"
#include "tests/own_mount_namespace.h"
#include "tests/spawned_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The processes of the session `session` that have not ended; `running`:
// those that are not stopped either.
std::vector<pid_t> InSession(pid_t session, bool running = false) {
    std::vector<pid_t> found;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        std::ifstream in("/proc/" + name + "/stat");
        std::string line;
        std::getline(in, line);
        const std::size_t end = line.rfind(')');
        if (end == std::string::npos) continue;
        // The fields after the command's name: state, parent, group, session.
        std::istringstream fields(line.substr(end + 1));
        char state = 0;
        long parent = 0, group = 0, its = 0;
        if (fields >> state >> parent >> group >> its && its == session && state != 'Z' &&
            !(running && (state == 'T' || state == 't')))
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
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
// minute, which a stop never takes).
void StopSession(pid_t session) {
    const auto until = Clock::now() + std::chrono::minutes(1);
    for (std::vector<pid_t> left = InSession(session, true); !left.empty() && Clock::now() < until;
         left = InSession(session, true)) {
        for (const pid_t pid : left) kill(pid, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
// nothing, and so does this test.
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
            const pid_t session = qztest::SpawnProgram(spawn);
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

}  // namespace
#endif
