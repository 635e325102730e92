// The host program run as the user runs it: a separate process that loads the
// model library by file name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "host/qz_platform.h"
#include "tests/fresh_folder.h"
#include "tools/model_library.h"

namespace {

std::string BinDir() {
    const char* env = std::getenv("QZ_BIN_DIR");
    return env && *env ? env : QZ_BIN_DIR;
}

struct RunResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out, err;
};

// Runs bin/qzhostprog with `args`; stdout and stderr are caught in files.
RunResult RunProgram(const std::vector<std::string>& args) {
    RunResult result;
    const std::string program = BinDir() + "/qzhostprog";
    std::string error;
    result.exitCode = qzhost::RunProgram(program, args, result.out, &result.err, error);
    if (!error.empty()) ADD_FAILURE() << error;
    return result;
}

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits a property line at runs of two or more blanks (single blanks belong
// to values such as "string parameter" or "not exported").
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> cols;
    std::size_t i = line.find_first_not_of(' ');
    while (i != std::string::npos && i < line.size()) {
        std::size_t end = line.find("  ", i);
        cols.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos) break;
        i = line.find_first_not_of(' ', end);
    }
    return cols;
}

// How many types the library creates, as the program writes it.
const std::string kTypeCount = std::to_string(qztool::kCreatableTypes.size());

std::size_t Indent(const std::string& line) {
    const std::size_t i = line.find_first_not_of(' ');
    return i == std::string::npos ? line.size() : i;
}

TEST(HostProgram, TypesShowsTheGenericModelWithItsFourPropertiesInOrder) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"types"}, std::vector<std::string>{}}) {
        SCOPED_TRACE(args.empty() ? "default run" : "types");
        const RunResult r = RunProgram(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(qzhost::DynamicLibraryFileName("qzmodels")), std::string::npos) << r.out;
        // Every creatable type is exported whole.
        EXPECT_NE(r.out.find("\ntypes          " + kTypeCount + " of " + kTypeCount + ": "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("not exported   "), std::string::npos) << r.out;

        const std::vector<std::string> lines = Lines(r.out);
        std::size_t at = 0;
        while (at < lines.size() && lines[at] != "GENERICMODEL") ++at;
        ASSERT_LT(at, lines.size()) << "no GENERICMODEL section in:\n" << r.out;

        // The section: type id, compatibility record, property count, then
        // the properties at four blanks (a port's own lines go deeper).
        std::vector<std::vector<std::string>> properties;
        bool sawTypeId = false, sawCompatibility = false;
        for (std::size_t i = at + 1; i < lines.size() && !lines[i].empty(); ++i) {
            const std::string& line = lines[i];
            if (line == "  type id        Model GENERICMODEL\\tV12") sawTypeId = true;
            if (line == "  compatibility  6 0 0 0") sawCompatibility = true;
            if (Indent(line) == 4) properties.push_back(Columns(line));
        }
        EXPECT_TRUE(sawTypeId) << r.out;
        EXPECT_TRUE(sawCompatibility) << r.out;

        // name, kind, direction, description, flags
        const std::vector<std::vector<std::string>> expected = {
            {"USERNOTES", "string parameter", "none", "-", "-"},
            {"COMPONENTLIST", "component list", "none", "-", "-"},
            {"INPUTSIGNAL", "port", "input", "-", "not exported"},
            {"OUTPUTSIGNAL", "port", "output", "-", "not exported"},
        };
        EXPECT_EQ(properties, expected) << r.out;
    }
}

TEST(HostProgram, HelpListsTheCommands) {
    const RunResult r = RunProgram({"help"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("  types "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  help "), std::string::npos) << r.out;
}

// Runs that must fail with a message on stderr that names the cause.
TEST(HostProgram, FailsClearlyWhenTheLibraryCannotServe) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> inMessage;
    };
    const std::string missing = BinDir() + "/no-such-library" + qzhost::kDynamicLibrarySuffix;
    const std::string notModels = BinDir() + "/" + qzhost::DynamicLibraryFileName("qzhost");
    const qztest::FreshFolder folder;
    // The first 100000 bytes of the model library: its headers whole, most
    // of what they describe missing.
    const std::string truncated = folder.In(std::string("truncated") + qzhost::kDynamicLibrarySuffix);
    {
        std::ifstream whole(BinDir() + "/" + qzhost::DynamicLibraryFileName("qzmodels"), std::ios::binary);
        std::vector<char> head(100000);
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(truncated, std::ios::binary).write(head.data(), whole.gcount());
    }
    // The headers of another system's library, for the system's loader to
    // turn away: Windows's own text for that has an insert it never fills.
    const std::string otherSystem = folder.In(std::string("other-system") + qzhost::kDynamicLibrarySuffix);
#ifdef _WIN32
    const char* const noSuchFile = "error 126";  // ERROR_MOD_NOT_FOUND
    std::string header("\x7f" "ELF\x02\x01\x01", 7);  // 64-bit, little-endian
    const std::string notForThisSystem = ": it, or a library it needs, is not a 64-bit Windows library (error 193)";
#else
    const char* const noSuchFile = "No such file";
    std::string header("MZ", 2);
    const std::string notForThisSystem = ": ";
#endif
    header.resize(64, '\0');
    std::ofstream(otherSystem, std::ios::binary) << header;
    const Case cases[] = {
        {"missing file", {"--library", missing, "types"}, {"cannot load the model library", missing, noSuchFile}},
        {"missing file, default command", {"--library=" + missing}, {"cannot load the model library"}},
        {"library without the entry points", {"--library", notModels, "types"},
         {"not a model library", "exports none of the " + kTypeCount + " creatable types", "Factory"}},
        {"library cut short", {"--library", truncated, "types"},
         {"cannot load the model library", "the file is 100000 bytes long, shorter than its headers say"}},
        {"another system's library", {"--library", otherSystem, "types"},
         {"cannot load the model library", otherSystem + notForThisSystem}},
        {"unknown command", {"no-such-command"}, {"unknown command 'no-such-command'"}},
        {"--library without a path", {"--library"}, {"--library needs a file path"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = RunProgram(c.args);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.exitCode, -1) << "the program did not exit normally:\n" << r.err;
        for (const std::string& part : c.inMessage) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('%'), std::string::npos) << "an insert left unfilled:\n" << r.err;
    }
}

// A file that is no program is named in the reason it cannot be started.
TEST(HostProgram, AFileThatIsNoProgramIsNamedWhenItCannotStart) {
    const qztest::FreshFolder folder;
    const std::string file = folder.In(std::string("not-a-program") + qzhost::kExecutableSuffix);
    std::ofstream(file, std::ios::binary) << "not a program\n";
    std::string out, err, error;
    EXPECT_EQ(qzhost::RunProgram(file, {}, out, &err, error), -1);
    EXPECT_EQ(error.find("cannot start " + file + ": "), 0u) << error;
    EXPECT_EQ(error.find('%'), std::string::npos) << "an insert left unfilled: " << error;
}

#ifndef _WIN32
// A program's output is caught in files of the temporary folder (TMPDIR)
// that no name leads to: a process killed while the program runs leaves
// nothing there, nor anywhere else.
TEST(HostProgram, OutputCaughtLeavesNoFileWhenTheRunnerIsKilled) {
    const qztest::FreshFolder temporary("qz_temporary-");
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t runner = fork();
    ASSERT_GE(runner, 0);
    if (runner == 0) {
        // A process group of its own, which the program joins, killed whole.
        setpgid(0, 0);
        setenv("TMPDIR", temporary.Path().c_str(), 1);
        fcntl(ready[1], F_SETFD, 0);
        std::string out, err, error;
        // The shell's process ID told from a subshell, whose redirection
        // leaves the shell's own output where it was.
        qzhost::RunProgram("/bin/sh", {"-c", "(echo $$ >/dev/fd/" + std::to_string(ready[1]) + "); exec sleep 60"},
                           out, &err, error);
        _exit(0);
    }
    setpgid(runner, runner);
    close(ready[1]);
    // The waiting program's process ID, once it runs with its output caught.
    std::string line;
    for (char c = 0; read(ready[0], &c, 1) == 1 && c != '\n';) line += c;
    close(ready[0]);
    std::vector<std::string> caught;
    for (const char* stream : {"1", "2"}) {
        std::error_code failed;
        caught.push_back(std::filesystem::read_symlink("/proc/" + line + "/fd/" + stream, failed).string());
    }
    kill(-runner, SIGKILL);
    int status = 0;
    while (waitpid(runner, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_FALSE(line.empty()) << "the program did not start";
    const std::string deleted = " (deleted)";
    for (const std::string& file : caught) {
        EXPECT_EQ(file.rfind(temporary.Path() + "/", 0), 0u) << file;
        EXPECT_TRUE(file.size() > deleted.size() &&
                    file.compare(file.size() - deleted.size(), deleted.size(), deleted) == 0)
            << file;
        // What a name left outside the test's folder would be, removed.
        if (file.rfind("/tmp/qzprog-", 0) == 0 && unlink(file.c_str()) == 0) ADD_FAILURE() << file << " was left";
    }
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
}

// Only its three standard streams reach the program: of the descriptors
// past them, it has those that this process passes on to whatever it
// starts, and no file its output is caught in.
TEST(HostProgram, RunProgramHandsTheProgramOnlyItsStandardStreams) {
    std::set<std::string> passedOn;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        const std::string name = fd.path().filename().string();
        const int number = std::stoi(name);
        const int flags = fcntl(number, F_GETFD);
        if (number > 2 && flags >= 0 && !(flags & FD_CLOEXEC)) passedOn.insert(name);
    }
    std::string out, err, error;
    // The shell's own descriptors, listed by a program it starts (no exec).
    ASSERT_EQ(qzhost::RunProgram("/bin/sh", {"-c", "ls /proc/$$/fd; :"}, out, &err, error), 0) << error << err;
    std::set<std::string> seen;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line != "0" && line != "1" && line != "2") seen.insert(line);
    EXPECT_EQ(seen, passedOn) << out;
}
#endif

}  // namespace
