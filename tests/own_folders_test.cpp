// The folders the tests write in are their own: each made new by the test
// that uses it, never one that stood in the shared temporary folder before
// under a name anyone could foresee, nor a link to elsewhere, so that
// nothing another user (or another run of the suite) made first takes what
// the tests write. The program's copy for another user is made in bounded
// time whatever links the build's folder is made of, and where that user
// cannot reach it the tests that need it are told why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/equation_file_fixture.h"
#include "tests/fresh_folder.h"

#ifndef _WIN32
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/qz_platform.h"
#include "tests/program_as_another_user.h"
#include "tests/spawned_program.h"
#include "tests/temporary_folder_set.h"
#endif

namespace {

namespace fs = std::filesystem;
#ifndef _WIN32
using qztest::TemporaryFolderSet;
#endif

// Two folders, each new and empty, and gone with their owners.
TEST(OwnFolders, EachCallMakesAFolderOfItsOwn) {
    std::string first, second;
    {
        const qztest::OwnFolder one, two;
        first = one.Path();
        second = two.Path();
        EXPECT_NE(first, second);
        for (const std::string& folder : {first, second}) {
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
            EXPECT_TRUE(fs::is_empty(folder)) << folder;
        }
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(first)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(second)));
}

#ifndef _WIN32

std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// What another user may have made in the temporary folder under a name a
// folder of the tests once had: a link for the folder itself, or a folder
// of that name with a link for a file the test writes in it. The links lead
// to what root keeps from others: a folder of mode 0700 and a file of mode
// 0600.
enum class Planted { LinkForTheFolder, LinkForAFileInIt };

class Plant {
public:
    Plant(Planted how, const std::string& name, const std::string& file) : m_name(name) {
        fs::create_directory(m_target);
        chmod(m_target.c_str(), 0700);
        qztest::Put(m_data, kPrecious);
        chmod(m_data.c_str(), 0600);
        if (how == Planted::LinkForTheFolder) {
            fs::create_symlink(m_target, m_name);
        } else {
            fs::create_directory(m_name);
            fs::create_symlink(m_data, m_name + "/" + file);
        }
    }
    ~Plant() {
        std::error_code ignored;
        fs::remove_all(m_name, ignored);
    }
    Plant(const Plant&) = delete;
    Plant& operator=(const Plant&) = delete;

    // What the links lead to is as it was.
    void ExpectUntouched() const {
        EXPECT_EQ(fs::status(m_target).permissions(), fs::perms(0700));
        EXPECT_TRUE(fs::is_empty(m_target)) << "something was written through the link for the folder";
        EXPECT_EQ(fs::status(m_data).permissions(), fs::perms(0600));
        EXPECT_TRUE(qztest::Contents(m_data) == kPrecious) << "the link for the file was written through";
    }

private:
    static constexpr char kPrecious[] = "precious\n";
    const qztest::FreshFolder m_victim;
    const std::string m_target = m_victim.In("folder"), m_data = m_victim.In("data");
    const std::string m_name;
};

// `folder` is a folder, not a link, of this process's user, of mode `mode`,
// and not at `foreseeable`.
void ExpectOwn(const std::string& folder, const std::string& foreseeable, unsigned mode) {
    EXPECT_NE(fs::path(folder).lexically_normal(), fs::path(foreseeable).lexically_normal());
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder << " is not a folder";
    EXPECT_EQ(st.st_uid, geteuid()) << folder;
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << (st.st_mode & 07777) << " " << folder;
}

// Each plant under the name a folder of the tests once had, `prefix` and
// the test's name, `file` the name of the link in it; `use` makes a fixture,
// checks the folder it uses (given the name) and ends it, and gives that
// folder, which is gone then; what the links lead to is as it was. The
// plants stand in a temporary folder of the test's own (opened to user
// 65534, who goes through it, see OpenToTheRunner), never in the shared
// one: a name anyone can foresee there may be another user's already.
template <typename Use>
void ExpectEachPlantLeftAlone(const std::string& prefix, const std::string& file, const Use& use) {
    const qztest::FreshFolder temporary("qz_temporary-");
    qztest::OpenToTheRunner(temporary.Path());
    const TemporaryFolderSet set(temporary.Path());
    const std::string foreseeable = ::testing::TempDir() + prefix + TestName();
    for (const Planted how : {Planted::LinkForTheFolder, Planted::LinkForAFileInIt}) {
        SCOPED_TRACE(how == Planted::LinkForTheFolder ? "a link for the folder" : "a link for the file");
        const Plant plant(how, foreseeable, file);
        const std::string folder = use(foreseeable);
        EXPECT_FALSE(fs::exists(folder));
        plant.ExpectUntouched();
    }
}

// A temporary folder named before it was made (TMPDIR) is made, with the
// folders on the way to it, as the user's own (mode 0700), and the new
// folder in it.
TEST(OwnFolders, ATemporaryFolderNotMadeYetIsMade) {
    const qztest::FreshFolder above;
    const std::string temporary = above.In("not/made");
    std::string folder;
    {
        const TemporaryFolderSet set(temporary);
        folder = qztest::NewFolder("qz-");
    }
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(temporary));
    for (const std::string& made : {above.In("not"), temporary}) {
        struct stat st {};
        ASSERT_EQ(lstat(made.c_str(), &st), 0) << made;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << made;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << std::oct << (st.st_mode & 07777) << " " << made;
    }
}

// The equation file's fixture, its set-up and its end called by the test.
class EquationFileFixture : public qztest::EquationFile {
public:
    using EquationFile::file;
    using EquationFile::SetUp;
    using EquationFile::TearDown;
    void TestBody() override {}
};

TEST(OwnFolders, TheEquationFilesFolderIsNewWhateverStoodUnderAForeseeableName) {
    ExpectEachPlantLeftAlone("qz_output_", "equations.jsonl", [](const std::string& foreseeable) {
        EquationFileFixture fixture;
        fixture.SetUp();
        const std::string folder = fs::path(fixture.file).parent_path().string();
        ExpectOwn(folder, foreseeable, 0700);
        fixture.TearDown();
        return folder;
    });
}

TEST(OwnFolders, TheProgramsCopyIsInANewFolderWhateverStoodUnderAForeseeableName) {
    if (const std::string why = qztest::ProgramAsAnotherUser().Unusable(); !why.empty()) GTEST_SKIP() << why;
    ExpectEachPlantLeftAlone("qz_program_", "QZSysLib.so", [](const std::string& foreseeable) {
        const qztest::ProgramAsAnotherUser other;
        const std::string folder = fs::path(other.Copied("qzhostprog")).parent_path().string();
        ExpectOwn(folder, foreseeable, 0710);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(other.Copied("QZSysLib.so"))));
        return folder;
    });
}

// The program is copied from a folder of links to the build's files of the
// same names (as `cp -rs` makes), which lead on to the links of the build's
// own folder: each chain is followed to its end, a copy made under each name
// on the way, and the copy runs. A chain that goes round ends the copy of
// that name, with nothing under it. The copy is made in a process of its
// own, bounded in time.
TEST(OwnFolders, TheProgramsCopyEndsWhateverLinksTheBuildsFolderIsMadeOf) {
    if (geteuid() != 0) GTEST_SKIP() << "the program is copied for another user only when the tests run as root";
    if (const std::string why = qztest::ProgramAsAnotherUser().Unusable(); !why.empty()) GTEST_SKIP() << why;
    const struct {
        const char* what;
        bool loop;  // QZSysLib.so a link to a link back to it
    } layouts[] = {{"links to the build's files", false}, {"QZSysLib.so a link round to itself", true}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const qztest::FreshFolder bin;
        for (const auto& entry : fs::directory_iterator(qztest::BinDir()))
            fs::create_symlink(fs::absolute(entry.path()), bin.In(entry.path().filename().string()));
        if (layout.loop) {
            fs::remove(bin.In("QZSysLib.so"));
            fs::create_symlink("QZSysLib.so.loop", bin.In("QZSysLib.so"));
            fs::create_symlink("QZSysLib.so", bin.In("QZSysLib.so.loop"));
        }
        const std::string program = qztest::BinDir() + "/qzhostprog";
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Exit codes: 0 as it should be, 77 not usable here, 1 a copy
            // not a regular file of the program's size, 2 the copy does not
            // run, 3 a name on a loop copied, 4 an exception.
            int code = 0;
            try {
                setenv("QZ_BIN_DIR", bin.Path().c_str(), 1);
                const qztest::ProgramAsAnotherUser other;
                const fs::path copy = other.Copied("qzhostprog");
                if (!other.Unusable().empty()) {
                    std::fprintf(stderr, "%s\n", other.Unusable().c_str());
                    code = 77;
                } else if (!fs::is_regular_file(fs::symlink_status(copy)) ||
                           fs::file_size(copy) != fs::file_size(program)) {
                    code = 1;
                } else if (layout.loop) {
                    std::error_code failed;
                    code = fs::exists(fs::symlink_status(other.Copied("QZSysLib.so"), failed)) ? 3 : 0;
                } else {
                    const qztest::ProgramRun run = other.Run({"interp", "--x", "1", "--a", "0,1", "--b", "0,2"});
                    code = run.exitCode == 0 && run.out.find(") = 2\n") != std::string::npos ? 0 : 2;
                    if (code) std::fprintf(stderr, "%s%s\n", run.out.c_str(), run.err.c_str());
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                code = 4;
            }
            std::fflush(nullptr);
            _exit(code);
        }
        int status = 0;
        ASSERT_TRUE(qztest::EndsWithin(pid, 60, status)) << "the copy did not end within 60 s";
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the program cannot be run as another user here";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// TMPDIR names a folder user 65534 cannot search, or one below such a
// folder (a temporary folder of one user's own): the tests that run the
// program as that user are told which folder stops it.
TEST(OwnFolders, AProgramsCopyThatUser65534CannotReachIsUnusableWithTheReason) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "the program is run as another user only as root with setpriv";
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "a folder above the temporary folder" : "the temporary folder");
        const qztest::FreshFolder closed;  // mode 0700, root's
        std::string temporary = closed.Path();
        if (below) {
            temporary = closed.In("tmp");
            fs::create_directory(temporary);
            chmod(temporary.c_str(), 01777);
        }
        std::string reason;
        {
            const TemporaryFolderSet set(temporary);
            const qztest::ProgramAsAnotherUser other;
            reason = other.Unusable();
        }

        // The folder named is the closed one, or one above it where the
        // suite's own temporary folder is closed as well.
        const std::string says = "user 65534 cannot search ";
        ASSERT_EQ(reason.rfind(says, 0), 0u) << reason;
        const std::string named = reason.substr(says.size(), reason.find(", on the way") - says.size());
        EXPECT_EQ(closed.Path().rfind(named, 0), 0u) << reason;
        EXPECT_TRUE(fs::is_empty(temporary)) << "the fixture left its folder behind";
    }
}

#endif

}  // namespace
