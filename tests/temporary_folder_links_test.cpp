// A temporary folder (TMPDIR) reached through links is resolved once, part
// by part, by the tests (NewFolder) and by the checks' shell function
// (tests/temporary_folder_safety.sh) alike. A way through a link or a folder
// of another user's, wherever a link on it leads (a folder only root may
// enter, that user's own, one not made yet, or each in turn while that user
// flips the link), is refused naming the reason, and nothing is made, there
// or anywhere else. This user's links are taken, and the folder is made
// under the path they lead to, which holds no link.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/temporary_folder_set.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOther = 65534;

// Each entry below `folder`, links not followed, with its owner and mode.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        entries.insert(entry.path().string() + " " + std::to_string(st.st_uid) + " " + std::to_string(st.st_mode));
    }
    return entries;
}

// The group of `owner`'s entries: this user's own, or the user's number.
gid_t GroupOf(uid_t owner) { return owner == geteuid() ? getegid() : owner; }

// The folder `at`, of `owner` and `mode`.
void Folder(const std::string& at, uid_t owner, mode_t mode) {
    ASSERT_EQ(mkdir(at.c_str(), 0700), 0) << at;
    ASSERT_EQ(chown(at.c_str(), owner, GroupOf(owner)), 0) << at;
    ASSERT_EQ(chmod(at.c_str(), mode), 0) << at;
}

// The link `at` to `target`, of `owner`.
void Link(const std::string& target, const std::string& at, uid_t owner) {
    fs::create_symlink(target, at);
    ASSERT_EQ(lchown(at.c_str(), owner, GroupOf(owner)), 0) << at;
}

// In the test's folder `x`: `priv`, which only its owner (root, where the
// tests run as root) may enter, and `mine`, this user's, with `mine/deep`;
// `lchain`, this user's link to `mine/deep`. As root, `u`, user 65534's
// folder, with that user's folder `own`, and `r`, a folder of root's that
// others may read.
void Lay(const std::string& x) {
    for (const char* name : {"priv", "mine", "mine/deep"}) Folder(x + "/" + name, geteuid(), 0700);
    Link("mine/deep", x + "/lchain", geteuid());
    if (geteuid() != 0) return;
    Folder(x + "/u", kOther, 0755);
    Folder(x + "/u/own", kOther, 0755);
    Folder(x + "/r", 0, 0755);
}

// What the tests do in `temporary`: the folder they made, or why they
// refused it.
struct Made {
    std::string folder, refusal;
};

Made NewFolderIn(const std::string& temporary) {
    const qztest::TemporaryFolderSet set(temporary);
    Made made;
    try {
        made.folder = qztest::NewFolder("qz-");
    } catch (const std::runtime_error& e) {
        made.refusal = e.what();
    }
    return made;
}

// What the checks do in `temporary`: the path it resolves to, made, or why
// it is refused (exit code 1).
qztest::ProgramRun ShellCheckIn(const std::string& temporary) {
    return qztest::ProgramInShell(". \"$0\"; resolved_temporary_folder \"$1\" made", {temporary},
                                  QZ_SOURCE_DIR "/tests/temporary_folder_safety.sh");
}

// This user's link `lmine` on the way, to `leads`, is followed once: the
// folders not made yet where it leads are made (this user's, mode 0700),
// and the test's folder is made under the path resolved, with no link.
TEST(TemporaryFolderLinks, ThisUsersLinksAreTakenAndTheFolderIsMadeWhereTheyLead) {
    const struct {
        const char* what;
        const char* leads;      // where `lmine` leads, in the test's folder
        const char* temporary;  // TMPDIR, in the test's folder
        const char* resolved;   // where it leads, in the test's folder
    } rows[] = {
        {"to this user's folder", "mine", "lmine", "mine"},
        {"to folders not made yet in this user's folder", "mine/later/on", "lmine", "mine/later/on"},
        {"to another link of this user's", "lchain", "lmine", "mine/deep"},
        {"with .. after it, from where it leads", "mine/deep", "lmine/..", "mine"},
    };
    for (const auto& row : rows) {
        for (const bool shell : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (shell ? ", the checks' shell function" : ", the tests"));
            const qztest::FreshFolder x;
            Lay(x.Path());
            Link(x.In(row.leads), x.In("lmine"), geteuid());
            const std::set<std::string> before = Entries(x.Path());
            const std::string temporary = x.In(row.temporary), resolved = x.In(row.resolved);
            if (shell) {
                const qztest::ProgramRun run = ShellCheckIn(temporary);
                EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
                EXPECT_EQ(run.out, resolved + "\n");
                EXPECT_TRUE(fs::is_directory(fs::symlink_status(resolved))) << resolved;
            } else {
                const Made made = NewFolderIn(temporary);
                EXPECT_EQ(made.refusal, "");
                EXPECT_EQ(fs::path(made.folder).parent_path(), fs::path(resolved));
                EXPECT_EQ(fs::canonical(made.folder), fs::path(made.folder));
            }
            // What was made: folders of this user's, of mode 0700.
            for (const std::string& entry : Entries(x.Path())) {
                if (before.count(entry)) continue;
                EXPECT_EQ(entry.substr(entry.find(' ')), " " + std::to_string(geteuid()) + " " +
                                                             std::to_string(S_IFDIR | 0700))
                    << entry;
            }
        }
    }
}

// The refusal of the tests (`made`) or of the checks (`run`) for the
// temporary folder `temporary`, for the reason `says`: named, and nothing
// made in the test's folder `x` (`before` what it held).
void ExpectRefused(const std::string& x, const std::string& temporary, const std::string& says, const Made* made,
                   const qztest::ProgramRun* run, const std::set<std::string>& before) {
    if (made) {
        EXPECT_EQ(made->folder, "");
        EXPECT_NE(made->refusal.find("the temporary folder " + temporary + "/ (TMPDIR) is unsafe: " + x + "/" + says),
                  std::string::npos)
            << made->refusal;
    }
    if (run) {
        EXPECT_EQ(run->exitCode, 1) << run->out << run->err;
        EXPECT_EQ(run->out.rfind(x + "/" + says, 0), 0u) << run->out << run->err;
    }
    EXPECT_EQ(Entries(x), before) << "something was made in " << x;
}

// TMPDIR is root's link `lroot`, which leads through user 65534's link (in
// that user's folder `u`, or in root's folder `r`), or straight into that
// user's folder. Wherever that user's link leads, the way is that user's
// to change: refused.
TEST(TemporaryFolderLinks, AWayThroughAnotherUsersLinkOrFolderIsRefusedWhereverItLeads) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a folder or a link to user 65534 takes root";
    const struct {
        const char* what;
        const char* lroot;   // where root's link leads, in the test's folder
        const char* theirs;  // where user 65534's link stands, or null
        const char* leads;   // where user 65534's link leads
        const char* says;    // why it is refused
    } rows[] = {
        {"to a folder only root may enter", "u/l", "u/l", "priv", "u is user 65534's"},
        {"to that user's own folder", "u/l", "u/l", "u/own", "u is user 65534's"},
        {"to a folder not made yet in that user's folder", "u/l", "u/l", "u/later", "u is user 65534's"},
        {"root's link to a folder not made yet in that user's folder", "u/later", nullptr, nullptr,
         "u is user 65534's"},
        {"that user's link in root's folder to a folder only root may enter", "r/l", "r/l", "priv",
         "r/l is user 65534's"},
    };
    for (const auto& row : rows) {
        for (const bool shell : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (shell ? ", the checks' shell function" : ", the tests"));
            const qztest::FreshFolder x;
            Lay(x.Path());
            if (row.theirs) Link(x.In(row.leads), x.In(row.theirs), kOther);
            Link(x.In(row.lroot), x.In("lroot"), 0);
            const std::set<std::string> before = Entries(x.Path());
            const std::string temporary = x.In("lroot");
            if (shell) {
                const qztest::ProgramRun run = ShellCheckIn(temporary);
                ExpectRefused(x.Path(), temporary, row.says, nullptr, &run, before);
            } else {
                const Made made = NewFolderIn(temporary);
                ExpectRefused(x.Path(), temporary, row.says, &made, nullptr, before);
            }
        }
    }
}

// The test's working folder, set to `folder` and put back with it; with
// `gone`, that folder is removed once it is the working folder.
class WorkingFolderSet {
public:
    WorkingFolderSet(const std::string& folder, bool gone) {
        if (folder.empty()) return;
        back_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(back_, 0);
        EXPECT_EQ(chdir(folder.c_str()), 0) << folder;
        if (gone) {
            EXPECT_EQ(rmdir(folder.c_str()), 0) << folder;
        }
    }
    ~WorkingFolderSet() {
        if (back_ < 0) return;
        EXPECT_EQ(fchdir(back_), 0);
        close(back_);
    }
    WorkingFolderSet(const WorkingFolderSet&) = delete;
    WorkingFolderSet& operator=(const WorkingFolderSet&) = delete;

private:
    int back_ = -1;
};

// A TMPDIR whose name holds a line break, or that leads through a link to
// such a name, or a relative one read from a working folder that is gone or
// whose name holds a line break, is refused by the tests, by the checks'
// shell function and by each check before it starts, naming TMPDIR and the
// reason: the shell loses a line break that ends a name it reads from a
// command, and would use another folder than the one it checked (from a
// working folder that is gone, the root). Here root's folder `s/mine<LF>`
// stands in a sticky folder beside `s/mine`, which (as root) is user
// 65534's link to that user's folder `u/open`, of mode 0777, where the
// check's folders would otherwise go. As root, a way through that user's
// folder `u\cdef` is refused, and the refusal printed as written, whatever
// a shell's echo makes of a backslash. Nothing is made anywhere.
TEST(TemporaryFolderLinks, ANameWithALineBreakIsRefused) {
    const qztest::FreshFolder x;
    Lay(x.Path());
    Folder(x.In("s"), geteuid(), 01777);
    Folder(x.In("s/mine\n"), geteuid(), 0700);
    Folder(x.In("w\n"), geteuid(), 0700);
    if (geteuid() == 0) {
        Folder(x.In("u/open"), kOther, 0777);
        Link(x.In("u/open"), x.In("s/mine"), kOther);
        Folder(x.In("u\\cdef"), kOther, 0755);
    }
    Link(x.In("s/mine\n"), x.In("lroot"), geteuid());
    const std::set<std::string> before = Entries(x.Path());
    // Where a working folder that is gone would be taken for the root.
    const std::string relative = "qz-made-at-the-root-" + std::to_string(getpid());
    const struct {
        const char* what;
        std::string temporary;
        std::string says;          // the reason, or how it starts
        std::string working;       // the working folder, or "" as it is
        bool gone;                 // that folder removed first
        bool root;                 // as root only
    } rows[] = {
        {"a name that ends in a line break", x.In("s/mine\n"), "its name holds a line break", "", false, false},
        {"a link to such a name", x.In("lroot"),
         "the link " + x.In("lroot") + " leads to a name that holds a line break", "", false, false},
        {"a relative name, from a working folder that is gone", relative, "cannot tell where " + relative,
         x.In("gone"), true, false},
        {"a relative name, from a working folder whose name ends in a line break", "sub",
         "it is read from the working folder, whose name holds a line break", x.In("w\n"), false, false},
        {"a way through another user's folder whose name holds a backslash", x.In("u\\cdef/t"),
         x.In("u\\cdef") + " is user 65534's, neither root's nor this user's (0)", "", false, true},
    };
    const char* const checks[] = {"temporary_folder_check", "temporary_folder_check_interrupted",
                                  "noexec_temporary_folder_check"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.root && geteuid() != 0) continue;
        if (row.gone) {
            ASSERT_EQ(mkdir(row.working.c_str(), 0700), 0);
        }
        const WorkingFolderSet working(row.working, row.gone);
        const Made made = NewFolderIn(row.temporary);
        EXPECT_EQ(made.folder, "");
        EXPECT_NE(made.refusal.find("the temporary folder " + row.temporary + "/ (TMPDIR) is unsafe: " + row.says),
                  std::string::npos)
            << made.refusal;
        const qztest::ProgramRun function = ShellCheckIn(row.temporary);
        EXPECT_EQ(function.exitCode, 1) << function.out << function.err;
        EXPECT_EQ(function.out.rfind(row.says, 0), 0u) << function.out << function.err;
        EXPECT_EQ(function.out.find('\n'), function.out.size() - 1) << "not one line:\n" << function.out;
        for (const char* check : checks) {
            SCOPED_TRACE(check);
            // Given programs that never run: the check ends before it
            // starts anything.
            const qztest::ProgramRun run = qztest::ProgramInShell(
                "TMPDIR=$1 exec sh \"$0\" /bin/false /bin/false /bin/false /bin/false", {row.temporary},
                QZ_SOURCE_DIR "/tests/" + std::string(check) + ".sh");
            if (geteuid() != 0 && std::string(check) == "noexec_temporary_folder_check") {
                EXPECT_EQ(run.exitCode, 77) << "it takes root, and skips before it looks:\n" << run.out << run.err;
                continue;
            }
            EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
            EXPECT_NE(run.err.find(std::string(check) + ": the temporary folder " + row.temporary +
                                   " (TMPDIR) is unsafe: " + row.says),
                      std::string::npos)
                << run.out << run.err;
        }
        EXPECT_EQ(Entries(x.Path()), before) << "something was made in " << x.Path();
        const std::string atTheRoot = "/" + relative;
        if (!qzhost::IsAbsent(atTheRoot)) {
            ADD_FAILURE() << atTheRoot << " was made";
            std::error_code ignored;
            fs::remove_all(atTheRoot, ignored);
        }
    }
}

// The check of the scripts' summary (tests/scripts_summary_check.sh) makes
// and runs its stubs in the build folder, and makes nothing in the
// temporary folder, whatever that is: as root, user 65534's link `s/mine` in
// a sticky folder, to that user's folder `u/open`, of mode 0777 (which the
// tests and the other checks refuse); else a folder of this user's.
TEST(TemporaryFolderLinks, TheScriptsSummaryCheckMakesNothingInTheTemporaryFolder) {
    const qztest::FreshFolder x;
    Lay(x.Path());
    std::string temporary = x.In("mine");
    if (geteuid() == 0) {
        Folder(x.In("s"), 0, 01777);
        Folder(x.In("u/open"), kOther, 0777);
        Link(x.In("u/open"), x.In("s/mine"), kOther);
        temporary = x.In("s/mine");
    }
    const std::set<std::string> before = Entries(x.Path());
    const qztest::ProgramRun run =
        qztest::ProgramInShell("TMPDIR=$1 exec sh \"$0\" \"$2\" \"$3\"", {temporary, QZ_SOURCE_DIR, qztest::BinDir()},
                               QZ_SOURCE_DIR "/tests/scripts_summary_check.sh");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(Entries(x.Path()), before) << "something was made in " << x.Path();
}

// User 65534 flips its link `u/l` between a folder only root may enter and
// its own, renaming a new link (made in a folder of its own elsewhere) over
// it in a tight loop, while the tests and the checks are given TMPDIR
// root's link to it, again and again: each time refused, and nothing made
// in either folder.
TEST(TemporaryFolderLinks, AnotherUsersLinkFlippingOnTheWayIsRefusedEachTime) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as user 65534 takes root";
    const qztest::FreshFolder x;
    Lay(x.Path());
    Link(x.In("priv"), x.In("u/l"), kOther);
    Link(x.In("u/l"), x.In("lroot"), 0);
    const std::set<std::string> before = Entries(x.Path());
    const std::string targets[] = {x.In("priv"), x.In("u/own")};
    const qztest::FreshFolder staging;
    ASSERT_EQ(chown(staging.Path().c_str(), kOther, kOther), 0);
    // Opened before the flipper becomes that user: the folders above may be
    // closed to it.
    const int u = open(x.In("u").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int made = open(staging.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(u, 0);
    ASSERT_GE(made, 0);
    std::fflush(nullptr);
    const pid_t flipper = fork();
    ASSERT_GE(flipper, 0);
    if (flipper == 0) {
        // Bounded, and ended with the test at the latest.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (setgroups(0, nullptr) != 0 || setresgid(kOther, kOther, kOther) != 0 ||
            setresuid(kOther, kOther, kOther) != 0)
            _exit(1);
        for (long flip = 0; flip < 20000000; ++flip) {
            if (symlinkat(targets[flip & 1].c_str(), made, "l") == 0) (void)renameat(made, "l", u, "l");
        }
        _exit(0);
    }
    close(u);
    close(made);
    for (int call = 0; call < 200; ++call) {
        const Made made = NewFolderIn(x.In("lroot"));
        ExpectRefused(x.Path(), x.In("lroot"), "u is user 65534's", &made, nullptr, before);
        if (call % 20 == 0) {
            const qztest::ProgramRun run = ShellCheckIn(x.In("lroot"));
            ExpectRefused(x.Path(), x.In("lroot"), "u is user 65534's", nullptr, &run, before);
        }
        if (HasFailure()) break;
    }
    kill(flipper, SIGKILL);
    int status = 0;
    waitpid(flipper, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the flipper could not act as user 65534";
}

}  // namespace
#endif
