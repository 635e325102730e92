// The host program run as another user (65534, or one of the test's choice
// with groups of its choice) when the tests run as root, for what no folder
// or file refuses root. That user may not be able to enter the folder the
// tree stands in (a home of mode 0700), so what runs is a copy of the
// program, its libraries and the tests' preloaded library in a new folder of
// the test's own under the temporary folder (see NewFolder). Where user
// 65534 cannot reach that folder (a temporary folder of one user's own, of
// mode 0700), where its path holds a colon, at which LD_LIBRARY_PATH is cut,
// or where the temporary folder is mounted noexec, the program cannot be run
// as that user there.
#pragma once
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/runnable_folder.h"

namespace qztest {

// The names on the way from `start` to the file it leads to, each a link to
// the next (a library's name is a link to the name of its version,
// libqzhost.so to libqzhost.so.1, which the program asks the loader for; a
// folder of links to the build's files adds a link of the same name before
// each), and that file: false, with nothing taken, where nothing stands at
// `start`, or where the way does not end in a file within as many links as
// the system follows.
inline bool LinkChain(const std::filesystem::path& start, std::vector<std::string>& names,
                      std::filesystem::path& file) {
    namespace fs = std::filesystem;
    constexpr std::size_t kMostLinks = 40;
    std::vector<std::string> found;
    std::set<fs::path> seen;
    fs::path at = start;
    for (;;) {
        std::error_code failed;
        const fs::file_status status = fs::symlink_status(at, failed);
        if (failed || !fs::exists(status)) return false;
        const std::string name = at.filename().string();
        if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
        if (!fs::is_symlink(status)) break;
        if (seen.size() == kMostLinks || !seen.insert(at.lexically_normal()).second) return false;
        const fs::path to = fs::read_symlink(at, failed);
        if (failed) return false;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    names.insert(names.end(), found.begin(), found.end());
    file = at;
    return true;
}

// `from`'s contents in a new file `to`, of mode 0755: made by this call,
// never through a link or over a file that stood there (false, with the
// reason in `error`).
inline bool CopyAsNew(const std::string& from, const std::string& to, std::string& error) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = from + ": " + std::strerror(errno);
        return false;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    bool copied = out >= 0 && fchmod(out, 0755) == 0;
    char buffer[1 << 16];
    for (ssize_t got = 1; copied && got > 0;) {
        got = read(in, buffer, sizeof buffer);
        copied = got >= 0;
        for (ssize_t put = 0, done = 0; copied && done < got; done += put) {
            put = write(out, buffer + done, static_cast<std::size_t>(got - done));
            copied = put > 0;
        }
    }
    if (!copied) error = to + ": " + std::strerror(errno);
    if (out >= 0 && close(out) != 0 && copied) {
        error = to + ": " + std::strerror(errno);
        copied = false;
    }
    close(in);
    return copied;
}

// Who runs the program: a user, its group, and the other groups it is in
// (none when empty).
struct RunAs {
    uid_t user = 65534;
    gid_t group = 65534;
    std::vector<gid_t> groups;
};

// Why user 65534 cannot reach `folder` (asked as root), or "": the first
// folder on the way that the user may not search, as in a temporary folder
// of one user's own (mode 0700).
inline std::string OutOfReachOf65534(const std::string& folder) {
    std::vector<std::string> way;  // from the root down
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        way.insert(way.begin(), at.string());
        if (at == at.parent_path()) break;
    }
    // The process, as that user, ends with 1 + the index of the first
    // folder it cannot search, or 0.
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(255);
        for (std::size_t k = 0; k < way.size() && k < 254; ++k)
            if (access(way[k].c_str(), X_OK) != 0) _exit(static_cast<int>(k) + 1);
        _exit(0);
    }
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    if (code == 0) return "";
    if (code < 255)
        return "user 65534 cannot search " + way[static_cast<std::size_t>(code) - 1] + ", on the way to " + folder;
    return "cannot tell whether user 65534 reaches " + folder;
}

// Opens `folder`, one of the test's own, to user 65534, whom the program
// runs as, through group 65534, and to root, with `mode` (0710 to go through
// it, 0550 to read it and go through it, nothing to write): when the tests
// run as root it is made root's, of group 65534, so that what it holds, a
// folder anyone may write into among them, is shared by root and that group
// only, never by every user on the machine (on Debian that group, nogroup,
// is the primary group of user 65534 and also of the system users _apt and
// sync). Otherwise it is the user's own, of that mode. Whatever
// is to be in it, and in its folders that the runner may write into, is made
// before, while no one else may enter it: root never writes through a name
// in a folder another user may write into.
inline void OpenToTheRunner(const std::string& folder, mode_t mode = 0710) {
    if (geteuid() == 0) {
        EXPECT_EQ(chown(folder.c_str(), 0, 65534), 0) << folder << ": " << std::strerror(errno);
    }
    EXPECT_EQ(chmod(folder.c_str(), mode), 0) << folder << ": " << std::strerror(errno);
}

class ProgramAsAnotherUser {
public:
    ProgramAsAnotherUser() {
        namespace fs = std::filesystem;
        if (geteuid() != 0) {
            m_unusable = "the tests do not run as root";
            return;
        }
        if (access("/usr/bin/setpriv", X_OK) != 0) {
            m_unusable = "run as root without setpriv";
            return;
        }
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_own.emplace("qz_program_" + test + "-");
        m_folder = m_own->Path();
        OpenToTheRunner(m_folder);
        m_unusable = OutOfReachOf65534(m_folder);
        if (m_unusable.empty() && m_folder.find(':') != std::string::npos)
            m_unusable = "the program's copy would be in " + m_folder +
                         ", a path with a ':', at which LD_LIBRARY_PATH is cut";
        if (m_unusable.empty()) m_unusable = WhyProgramsCannotRunIn(m_folder);
        if (!m_unusable.empty()) return;
        // Each name of each file's chain of links, the file's contents
        // under it; a name on two chains once.
        std::map<std::string, fs::path> copies;
        for (const char* name : {"qzhostprog", "libqzhost.so", "libqzmodels.so", "QZSysLib.so", "libqznewfilemodes.so",
                                 "libqzexchangeonopen.so", "libqzfailingclose.so"}) {
            std::vector<std::string> names;
            fs::path file;
            if (!LinkChain(fs::path(BinDir()) / name, names, file)) continue;
            for (const std::string& n : names) copies.emplace(n, file);
        }
        for (const auto& [name, file] : copies) {
            std::string error;
            if (!CopyAsNew(file.string(), Copied(name), error)) throw std::runtime_error("cannot copy " + error);
        }
    }
    ProgramAsAnotherUser(const ProgramAsAnotherUser&) = delete;
    ProgramAsAnotherUser& operator=(const ProgramAsAnotherUser&) = delete;

    // Why the program cannot be run as another user here, or "".
    const std::string& Unusable() const { return m_unusable; }

    // The copy run as user 65534 (or as `as` says), its libraries found
    // beside it; `script` starts it as `"$0" "$@"`, as for ProgramInShell.
    // A library copied beside it is preloaded by its bare name
    // (LD_PRELOAD=libqzfailingclose.so), which the loader looks for there,
    // in LD_LIBRARY_PATH, set for the whole script (env and setpriv load
    // that library too): LD_PRELOAD is a list split at spaces and colons,
    // and would cut the copy's path at a space in the temporary folder's.
    ProgramRun Run(const std::vector<std::string>& args, const std::string& script = "exec \"$0\" \"$@\"",
                   const RunAs& as = {}) const {
        std::string groups = as.groups.empty() ? "--clear-groups" : "--groups=";
        for (std::size_t i = 0; i < as.groups.size(); ++i) groups += (i ? "," : "") + std::to_string(as.groups[i]);
        std::vector<std::string> command = {"LD_LIBRARY_PATH=" + m_folder,
                                            "/usr/bin/setpriv",
                                            "--reuid=" + std::to_string(as.user),
                                            "--regid=" + std::to_string(as.group),
                                            groups,
                                            Copied("qzhostprog")};
        command.insert(command.end(), args.begin(), args.end());
        return ProgramInShell("export \"$1\"; " + script, command, "/usr/bin/env");
    }

    // A file copied beside the program (the preloaded library's).
    std::string Copied(const std::string& name) const { return m_folder + "/" + name; }

private:
    std::optional<FreshFolder> m_own;  // made only when the tests run as root
    std::string m_folder;
    std::string m_unusable;
};

}  // namespace qztest

#endif
