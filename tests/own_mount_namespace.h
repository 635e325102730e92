// A mount namespace of the test's own, for what would outlive the test's
// process in the system's: a file bound onto a name, a file system mounted
// to hold files that are append-only or immutable (which no one, root
// included, can remove without chattr). The work runs in a child process
// that made the namespace, whose mounts reach no other, and that the system
// kills as the test's process ends: what was mounted there goes with the
// namespace however the test ends, passed, failed, or stopped by Ctrl-C,
// TERM, KILL or a timeout, and the system's own mount table never holds it.
// What the work's checks find is reported as the test's own. Linux only;
// making the namespace takes root (CAP_SYS_ADMIN).
#pragma once
#ifndef _WIN32

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qztest {
namespace own_mount_namespace {

// What the child reports, record by record: a kind, a line, a file and a
// text, each field as its length, ':' and its bytes.
enum Kind : char { kFailure = 'F', kSkip = 'S', kUnavailable = 'U' };

inline void Add(std::string& report, const std::string& field) {
    report += std::to_string(field.size()) + ":" + field;
}

inline void AddRecord(std::string& report, Kind kind, int line, const std::string& file, const std::string& text) {
    Add(report, std::string(1, kind));
    Add(report, std::to_string(line));
    Add(report, file);
    Add(report, text);
}

// The field at `at` in `report`, `at` moved past it; false at the end.
inline bool Take(const std::string& report, std::size_t& at, std::string& field) {
    const std::size_t colon = report.find(':', at);
    if (colon == std::string::npos) return false;
    const std::size_t size = std::strtoul(report.c_str() + at, nullptr, 10);
    if (colon + 1 + size > report.size()) return false;
    field = report.substr(colon + 1, size);
    at = colon + 1 + size;
    return true;
}

// In the child: the namespace made, and `work` run in it with what its
// checks find gathered. Returns the report.
inline std::string Run(pid_t parent, const std::function<void()>& work) {
    std::string report;
    // Killed as the test's process ends; one that ended already is not
    // waited for.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        AddRecord(report, kUnavailable, 0, "",
                  std::string("its process cannot be made to end with the test's: ") + std::strerror(errno));
        return report;
    }
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        AddRecord(report, kUnavailable, 0, "",
                  std::string("no mount namespace of the test's own can be made here: ") + std::strerror(errno));
        return report;
    }
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter gather(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        try {
            work();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "an exception ended the work in the test's own mount namespace: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "an exception ended the work in the test's own mount namespace";
        }
    }
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& r = results.GetTestPartResult(i);
        if (r.type() == ::testing::TestPartResult::kSuccess) continue;
        AddRecord(report, r.skipped() ? kSkip : kFailure, r.line_number(), r.file_name() ? r.file_name() : "",
                  r.message());
    }
    return report;
}

}  // namespace own_mount_namespace

// Runs `work` in a child process in a mount namespace of its own (see
// above), and reports what its checks find as this test's. Returns "" once
// it ran; else why it could not run, for the test to skip with: no such
// namespace can be made here, or the work skipped (GTEST_SKIP) with that.
inline std::string InOwnMountNamespace(const std::function<void()>& work) {
    namespace ns = own_mount_namespace;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the test's own mount namespace: " << std::strerror(errno);
        return "";
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string report = ns::Run(parent, work);
        for (std::size_t at = 0; at < report.size();) {
            const ssize_t n = write(ends[1], report.data() + at, report.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(1);
            at += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; child > 0 && ((n = read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR));)
        if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    if (child < 0) {
        ADD_FAILURE() << "no process for the test's own mount namespace: " << std::strerror(errno);
        return "";
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the process of the test's own mount namespace ended with status " << status
                      << " before it told all it found";
    std::string why;
    std::string kind, line, file, text;
    for (std::size_t at = 0; ns::Take(report, at, kind) && ns::Take(report, at, line) &&
                             ns::Take(report, at, file) && ns::Take(report, at, text);) {
        if (kind[0] == ns::kFailure) {
            ADD_FAILURE_AT(file.c_str(), std::atoi(line.c_str())) << text;
        } else {
            why += (why.empty() ? "" : "; ") + text;
        }
    }
    return why;
}

// Binds the file `source` onto `name` in a mount namespace of the test's
// own and runs `work` there; the file is let go at the end. Returns "" once
// it ran, or why it could not (see InOwnMountNamespace).
inline std::string BoundInOwnMountNamespace(const std::string& source, const std::string& name,
                                            const std::function<void()>& work) {
    return InOwnMountNamespace([&] {
        if (mount(source.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "cannot bind a file onto another here: " << std::strerror(errno);
        work();
        EXPECT_EQ(umount2(name.c_str(), 0), 0) << std::strerror(errno);
    });
}

}  // namespace qztest

#endif
