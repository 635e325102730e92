// The host program run as another user (65534, or one of the test's choice
// with groups of its choice) when the tests run as root, for what no folder
// or file refuses root. That user may not be able to enter the folder the
// tree stands in (a home of mode 0700), so what runs is a copy of the
// program, its libraries and the tests' preloaded library in a folder of the
// test's own under the temporary folder, which every user may enter.
#pragma once
#ifndef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "tests/host_program_support.h"

namespace qztest {

// Who runs the program: a user, its group, and the other groups it is in
// (none when empty).
struct RunAs {
    uid_t user = 65534;
    gid_t group = 65534;
    std::vector<gid_t> groups;
};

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
        fs::create_directories(m_folder);
        for (const char* name : {"qzhostprog", "libqzhost.so", "libqzmodels.so", "QZSysLib.so", "libqznewfilemodes.so",
                                 "libqzexchangeonopen.so", "libqzfailingclose.so"}) {
            // A library's name is a link to the name of its version
            // (libqzhost.so.1), which the program asks the loader for: the
            // file is copied under each name on the way.
            for (fs::path from = fs::path(BinDir()) / name; fs::exists(from);) {
                const fs::path to = m_folder / from.filename();
                fs::copy_file(from, to, fs::copy_options::overwrite_existing);
                fs::permissions(to, fs::perms(0755));
                if (!fs::is_symlink(from)) break;
                from = from.parent_path() / fs::read_symlink(from).filename();
            }
        }
        fs::permissions(m_folder, fs::perms(0755));
    }
    ~ProgramAsAnotherUser() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    ProgramAsAnotherUser(const ProgramAsAnotherUser&) = delete;
    ProgramAsAnotherUser& operator=(const ProgramAsAnotherUser&) = delete;

    // Why the program cannot be run as another user here, or "".
    const std::string& Unusable() const { return m_unusable; }

    // The copy run as user 65534 (or as `as` says), its libraries found
    // beside it; `script` starts it as `"$0" "$@"`, as for ProgramInShell.
    ProgramRun Run(const std::vector<std::string>& args, const std::string& script = "exec \"$0\" \"$@\"",
                   const RunAs& as = {}) const {
        std::string groups = as.groups.empty() ? "--clear-groups" : "--groups=";
        for (std::size_t i = 0; i < as.groups.size(); ++i) groups += (i ? "," : "") + std::to_string(as.groups[i]);
        std::vector<std::string> command = {"LD_LIBRARY_PATH=" + m_folder.string(),
                                            "/usr/bin/setpriv",
                                            "--reuid=" + std::to_string(as.user),
                                            "--regid=" + std::to_string(as.group),
                                            groups,
                                            (m_folder / "qzhostprog").string()};
        command.insert(command.end(), args.begin(), args.end());
        return ProgramInShell(script, command, "/usr/bin/env");
    }

    // A file copied beside the program (the preloaded library's).
    std::string Copied(const std::string& name) const { return (m_folder / name).string(); }

private:
    const std::filesystem::path m_folder = std::filesystem::path(::testing::TempDir()) /
        ("qz_program_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string m_unusable;
};

}  // namespace qztest

#endif
