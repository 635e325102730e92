// In a shared folder (the sticky bit, and anyone may write into it, as
// /tmp), the equation file keeps to the system's own rules for such folders
// (the kernel's protected_regular and protected_symlinks), whether the
// system applies them or not: another user's file there is not written, and
// another user's link there is not followed, on the way or at the end of the
// path; "another user" is neither the user nor the folder's owner. Such a
// path is refused before any work, for root too, and nothing is made or
// changed. The user's own files and links, and the folder owner's, are
// written and followed as anywhere else.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/program_as_another_user.h"

namespace {

namespace fs = std::filesystem;
using qztest::Contents;
using qztest::ProgramRun;

// A file or a link that a user put in place: `name` and `to` are under the
// test's folder.
struct Planted {
    const char* name;
    uid_t owner;
    const char* to = nullptr;  // a link's end; a file when null
};

struct Case {
    const char* what;
    std::vector<Planted> planted;
    const char* path;            // given to --equations
    const char* lands = nullptr;  // where the dump goes; null: refused
    const char* says = "";        // the refusal's reason
};

constexpr uid_t kRoot = 0, kNobody = 65534, kThird = 1001;
constexpr char kFile[] = "it is another user's file in a shared folder";
constexpr char kLink[] = "another user's link in a shared folder";

// The test's folder holds `shared` (mode 1777, root's, as /tmp is), `group`
// (1775: a sticky folder that only its group may write into besides root)
// and `victim`, an ordinary folder anyone may write into, where victim/data
// waits.
class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "planting another user's file or link takes root";
    }
    void TearDown() override { fs::remove_all(m_base); }

    // Each case on a fresh folder, run by `run`.
    template <typename Run>
    void Expect(const std::vector<Case>& cases, const Run& run) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove_all(m_base);
            fs::create_directories(m_base);
            chmod(m_base.c_str(), 0755);  // whatever the file-creation mask: the other user goes through it
            for (const auto& [name, mode] : {std::pair{"shared", 01777}, {"group", 01775}, {"victim", 0777}}) {
                fs::create_directories(m_base + name);
                chmod((m_base + name).c_str(), static_cast<mode_t>(mode));
            }
            Plant({"victim/data", kRoot});
            for (const Planted& p : c.planted) Plant(p);
            const std::string before = Listing();
            const std::string path = m_base + c.path;
            const ProgramRun r = run({"--quiet", "dist1d", "--equations", path});
            if (c.lands) {
                EXPECT_EQ(r.exitCode, 0) << r.err;
                EXPECT_EQ(Contents(m_base + c.lands).rfind("{\"kind\":\"system\",", 0), 0u);
                continue;
            }
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err.rfind("qzhostprog dist1d: cannot write the equation file " + path + ": ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(Listing(), before);
        }
    }

private:
    void Plant(const Planted& p) {
        const std::string name = m_base + p.name;
        if (p.to) {
            fs::create_symlink(p.to[0] == '/' ? p.to : m_base + p.to, name);
        } else {
            qztest::Put(name, "earlier\n");
            chmod(name.c_str(), 0666);
        }
        EXPECT_EQ(lchown(name.c_str(), p.owner, p.owner), 0) << name;
    }

    // Every name under the folder: its owner, its mode and what it holds or
    // leads to.
    std::string Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            struct stat st {};
            lstat(entry.path().c_str(), &st);
            std::string line = entry.path().string() + " " + std::to_string(st.st_uid) + " " +
                               std::to_string(st.st_mode);
            if (S_ISLNK(st.st_mode)) line += " -> " + fs::read_symlink(entry.path()).string();
            if (S_ISREG(st.st_mode)) line += " " + Contents(entry.path().string());
            names.push_back(line);
        }
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& n : names) text += n + "\n";
        return text;
    }

    const std::string m_base = qztest::OwnFolder();
};

TEST_F(SharedFolder, RootKeepsToItsRules) {
    Expect(
        {
            {"another user's file", {{"shared/out", kNobody}}, "shared/out", nullptr, kFile},
            {"another user's link to a file", {{"shared/out", kNobody, "victim/data"}}, "shared/out", nullptr, kLink},
            {"another user's link to nothing", {{"shared/out", kNobody, "victim/made"}}, "shared/out", nullptr, kLink},
            {"another user's link at the end of the user's",
             {{"shared/mine", kRoot, "shared/out"}, {"shared/out", kNobody, "victim/data"}},
             "shared/mine",
             nullptr,
             kLink},
            {"another user's link to a folder on the way",
             {{"shared/folder", kNobody, "victim"}},
             "shared/folder/data",
             nullptr,
             kLink},
            {"the user's own file", {{"shared/out", kRoot}}, "shared/out", "shared/out"},
            {"the user's own link", {{"shared/out", kRoot, "victim/data"}}, "shared/out", "victim/data"},
            {"another user's file where only a group may write",
             {{"group/out", kNobody}},
             "group/out",
             "group/out"},
            {"another user's link where only a group may write",
             {{"group/out", kNobody, "victim/data"}},
             "group/out",
             "victim/data"},
        },
        [](const std::vector<std::string>& args) { return qztest::Program(args); });
}

TEST_F(SharedFolder, AnotherUserKeepsToItsRules) {
    const qztest::ProgramAsAnotherUser other;
    if (!other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    Expect(
        {
            {"a third user's file", {{"shared/out", kThird}}, "shared/out", nullptr, kFile},
            {"a third user's link", {{"shared/out", kThird, "victim/data"}}, "shared/out", nullptr, kLink},
            {"the user's own file", {{"shared/out", kNobody}}, "shared/out", "shared/out"},
            {"the user's own link", {{"shared/out", kNobody, "victim/data"}}, "shared/out", "victim/data"},
            {"the folder owner's link", {{"shared/out", kRoot, "victim/data"}}, "shared/out", "victim/data"},
        },
        [&other](const std::vector<std::string>& args) { return other.Run(args); });
}

}  // namespace
#endif
