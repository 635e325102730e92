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

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/own_mount_namespace.h"
#include "tests/program_as_another_user.h"
#include "tests/runnable_folder.h"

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

// The program started by a shell script, as `"$0" "$@"`: as the test's own
// user, or as another.
using Runner = std::function<ProgramRun(const std::vector<std::string>& args, const std::string& script)>;
ProgramRun AsTheTestsUser(const std::vector<std::string>& args, const std::string& script) {
    return qztest::ProgramInShell(script, args);
}
const char kExec[] = "exec \"$0\" \"$@\"";

// `file` holds "earlier\n": a refused run keeps it, and so does one whose
// report was lost to a reader that stopped early (1D writes the report
// before the dump, 2D and 3D as well), one that went through leaves the
// dump in it, and none leaves anything beside it.
void ExpectKeptThenWritten(const std::string& file, const Runner& run = AsTheTestsUser) {
    const ProgramRun refused = run(Refused(file), kExec);
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_EQ(Contents(file), "earlier\n");
    EXPECT_EQ(Beside(file), std::vector<std::string>{});
    const std::vector<std::string> lostReports[] = {
        {"--quiet", "dist1d", "--spacing", "1e-4", "--show", "100000", "--equations", file},
        {"--quiet", "dist2d", "--x-spacing", "0.02", "--y-spacing", "0.02", "--show", "100000", "--equations", file},
    };
    for (const std::vector<std::string>& args : lostReports) {
        SCOPED_TRACE(args[1]);
        // The shell's status is the reader's; the program's is written after it.
        const ProgramRun lost = run(args, "{ \"$0\" \"$@\"; echo \"exit $?\" >&2; } | true");
        EXPECT_NE(lost.err.find(": cannot write to standard output: Broken pipe\n"), std::string::npos) << lost.err;
        ASSERT_GE(lost.err.size(), 7u);
        EXPECT_EQ(lost.err.substr(lost.err.size() - 7), "exit 2\n") << lost.err;
        EXPECT_EQ(Contents(file), "earlier\n");
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
    const ProgramRun through = run(Through(file), kExec);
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
// work: replaced, it would lose what it held and the run's messages; when
// standard output goes there too, it would take the report among the JSON
// lines.
TEST_F(EquationFile, TheFileStandardErrorIsIsRefused) {
    const struct {
        const char* redirect;
        std::string path;
    } runs[] = {{"2>>\"$f\"", "/dev/stderr"},
                {"2>>\"$f\"", file},
                {">>\"$f\" 2>&1", file},
                {">>\"$f\" 2>&1", "/dev/stdout"}};
    for (const auto& [redirect, path] : runs) {
        SCOPED_TRACE(std::string(redirect) + " " + path);
        Put(file, kOld);
        const ProgramRun run = qztest::ProgramInShell("f=$1; shift; exec \"$0\" \"$@\" " + std::string(redirect),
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

// The new file is never readable wider than the one it replaces, not even
// the moment it is made: a preloaded library notes the bits of each file
// the program makes as it makes it. It is made for its user alone (no wider
// than the file it replaces) whatever the file-creation mask, and given the
// file's own bits after. A file of mode 0400 is replaced so for root alone:
// another user may not write it, and is refused before anything is made.
TEST_F(EquationFile, ANewFileIsNeverWiderThanTheFileItReplaces) {
    const std::string log = std::filesystem::path(file).parent_path().string() + "/modes.log";
    for (const unsigned bits : {0600u, 0640u, 0664u, 0400u}) {
        SCOPED_TRACE(bits);
        std::filesystem::remove(log);
        Put(file, kOld);
        ASSERT_EQ(chmod(file.c_str(), bits), 0);
        const ProgramRun run = qztest::ProgramInShell(
            "l=$1; shift; umask 0; QZ_NEW_FILE_MODES=\"$l\" LD_PRELOAD=\"${0%/*}/libqznewfilemodes.so\" "
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\"",
            {log, "--quiet", "dist1d", "--equations", file});
        if (!(bits & 0200u) && geteuid() != 0) {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err,
                      "qzhostprog dist1d: cannot write the equation file " + file + ": " + std::strerror(EACCES) + "\n");
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(Contents(file), kOld);
            EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(file).permissions()), bits);
            EXPECT_EQ(Contents(log), "");
            EXPECT_EQ(Beside(file), std::vector<std::string>{});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> made = qztest::Lines(Contents(log));
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NE(made[0].find(".partial-"), std::string::npos) << made[0];
        const unsigned born = static_cast<unsigned>(std::stoul(made[0].substr(made[0].rfind(' ') + 1), nullptr, 8));
        EXPECT_EQ(born & ~(bits & 0600u), 0u) << std::oct << born;
        EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(file).permissions()), bits);
        EXPECT_TRUE(IsTheDump(Contents(file)));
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

// A path that leads to a folder, through links or the system's own names,
// is refused before any work as the folder itself is: so is a link whose
// text ends in "/", which names a folder whether one stands there or not.
// Nothing is made, and what stands where a link leads is kept.
TEST_F(EquationFile, APathThatLeadsToAFolderIsRefused) {
    namespace fs = std::filesystem;
    const std::string folder = fs::path(file).parent_path().string() + "/";
    fs::create_symlink("/", folder + "root");
    fs::create_symlink("///", folder + "slashes");
    fs::create_symlink("root", folder + "chain");
    fs::create_symlink("out/", folder + "to-out");
    fs::create_symlink("kept/", folder + "to-kept");
    Put(folder + "kept", kOld);
    const struct {
        std::string path;
        const char* reason;
    } paths[] = {
        {"/", "Is a directory"},
        {folder + "root", "Is a directory"},
        {folder + "slashes", "Is a directory"},
        {folder + "chain", "Is a directory"},
        {folder + "root/", "Is a directory"},
        {"/proc/self/root", "Is a directory"},
        {"/proc/self/root/", "Is a directory"},
        {folder + "to-out", "Is a directory"},
        {folder + "out/", "Is a directory"},
        {folder + "to-kept", "Not a directory"},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        const ProgramRun run = Program(Through(p.path));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "qzhostprog dist1d: cannot write the equation file " + p.path + ": " + p.reason + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "out")));
        EXPECT_EQ(Contents(folder + "kept"), kOld);
    }
}

// A file open in the process that runs the program, named by its
// descriptor in /proc: the system's link there is followed to the open
// file, whatever its text says ("/memfd:NAME (deleted)", "/FOLDER/FILE
// (deleted)"), and that file is written where it is, kept by a refused run;
// nothing is made at a name made from the text.
TEST_F(EquationFile, AnOpenFileNamedByItsDescriptorIsWrittenWhereItIs) {
    namespace fs = std::filesystem;
    const std::string folder = fs::path(file).parent_path().string();
    const ProgramRun dump = Program({"--quiet", "dist1d", "--equations", "-"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const std::string open = folder + "/open.jsonl";
    const std::function<int()> opened[] = {
        [] { return static_cast<int>(memfd_create("qz-equations", 0)); },
        [&] {
            const int fd = ::open(open.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            unlink(open.c_str());
            return fd;
        },
        [&] {
            const int fd = ::open(open.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
            rename(open.c_str(), (folder + "/renamed.jsonl").c_str());
            return fd;
        },
    };
    const char* kinds[] = {"a memfd", "a file deleted since", "a file renamed since"};
    for (std::size_t k = 0; k < std::size(opened); ++k) {
        SCOPED_TRACE(kinds[k]);
        const int fd = opened[k]();
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(pwrite(fd, kOld, sizeof kOld - 1, 0), static_cast<ssize_t>(sizeof kOld - 1));
        const auto held = [fd] {
            std::string text(1 << 20, '\0');
            const ssize_t n = pread(fd, text.data(), text.size(), 0);
            text.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
            return text;
        };
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const ProgramRun refused = Program(Refused(path));
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_EQ(held(), kOld);
        const ProgramRun through = Program(Through(path));
        EXPECT_EQ(through.exitCode, 0) << through.err;
        EXPECT_EQ(held(), dump.out);
        close(fd);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (k == 2 ? std::vector<std::string>{"equations.jsonl", "renamed.jsonl"}
                                 : std::vector<std::string>{"equations.jsonl"}));
        fs::remove(folder + "/renamed.jsonl");
        for (const char* made : {"/memfd:qz-equations (deleted)", "/memfd:qz-equations"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(made))) << made;
    }
}

// A descriptor open on a link itself (O_PATH), named in /proc, is refused
// with the reason the system's own open gives: the link is not followed
// from there, and nothing changed while it was being opened.
TEST_F(EquationFile, ADescriptorOfALinkItselfIsRefusedWithTheSystemsReason) {
    const std::string link = file + ".link";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0) << std::strerror(errno);
    const int fd = ::open(link.c_str(), O_PATH | O_NOFOLLOW);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int opened = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(errno, ELOOP);
    const ProgramRun run = Program(Through(path));
    close(fd);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "qzhostprog dist1d: cannot write the equation file " + path + ": " + std::strerror(ELOOP) + "\n");
    EXPECT_EQ(Contents(file), kOld);
    std::filesystem::remove(link);
}

// What a process runs or maps, named by its link in /proc (exe,
// map_files/...), is no descriptor: it is refused before any work, with the
// reason the system's own open gives ("Text file busy" for a program that
// runs), or with one of its own where that open would take it (a file that
// a process maps), and the file stays as it was. Each file is a copy of the
// test's own, so that nothing else is at stake.
TEST_F(EquationFile, WhatAProcessRunsOrMapsIsRefused) {
    namespace fs = std::filesystem;
    const std::string folder = fs::path(file).parent_path().string() + "/";
    if (const std::string why = qztest::WhyProgramsCannotRunIn(folder); !why.empty()) GTEST_SKIP() << why;
    const std::string program = folder + "qzhostprog", sleeper = folder + "sleep", mapped = folder + "mapped";
    fs::copy_file(qztest::BinDir() + "/qzhostprog", program);
    const char* sleepPath = access("/usr/bin/sleep", X_OK) == 0 ? "/usr/bin/sleep" : "/bin/sleep";
    fs::copy_file(sleepPath, sleeper);
    Put(mapped, kOld);

    // A copy of sleep that runs, and a file that the test itself maps.
    const pid_t sleeping = fork();
    if (sleeping == 0) {
        execl(sleeper.c_str(), "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(sleeping, 0);
    const int mappedFd = open(mapped.c_str(), O_RDWR);
    void* const map = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, mappedFd, 0);
    close(mappedFd);
    ASSERT_NE(map, MAP_FAILED);
    char range[64];
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    std::snprintf(range, sizeof range, "%jx-%jx", static_cast<std::uintmax_t>(start),
                  static_cast<std::uintmax_t>(start + 4096));
    const std::string ownMaps = "/proc/" + std::to_string(getpid()) + "/map_files/";
    // map_files takes a user with CAP_SYS_ADMIN (root).
    const bool mapsReadable = access(ownMaps.c_str(), R_OK | X_OK) == 0 && geteuid() == 0;
    const std::string own = " (what a process runs or maps): it is never written";
    const struct {
        const char* what;
        std::string path, file, runs, reason;
    } rows[] = {
        {"the program's own file", "/proc/self/exe", program, program, std::strerror(ETXTBSY)},
        {"another process's program", "/proc/" + std::to_string(sleeping) + "/exe", sleeper,
         qztest::BinDir() + "/qzhostprog", std::strerror(ETXTBSY)},
        {"a file that another process maps", ownMaps + range, mapped, qztest::BinDir() + "/qzhostprog",
         "it is a link of /proc that is neither a folder nor a descriptor" + own},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.file == mapped && !mapsReadable) continue;
        struct stat before {}, after {};
        ASSERT_EQ(stat(row.file.c_str(), &before), 0);
        const ProgramRun run = qztest::ProgramInShell(
            "exec \"$0\" --library \"" + qztest::BinDir() + "/libqzmodels.so\" \"$@\"", Through(row.path), row.runs);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "qzhostprog dist1d: cannot write the equation file " + row.path + ": " + row.reason + "\n");
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(stat(row.file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(Beside(row.file), std::vector<std::string>{});
    }
    munmap(map, 4096);
    kill(sleeping, SIGKILL);
    waitpid(sleeping, nullptr, 0);
    EXPECT_EQ(Contents(mapped), kOld);
}

// A name so long that the name written beside it would be past what the
// file system takes (250 bytes and the suffix) is written all the same, and
// kept by a refused run.
TEST(HostProgramEquationFile, ALongNameIsWritten) {
    const qztest::OwnFolder folder;
    const std::string file = folder.In(std::string(250, 'e'));
    Put(file, "earlier\n");
    const ProgramRun refused = Program(Refused(file));
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_EQ(Contents(file), "earlier\n");
    const ProgramRun through = Program(Through(file));
    EXPECT_EQ(through.exitCode, 0) << through.err;
    EXPECT_TRUE(IsTheDump(Contents(file)));
    std::size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names += !entry.path().empty();
    EXPECT_EQ(names, 1u);
}

// A file the user may write, in a folder the user may not write into: no
// name can be made beside it, so it is written in place, and emptied only
// when the dump begins: a run refused before keeps it. Run as another user
// when the test runs as root, whom no folder refuses.
TEST(HostProgramEquationFile, AWritableFileInAFolderNotWritableIsWritten) {
    const qztest::ProgramAsAnotherUser other;
    if (geteuid() == 0 && !other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    const qztest::OwnFolder folder;
    const std::string file = folder.In("equations.jsonl");
    Put(file, "earlier\n");
    const auto run = [&other](const std::vector<std::string>& args, const std::string& script) {
        return geteuid() == 0 ? other.Run(args, script) : AsTheTestsUser(args, script);
    };
    chmod(file.c_str(), 0666);
    qztest::OpenToTheRunner(folder.Path(), 0550);
    ExpectKeptThenWritten(file, run);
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
    // The shared folder in one of the test's own, opened to the runner.
    const qztest::OwnFolder own;
    const std::string folder = own.In("shared"), file = folder + "/equations.jsonl";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    Put(file, "earlier\n");
    chmod(file.c_str(), 0666);
    chmod(folder.c_str(), 01777);
    qztest::OpenToTheRunner(own.Path());
    ExpectKeptThenWritten(file, [&other](const std::vector<std::string>& args, const std::string& script) {
        return other.Run(args, script);
    });
}

TEST_F(EquationFile, AFileBoundOntoItsNameIsWrittenInPlace) {
    const std::string source = std::filesystem::path(file).parent_path().string() + "/source.jsonl";
    Put(source, "earlier\n");
    const std::string unavailable = qztest::BoundInOwnMountNamespace(source, file, [&] { ExpectKeptThenWritten(file); });
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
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
        if (m_back < 0) return;
        EXPECT_EQ(fchdir(m_back), 0) << std::strerror(errno);
        close(m_back);
    }
    const std::string kPart = std::string(200, 'd');
    const qztest::OwnFolder m_own;
    const std::string m_folder = m_own.Base();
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
