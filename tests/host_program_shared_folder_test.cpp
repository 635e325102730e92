// In a shared folder (the sticky bit, and anyone may write into it, as
// /tmp), the equation file keeps to the system's own rules for such folders
// (the kernel's protected_regular and protected_symlinks), whether the
// system applies them or not: another user's file there is not written, and
// another user's link there is not followed, on the way or at the end of the
// path; "another user" is neither the user nor the folder's owner. Nor is
// another user's FIFO or socket there opened (the kernel's protected_fifos):
// with no reader it would hold the run, with one it would hand that user the
// dump. Such a path is refused before any work, for root too, and nothing is
// made or changed. The user's own files, links and FIFOs, and the folder
// owner's, are written and followed as anywhere else. Nor can another user
// stop the run by taking the name of the file it makes beside its path:
// links at the names that would follow from the run's process ID, or at the
// very name the run is about to make, are passed over, never followed or
// removed, and the file is replaced all the same.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/bound_socket.h"
#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/new_file.h"
#include "tests/program_as_another_user.h"

namespace {

namespace fs = std::filesystem;
using qztest::Contents;
using qztest::ProgramRun;

// What a user put in place: a file, a link, a FIFO (with a reader that
// holds it open, or none) or a socket.
enum class Entry { File, Link, Fifo, FifoWithReader, Socket };

// `name` and `to` are under the test's folder.
struct Planted {
    const char* name;
    uid_t owner;
    const char* to = nullptr;  // a link's end
    Entry entry = Entry::File;  // a link where `to` is given
};

// Names of the file the run makes beside its path, taken by the table's
// other user with links to nothing (victim/made) before the run makes it:
// none; PATH.partial-PID and PATH.partial-PID-1 to -99 for the run's
// process ID, made by the shell that then becomes the program; or the name
// the run is about to make and the 99 after it in that form, made as it
// makes it (the preloaded libqztakenewnames.so, as one who saw the name).
enum class Taken { None, NamesForItsProcessId, NameItMakes };

struct Case {
    const char* what;
    std::vector<Planted> planted;
    const char* path;            // given to --equations
    const char* lands = nullptr;  // where the dump goes; null: refused
    const char* says = "";        // the refusal's reason
    Taken taken = Taken::None;
};

constexpr uid_t kRoot = 0, kNobody = 65534, kThird = 1001;
using qztest::kWithin20Seconds;
constexpr char kFile[] = "it is another user's file in a shared folder";
constexpr char kLink[] = "another user's link in a shared folder";
constexpr char kFifo[] = "it is another user's FIFO in a shared folder";
constexpr char kSocket[] = "it is another user's socket in a shared folder";

// The test's folder holds `shared` (mode 1777, root's, as /tmp is), `group`
// (1775: a sticky folder that only its group may write into besides root)
// and `victim`, an ordinary folder anyone may write into, where victim/data
// waits.
class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "planting another user's file or link takes root";
    }
    void TearDown() override { CloseReaders(); }

    // Each case in the folder emptied, run by `run` (given the arguments and
    // the shell script that starts the program); `other` is the table's
    // other user, who takes the names. The folder is `opened` to user 65534
    // where that user runs the program.
    template <typename Run>
    void Expect(const std::vector<Case>& cases, uid_t other, const Run& run, bool opened = false) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Prepare(c.planted, opened);
            const std::vector<std::string> before = Entries();
            const std::string path = m_base + c.path;
            const ProgramRun r = run({"--quiet", "dist1d", "--equations", path}, Script(c.taken, path, other));
            ExpectLeft(c, path, r, before, other);
        }
    }

    // What the run `r` of case `c`, given `path`, left: the dump where it
    // lands; refused, nothing made or changed, the FIFOs' readers given
    // nothing. The readers are closed.
    void ExpectLeft(const Case& c, const std::string& path, const ProgramRun& r, const std::vector<std::string>& before,
                    uid_t other) {
        const std::string read = Read();
        const bool toAReader = c.lands && m_readers.count(c.lands);
        CloseReaders();
        if (c.lands) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            const std::string landed = toAReader ? read : Contents(m_base + c.lands);
            EXPECT_EQ(landed.rfind("{\"kind\":\"system\",", 0), 0u);
            if (c.taken != Taken::None) ExpectTakenAsTheyWere(before, path, other);
            return;
        }
        EXPECT_EQ(read, "");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.rfind("qzhostprog dist1d: cannot write the equation file " + path + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Entries(), before);
    }

    // The folder emptied, `planted` put in it. All is made while only root
    // may enter the folder; then its folders take their modes, and it is
    // `opened` to user 65534 where a process of that user's, the program or
    // the holder of descriptors, goes in. Otherwise only root may enter it:
    // the other users of the tables are owners of what is planted, no more.
    void Prepare(const std::vector<Planted>& planted, bool opened = false) {
        qztest::Empty(m_base);
        const std::pair<const char*, mode_t> folders[] = {{"shared", 01777}, {"group", 01775}, {"victim", 0777}};
        for (const auto& [name, mode] : folders) ASSERT_EQ(mkdir((m_base + name).c_str(), 0700), 0) << name;
        Plant({"victim/data", kRoot});
        for (const Planted& p : planted) Plant(p);
        for (const auto& [name, mode] : folders) ASSERT_EQ(chmod((m_base + name).c_str(), mode), 0) << name;
        if (opened) qztest::OpenToTheRunner(m_base);
    }

    // The script that starts the program, having the names taken by `other`.
    std::string Script(Taken taken, const std::string& path, uid_t other) const {
        const std::string user = std::to_string(other);
        if (taken == Taken::NamesForItsProcessId)
            return "for n in '' $(seq -f -%g 99); do p=\"" + path + ".partial-$$$n\"; ln -s '" + m_base +
                   "victim/made' \"$p\" && chown -h " + user + ":" + user + " \"$p\" || exit 99; done; "
                   "exec \"$0\" \"$@\"";
        if (taken == Taken::NameItMakes) return Taking(other) + kWithin20Seconds;
        return kWithin20Seconds;
    }

    // The variables that have the preloaded library take the name the run
    // makes, for `other`.
    std::string Taking(uid_t other) const {
        return "QZ_TAKE_TO='" + m_base + "victim/made' QZ_TAKE_BY=" + std::to_string(other) +
               " LD_PRELOAD=\"${0%/*}/libqztakenewnames.so\" "
               "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
    }

    // The run left the other user's 100 links as they were, followed none of
    // them, and left nothing else but the replaced file.
    void ExpectTakenAsTheyWere(const std::vector<std::string>& before, const std::string& path, uid_t other) const {
        std::vector<std::string> taken, rest, earlier;
        for (const std::string& entry : Entries()) {
            if (entry.rfind(path + ".partial-", 0) == 0) taken.push_back(entry);
            else if (entry.rfind(path + " ", 0) != 0) rest.push_back(entry);
        }
        for (const std::string& entry : before)
            if (entry.rfind(path + " ", 0) != 0) earlier.push_back(entry);
        EXPECT_EQ(taken.size(), 100u);
        for (const std::string& entry : taken)
            EXPECT_NE(entry.find(" " + std::to_string(other) + " " + std::to_string(S_IFLNK | 0777) + " -> " + m_base +
                                "victim/made"),
                      std::string::npos)
                << entry;
        EXPECT_EQ(rest, earlier);
    }

    // Every name under the folder: its owner, its mode and what it holds or
    // leads to, one entry each, in order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_base)) {
            struct stat st {};
            lstat(entry.path().c_str(), &st);
            std::string line = entry.path().string() + " " + std::to_string(st.st_uid) + " " +
                               std::to_string(st.st_mode);
            if (S_ISLNK(st.st_mode)) line += " -> " + fs::read_symlink(entry.path()).string();
            if (S_ISREG(st.st_mode)) line += " " + RegularContents(entry.path().string());
            names.push_back(line);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const qztest::OwnFolder m_own;
    const std::string m_base = m_own.Base();

private:
    // What the regular file `path` holds; nothing where it is no longer
    // one, so that no FIFO or link put in its place is opened.
    static std::string RegularContents(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        std::string text;
        char buffer[4096];
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        if (fd >= 0) close(fd);
        return text;
    }

    void Plant(const Planted& p) {
        const std::string name = m_base + p.name;
        const Entry entry = p.to ? Entry::Link : p.entry;
        if (entry == Entry::Link) {
            fs::create_symlink(p.to[0] == '/' ? p.to : m_base + p.to, name);
        } else if (entry == Entry::File) {
            EXPECT_EQ(qztest::PutNew(name, "earlier\n", 0666), "");
        } else if (entry == Entry::Socket) {
            std::string error;
            const int fd = qztest::BoundSocket(name, error);
            EXPECT_GE(fd, 0) << error;
            if (fd >= 0) m_open.push_back(fd);
        } else {
            EXPECT_EQ(mkfifo(name.c_str(), 0666), 0) << name;
            chmod(name.c_str(), 0666);
            // The reader holds it open; what the run writes waits in it.
            if (entry == Entry::FifoWithReader) m_readers[p.name] = open(name.c_str(), O_RDONLY | O_NONBLOCK);
        }
        EXPECT_EQ(lchown(name.c_str(), p.owner, p.owner), 0) << name;
    }

    // What the FIFOs' readers received.
    std::string Read() {
        std::string text;
        char buffer[4096];
        for (const auto& [name, fd] : m_readers)
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

    void CloseReaders() {
        for (const auto& [name, fd] : m_readers) close(fd);
        for (const int fd : m_open) close(fd);
        m_readers.clear();
        m_open.clear();
    }

    std::map<std::string, int> m_readers;  // a FIFO's name: its reader
    std::vector<int> m_open;               // the sockets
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
            {"another user's FIFO with no reader",
             {{"shared/out", kNobody, nullptr, Entry::Fifo}},
             "shared/out",
             nullptr,
             kFifo},
            {"another user's FIFO with a reader",
             {{"shared/out", kNobody, nullptr, Entry::FifoWithReader}},
             "shared/out",
             nullptr,
             kFifo},
            {"another user's socket", {{"shared/out", kNobody, nullptr, Entry::Socket}}, "shared/out", nullptr, kSocket},
            {"another user's link to the user's FIFO",
             {{"victim/fifo", kRoot, nullptr, Entry::FifoWithReader}, {"shared/out", kNobody, "victim/fifo"}},
             "shared/out",
             nullptr,
             kLink},
            {"the user's own FIFO with a reader",
             {{"shared/out", kRoot, nullptr, Entry::FifoWithReader}},
             "shared/out",
             "shared/out"},
            {"another user's links at the names for the run's process ID",
             {{"shared/out", kRoot}},
             "shared/out",
             "shared/out",
             "",
             Taken::NamesForItsProcessId},
            {"another user's links at the names for the run's process ID, no file yet",
             {},
             "shared/out",
             "shared/out",
             "",
             Taken::NamesForItsProcessId},
            {"another user's links at the name the run makes, as it makes it",
             {{"shared/out", kRoot}},
             "shared/out",
             "shared/out",
             "",
             Taken::NameItMakes},
        },
        kNobody,
        // A FIFO that nobody reads would hold a run that opened it.
        [](const std::vector<std::string>& args, const std::string& script) {
            return qztest::ProgramInShell(script, args);
        });
}

// A process of `user` that holds open the files `names` (under `base`) and
// the reading end of a pipe, until it is killed; it tells the descriptors,
// in that order, the pipe's last.
class HeldOpen {
public:
    HeldOpen(uid_t user, const std::string& base, const std::vector<std::string>& names) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            std::vector<int> held;
            int piped[2];
            if (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0)
                _exit(1);
            for (const std::string& name : names) held.push_back(open((base + name).c_str(), O_RDWR | O_NONBLOCK));
            if (pipe(piped) != 0) _exit(1);
            held.push_back(piped[0]);
            const auto size = static_cast<ssize_t>(held.size() * sizeof(int));
            if (write(ready[1], held.data(), held.size() * sizeof(int)) != size) _exit(1);
            close(ready[1]);
            for (;;) pause();
        }
        close(ready[1]);
        m_descriptors.resize(names.size() + 1, -1);
        const auto size = static_cast<ssize_t>(m_descriptors.size() * sizeof(int));
        if (m_pid < 0 || read(ready[0], m_descriptors.data(), m_descriptors.size() * sizeof(int)) != size)
            m_descriptors.clear();
        close(ready[0]);
    }
    ~HeldOpen() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    pid_t Pid() const { return m_pid; }
    // The descriptors, or none when the process could not be started.
    const std::vector<int>& Descriptors() const { return m_descriptors; }

private:
    pid_t m_pid = -1;
    std::vector<int> m_descriptors;
};

// What another user's process holds open in the shared folder, named by its
// descriptor in /proc, keeps the folder's rules as it does by its own name,
// for root too: that user's file and FIFO are refused, whether named through
// the process or its thread, and so is a pipe, which no name reaches; the
// user's own file there is replaced as by its name.
TEST_F(SharedFolder, RootKeepsToItsRulesThroughAnotherProcesssDescriptors) {
    const std::vector<Planted> planted = {
        {"shared/out", kNobody}, {"shared/fifo", kNobody, nullptr, Entry::FifoWithReader}, {"shared/mine", kRoot}};
    const std::vector<std::string> held = {"shared/out", "shared/fifo", "shared/mine"};
    const struct {
        Case c;
        std::size_t descriptor;  // which of those it holds (3: the pipe)
        bool throughItsThread;
    } rows[] = {
        {{"another user's file", planted, nullptr, nullptr, kFile}, 0, false},
        {{"another user's file, through its thread", planted, nullptr, nullptr, kFile}, 0, true},
        {{"another user's FIFO with a reader", planted, nullptr, nullptr, kFifo}, 1, false},
        {{"another process's pipe", planted, nullptr, nullptr, "it is another process's descriptor, and no name leads to"},
         3,
         false},
        {{"the user's own file", planted, nullptr, "shared/mine"}, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.c.what);
        Prepare(row.c.planted, true);
        if (const std::string why = qztest::OutOfReachOf65534(m_base); !why.empty()) GTEST_SKIP() << why;
        const HeldOpen holder(kNobody, m_base, held);
        ASSERT_EQ(holder.Descriptors().size(), held.size() + 1);
        const std::string process = "/proc/" + std::to_string(holder.Pid());
        const std::string path = process + (row.throughItsThread ? "/task/" + std::to_string(holder.Pid()) : "") +
                                 "/fd/" + std::to_string(holder.Descriptors()[row.descriptor]);
        const std::vector<std::string> before = Entries();
        const ProgramRun r = qztest::ProgramInShell(kWithin20Seconds, {"--quiet", "dist1d", "--equations", path});
        ExpectLeft(row.c, path, r, before, kNobody);
    }
}

// An interrupt that comes just as another user takes the name of the run's
// file: as the run makes it (the name it tried is taken), as it puts it in
// place, or as a refused run removes it (the name it freed is taken). The
// run ends by that signal, its file removed; once the file is in place the
// run has gone through, and ends with 0. The other user's links stay as they
// were.
TEST_F(SharedFolder, AnInterruptRemovesOnlyTheRunsOwnFile) {
    const std::string path = m_base + "shared/out";
    const struct {
        const char* what;
        const char* when;  // the variable that says when the names are taken
        std::vector<std::string> args;
        bool replaced;
    } runs[] = {
        {"as the run makes its file", "", {"--quiet", "dist1d", "--equations", path}, false},
        {"as the run puts its file in place", "QZ_TAKE_FREED=1 ", {"--quiet", "dist1d", "--equations", path}, true},
        {"as a refused run removes its file",
         "QZ_TAKE_FREED=1 ",
         {"--quiet", "dist2d", "--x-spacing", "1.25e-4", "--y-spacing", "1.25e-4", "--x-hod", "2", "--y-hod", "2",
          "--integrals", "idx,idy,idxdy", "--equations", path},
         false},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        Prepare({{"shared/out", kRoot}});
        const std::vector<std::string> before = Entries();
        const ProgramRun run = qztest::ProgramInShell(Taking(kNobody) + r.when + "QZ_TAKE_SIGNAL=" +
                                                          std::to_string(SIGTERM) + " \"$0\" \"$@\"; echo \"exit $?\" >&2",
                                                      r.args);
        EXPECT_NE(run.err.find("exit " + std::to_string(r.replaced ? 0 : 128 + SIGTERM) + "\n"), std::string::npos)
            << run.err;
        const std::string now = Contents(path);
        EXPECT_TRUE(r.replaced ? now.rfind("{\"kind\":\"system\",", 0) == 0 : now == "earlier\n") << now;
        ExpectTakenAsTheyWere(before, path, kNobody);
    }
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
            {"a third user's FIFO with a reader",
             {{"shared/out", kThird, nullptr, Entry::FifoWithReader}},
             "shared/out",
             nullptr,
             kFifo},
            {"a third user's socket", {{"shared/out", kThird, nullptr, Entry::Socket}}, "shared/out", nullptr, kSocket},
            {"the folder owner's FIFO with a reader",
             {{"shared/out", kRoot, nullptr, Entry::FifoWithReader}},
             "shared/out",
             "shared/out"},
            {"a third user's links at the names for the run's process ID",
             {{"shared/out", kNobody}},
             "shared/out",
             "shared/out",
             "",
             Taken::NamesForItsProcessId},
        },
        kThird,
        [&other](const std::vector<std::string>& args, const std::string& script) { return other.Run(args, script); },
        true);
}

}  // namespace
#endif
