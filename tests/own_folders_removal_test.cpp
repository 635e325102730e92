// A test's own folder goes with what it holds however the test ends: passed,
// failed part way by an assertion, or ended by an exception, and whatever it
// left there: a folder of mode 0555 with a file in it, a shared folder with
// another user's file, link and FIFO (as root), and a file bound onto a name
// (as root); a folder named with a "/" at its end is not reached through a
// link at that name. The cases that end part way are disabled: the test
// below runs them in a test program of their own, with a temporary folder
// of its own, which must be empty afterwards (as root, in a mount namespace
// of its own).
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/new_file.h"

namespace {

namespace fs = std::filesystem;

// What a test may leave in its folder.
void LeaveAll(const std::string& base) {
    const std::string closed = base + "closed", shared = base + "shared";
    ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
    ASSERT_EQ(qztest::PutNew(closed + "/file", "kept\n", 0444), "");
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(qztest::PutNew(base + "source", "bound\n", 0600), "");
    ASSERT_EQ(qztest::PutNew(base + "bound", "", 0600), "");
    if (geteuid() == 0) {
        ASSERT_EQ(qztest::PutNew(shared + "/theirs", "theirs\n", 0600, 65534, 65534), "");
        fs::create_symlink("/etc/passwd", shared + "/link");
        ASSERT_EQ(lchown((shared + "/link").c_str(), 65534, 65534), 0);
        ASSERT_EQ(mkfifo((shared + "/fifo").c_str(), 0600), 0);
        ASSERT_EQ(lchown((shared + "/fifo").c_str(), 65534, 65534), 0);
        // Only in a mount namespace of the test program's own (see below);
        // where binding takes more than root, the rest is left all the same.
        if (std::getenv("QZ_OWN_MOUNT_NAMESPACE"))
            (void)mount((base + "source").c_str(), (base + "bound").c_str(), nullptr, MS_BIND, nullptr);
    }
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
}

TEST(OwnFoldersEndingPartWay, DISABLED_ByAFailedAssertion) {
    const qztest::OwnFolder folder;
    LeaveAll(folder.Base());
    FAIL() << "ended part way";
}

class OwnFolderFixture : public ::testing::Test {
protected:
    const qztest::OwnFolder m_own;
};

TEST_F(OwnFolderFixture, DISABLED_ByAnException) {
    LeaveAll(m_own.Base());
    throw std::runtime_error("ended part way");
}

// As root, the test program runs in a mount namespace of its own where one
// can be had, and binds a file onto a name only there, so that the mount
// goes with it, however it ends, and never stands in the system's mount
// table.
TEST(OwnFolders, AFolderGoesHoweverItsTestEnds) {
    const bool own = geteuid() == 0 && std::system("unshare -m --propagation private true >/dev/null 2>&1") == 0;
    const qztest::FreshFolder temporary("qz_temporary-");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const qztest::ProgramRun run = qztest::ProgramInShell(
        std::string("export \"$1\"; shift; unset TEST_TMPDIR; exec ") +
            (own ? "env QZ_OWN_MOUNT_NAMESPACE=1 unshare -m --propagation private " : "") + "\"$0\" \"$@\"",
        {"TMPDIR=" + temporary.Path(), "--gtest_also_run_disabled_tests",
         "--gtest_filter=OwnFoldersEndingPartWay.*:OwnFolderFixture.*"},
        self);
    const std::string trace = run.out + run.err;
    EXPECT_EQ(run.exitCode, 1) << trace;
    for (const char* ended : {"OwnFoldersEndingPartWay.DISABLED_ByAFailedAssertion",
                              "OwnFolderFixture.DISABLED_ByAnException"})
        EXPECT_NE(run.out.find(std::string("[  FAILED  ] ") + ended + " ("), std::string::npos) << trace;
    EXPECT_EQ(run.out.find("[       OK ]"), std::string::npos) << trace;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(temporary.Path())) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << trace;
}

// A folder emptied by a name that ends in "/", where a link to a folder
// stands, is not reached through the link: what the link leads to is left
// as it was.
TEST(OwnFolders, AFolderNamedWithASlashAtItsEndIsNotEmptiedThroughALink) {
    const qztest::FreshFolder base;
    const std::string folder = base.In("folder"), link = base.In("link");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(qztest::PutNew(folder + "/kept", "kept\n", 0600), "");
    fs::create_symlink(folder, link);
    qztest::Empty(link + "/");
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder + "/kept"))) << "the folder was emptied through the link";
    EXPECT_EQ(fs::symlink_status(folder).permissions(), fs::perms(0755));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
}

}  // namespace
#endif
