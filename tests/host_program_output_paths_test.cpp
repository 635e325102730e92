// What an equation file's path names decides how it is written, never how it
// is spelled: a regular file is replaced, keeping its permission bits,
// through whatever name reaches it (/dev/.., /proc/self/root, a link, a
// name within a folder past the length limit); what standard output is
// takes the dump as standard output does; the file standard error goes to
// is refused; a file that may be written is written even where nothing can
// be made beside it (a folder the user may not write into, a long name) or
// nothing may take its name (a sticky folder, a file bound onto it); a link
// that leads to nothing gets no file from a refused run; an empty path is
// refused before any work.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/program_as_another_user.h"

namespace {

using qztest::EquationFile;
using qztest::Program;
using qztest::ProgramRun;

TEST_F(EquationFile, AnEmptyPathIsRefusedBeforeAnyWork) {
    const ProgramRun run = Program({"dist1d", "--equations", ""});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "qzhostprog dist1d: cannot write the equation file \"\": No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

#ifndef _WIN32
using qztest::Beside;
using qztest::Contents;
using qztest::Put;

// A run that goes through, and one refused after the file was named.
std::vector<std::string> Through(const std::string& path) { return {"--quiet", "dist1d", "--equations", path}; }
std::vector<std::string> Refused(const std::string& path) {
    return {"--quiet", "dist1d", "--order", "1", "--used-order", "2", "--equations", path};
}

// What a run that went through writes: the JSON lines of dist1d.
bool IsTheDump(const std::string& text) {
    return text.rfind("{\"kind\":\"system\",", 0) == 0 && text.find("{\"kind\":\"nodes\",") != std::string::npos &&
           text.find("earlier") == std::string::npos;
}

// `file` holds "earlier\n": a refused run keeps it, one that went through
// leaves the dump in it, and neither leaves anything beside it.
void ExpectKeptThenWritten(const std::string& file,
                           const std::function<ProgramRun(const std::vector<std::string>&)>& run = Program) {
    const ProgramRun refused = run(Refused(file));
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_EQ(Contents(file), "earlier\n");
    EXPECT_EQ(Beside(file), std::vector<std::string>{});
    const ProgramRun through = run(Through(file));
    EXPECT_EQ(through.exitCode, 0) << through.err;
    EXPECT_TRUE(IsTheDump(Contents(file)));
    EXPECT_EQ(Beside(file), std::vector<std::string>{});
}

// The same regular file under the system's own names: a refused run leaves
// it as it was, a run that went through replaces it.
TEST_F(EquationFile, ARegularFileUnderTheSystemsNamesIsReplaced) {
    const std::string absolute = std::filesystem::absolute(file).string();
    for (const std::string& path : {"/dev/.." + absolute, "/proc/self/root" + absolute}) {
        SCOPED_TRACE(path);
        Put(file, kOld);
        const ProgramRun refused = Program(Refused(path));
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_EQ(Contents(file), kOld);
        const ProgramRun through = Program(Through(path));
        EXPECT_EQ(through.exitCode, 0) << through.err;
        EXPECT_TRUE(IsTheDump(Contents(file)));
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

// /dev/stdout is standard output, whatever that is: a regular file (the
// test reads it from one) or a pipe (`| jq`). It holds the JSON lines
// alone, as with "-".
TEST_F(EquationFile, TheFileStandardOutputIsTakesTheDumpAsStandardOutput) {
    for (const char* script : {"\"$0\" \"$@\"; echo \"exit $?\" >&2",
                               "{ \"$0\" \"$@\"; echo \"exit $?\" >&2; } | cat"}) {
        SCOPED_TRACE(script);
        const ProgramRun dash = qztest::ProgramInShell(script, Through("-"));
        const ProgramRun named = qztest::ProgramInShell(script, Through("/dev/stdout"));
        ASSERT_GE(named.err.size(), 7u);
        EXPECT_EQ(named.err.substr(named.err.size() - 7), "exit 0\n") << named.err;
        EXPECT_TRUE(IsTheDump(named.out)) << named.out;
        EXPECT_EQ(named.out, dash.out);
        EXPECT_EQ(named.err, dash.err);
    }
}

// The file that standard error goes to, by any name, is refused before any
// work: replaced, it would lose what it held and the run's messages.
TEST_F(EquationFile, TheFileStandardErrorIsIsRefused) {
    for (const std::string& path : {std::string("/dev/stderr"), file}) {
        SCOPED_TRACE(path);
        Put(file, kOld);
        const ProgramRun run = qztest::ProgramInShell("f=$1; shift; exec \"$0\" \"$@\" 2>>\"$f\"",
                                                      {file, "--quiet", "dist1d", "--equations", path});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Contents(file), std::string(kOld) + "qzhostprog dist1d: cannot write the equation file " + path +
                                      ": it is standard error, where the run's messages go\n");
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

// A replaced file keeps its permission bits, whatever the file-creation mask.
TEST_F(EquationFile, AReplacedFileKeepsItsPermissions) {
    for (const std::filesystem::perms bits : {std::filesystem::perms(0600), std::filesystem::perms(0664)}) {
        std::filesystem::permissions(file, bits);
        const ProgramRun run = Program(Through(file));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(IsTheDump(Contents(file)));
        EXPECT_EQ(std::filesystem::status(file).permissions(), bits);
    }
}

// A link that leads to nothing: a refused run makes no file there; a run
// that went through makes it, and the link stays.
TEST_F(EquationFile, ALinkToNothingGetsAFileOnlyFromARunThatWentThrough) {
    const std::string link = file + ".link", target = std::filesystem::path(file).parent_path().string() + "/made.jsonl";
    std::filesystem::create_symlink("made.jsonl", link);
    const ProgramRun refused = Program(Refused(link));
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    const ProgramRun through = Program(Through(link));
    EXPECT_EQ(through.exitCode, 0) << through.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(IsTheDump(Contents(target)));
}

// A name so long that the name written beside it would be past what the
// file system takes (250 bytes and the suffix) is written all the same, and
// kept by a refused run.
TEST(HostProgramEquationFile, ALongNameIsWritten) {
    const std::string folder = qztest::OwnFolder();
    const std::string file = folder + std::string(250, 'e');
    Put(file, "earlier\n");
    const ProgramRun refused = Program(Refused(file));
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_EQ(Contents(file), "earlier\n");
    const ProgramRun through = Program(Through(file));
    EXPECT_EQ(through.exitCode, 0) << through.err;
    EXPECT_TRUE(IsTheDump(Contents(file)));
    std::size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names += !entry.path().empty();
    EXPECT_EQ(names, 1u);
    std::filesystem::remove_all(folder);
}

// A file the user may write, in a folder the user may not write into: no
// name can be made beside it, so it is written in place, and emptied only
// when the dump begins: a run refused before keeps it. Run as another user
// when the test runs as root, whom no folder refuses.
TEST(HostProgramEquationFile, AWritableFileInAFolderNotWritableIsWritten) {
    const std::string folder = qztest::OwnFolder();
    const std::string file = folder + "equations.jsonl";
    Put(file, "earlier\n");
    const qztest::ProgramAsAnotherUser other;
    if (geteuid() == 0 && !other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    const auto run = [&other](const std::vector<std::string>& args) {
        return geteuid() == 0 ? other.Run(args) : Program(args);
    };
    chmod(file.c_str(), 0666);
    chmod(folder.c_str(), 0555);
    ExpectKeptThenWritten(file, run);
    chmod(folder.c_str(), 0755);
    std::filesystem::remove_all(folder);
}

// A file no new file may take the name of is found before the work and
// written in place, as in a folder the user may not write into: one in a
// folder with the sticky bit where neither is the user's (run as another
// user than root, who owns both), and one bound onto its name. A refused
// run keeps it; one that went through leaves the dump in it and nothing
// beside it.
TEST(HostProgramEquationFile, AFileThatCannotBeRenamedOverIsWrittenInPlace) {
    const qztest::ProgramAsAnotherUser other;
    if (!other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    const std::string folder = qztest::OwnFolder();
    const std::string file = folder + "equations.jsonl";
    Put(file, "earlier\n");
    chmod(file.c_str(), 0666);
    chmod(folder.c_str(), 01777);
    ExpectKeptThenWritten(file, [&other](const std::vector<std::string>& args) { return other.Run(args); });
    std::filesystem::remove_all(folder);
}

TEST_F(EquationFile, AFileBoundOntoItsNameIsWrittenInPlace) {
    const std::string source = std::filesystem::path(file).parent_path().string() + "/source.jsonl";
    Put(source, "earlier\n");
    if (mount(source.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind a file onto another here: " << std::strerror(errno);
    ExpectKeptThenWritten(file);
    EXPECT_EQ(umount2(file.c_str(), 0), 0) << std::strerror(errno);
    EXPECT_TRUE(IsTheDump(Contents(source)));
}

// In a folder whose whole name is past what the system takes (PATH_MAX),
// entered a part at a time, a file named from within is a regular file
// still: a refused run keeps it, one that went through replaces it.
class FolderPastTheLengthLimit : public ::testing::Test {
protected:
    void SetUp() override {
        m_back = open(".", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(m_back, 0);
        std::size_t length = m_folder.size();
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
        for (; length <= PATH_MAX; length += kPart.size() + 1, ++m_depth)
            ASSERT_TRUE(mkdir(kPart.c_str(), 0755) == 0 && chdir(kPart.c_str()) == 0) << std::strerror(errno);
    }
    void TearDown() override {
        for (const auto& entry : std::filesystem::directory_iterator(".")) unlink(entry.path().c_str());
        for (; m_depth > 0; --m_depth)
            if (chdir("..") != 0 || rmdir(kPart.c_str()) != 0) break;
        if (m_back >= 0 && fchdir(m_back) == 0) std::filesystem::remove_all(m_folder);
        if (m_back >= 0) close(m_back);
    }
    const std::string kPart = std::string(200, 'd');
    const std::string m_folder = qztest::OwnFolder();
    std::size_t m_depth = 0;
    int m_back = -1;
};

TEST_F(FolderPastTheLengthLimit, AFileThereIsARegularFile) {
    const std::string file = "./equations.jsonl";
    Put(file, "earlier\n");
    ExpectKeptThenWritten(file);
}
#endif

}  // namespace
