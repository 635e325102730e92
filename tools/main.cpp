// qzhostprog: loads the model library by file name, as the simulator does, and
// runs one command against it.
//
//   qzhostprog [--library PATH] [--memory-limit MB] [COMMAND [ARGS...]]
//
// Without a command it runs `types`. Command names are read without regard
// to letter case; `help COMMAND` is `COMMAND --help`.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <exception>
#include <new>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "tools/command.h"
#include "tools/interrupt_cleanup.h"
#include "tools/memory_limit.h"
#include "tools/model_library.h"
#include "tools/option_value.h"
#include "tools/progress.h"
#include "tools/standard_streams.h"

namespace {

const char kProgram[] = "qzhostprog";
const char kDefaultCommand[] = "types";

// What the memory limit counts, the last lines of its option. Where the
// program's operator new is the host's allocator (tools/process_allocator.cpp)
// that is all the run holds; on Windows, the model library's objects and the
// host's sets.
// What the default memory limit is: on Linux the process's own limits
// (ulimit -v, ulimit -d) bound it too.
#ifdef _WIN32
const char kDefaultMemoryLimitRule[] = "half the machine's memory";
#else
const char kDefaultMemoryLimitRule[] =
    "half the machine's memory or the process's\n"
    "                  address-space or data limit";
#endif

#ifdef _WIN32
const char kMemoryLimitCounts[] =
    "                  exit code 2. It counts what the model library holds and\n"
    "                  the members of the host's sets\n";
#else
const char kMemoryLimitCounts[] =
    "                  exit code 2. It counts what the model library holds and,\n"
    "                  besides it, what the host and this program hold\n";
#endif

void PrintHelp(std::FILE* out) {
    std::vector<qztool::Command> commands = qztool::Commands();
    commands.push_back({"help", "show this help, or with a command that command's help", nullptr});
    std::sort(commands.begin(), commands.end(),
              [](const qztool::Command& a, const qztool::Command& b) { return std::strcmp(a.name, b.name) < 0; });
    std::size_t width = 0;
    for (const auto& c : commands) width = std::max(width, std::strlen(c.name));

    std::fprintf(out,
                 "usage: %s [--library PATH] [--memory-limit MB] [--quiet] [COMMAND [ARGS...]]\n"
                 "\n"
                 "Loads the model library and runs COMMAND on it (default: %s). The options\n"
                 "below go before the command; 'help COMMAND' or 'COMMAND --help' shows the\n"
                 "command's own. An option's value follows it or is joined to it by '='\n"
                 "(--memory-limit=512).\n"
                 "\n"
                 "options:\n"
                 "  --library PATH  the model library to load (default: %s in the\n"
                 "                  program's own folder)\n"
                 "  --memory-limit MB\n"
                 "                  the most the run may hold at once, in megabytes (default:\n"
                 "                  %llu, or %s when that is less: %llu\n"
                 "                  on this machine); a run that needs more is refused with\n"
                 "%s"
                 "  --quiet         no progress: the size of the model and the stages of a\n"
                 "                  distribution command are not shown on standard error\n"
                 "  -h, --help      show this help\n"
                 "\n"
                 "commands:\n",
                 kProgram, kDefaultCommand, qztool::ModelLibrary::FileName().c_str(),
                 static_cast<unsigned long long>(qztool::kDefaultMemoryLimit / qztool::kMegabyte),
                 kDefaultMemoryLimitRule,
                 static_cast<unsigned long long>(qztool::DefaultMemoryLimit() / qztool::kMegabyte),
                 kMemoryLimitCounts);
    for (const auto& c : commands)
        std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), c.name, c.summary ? c.summary : "");
    std::fprintf(out,
                 "\n"
                 "exit codes:\n"
                 "  0  done\n"
                 "  1  a fault of the model library, or it cannot be loaded\n"
                 "  2  refused: a setting, a limit (memory, counts), or a file or standard output\n"
                 "     that cannot be written, at the start or part way (an equation file is then\n"
                 "     left as it was, unless the message says that it was written)\n"
                 "  3  the check found a rule not exact on a degree it is built for\n");
}

const qztool::Command* FindCommand(const std::string& name) {
    for (const auto& c : qztool::Commands())
        if (strcasecmp(name.c_str(), c.name) == 0) return &c;
    return nullptr;
}

// The message for a command that is not one, then the program's help.
int UnknownCommand(const std::string& command) {
    qztool::Fail(nullptr, "unknown command '" + command + "'", 2);
    std::fputc('\n', stderr);
    PrintHelp(stderr);
    return 2;
}

bool IsHelp(const std::string& command) { return strcasecmp(command.c_str(), "help") == 0; }
bool IsHelpFlag(const std::string& arg) { return arg == "-h" || arg == "--help"; }

// A refusal of memory that ends the run, said without memory: there may be
// none left. Where the equation file took its place before it, the run ends
// with 2 and says that the file was written, by a signal as well.
int Refused() {
    static const char kNoMemory[] = "refused: the system has no more memory for the run";
    std::string refusal;
    try {
        refusal = qztool::MemoryLimitRefusal();
    } catch (const std::bad_alloc&) {
        // Not even room for its figures: the plain words say it.
    }
    const qztool::LastWords words{
        {"qzhostprog: ", refusal.empty() ? kNoMemory : refusal.c_str(), qztool::EquationFileNoteText(), "\n"}};
    if (qztool::InterruptsEndWithAStatus()) qztool::EndInterruptsWith(2, words);
    qztool::SayLastWords(words);
    return 2;
}

int Run(int argc, char** argv) {
    std::string libraryPath;
    std::uint64_t memoryLimit = 0;  // given with --memory-limit; 0: the default
    std::string command;
    std::vector<std::string> args;

    // Options come before the command; everything after the command is its own.
    const std::vector<std::string> given(argv + 1, argv + argc);
    std::size_t i = 0;
    while (i < given.size()) {
        const qztool::OptionArg option = qztool::SplitOption(given[i]);
        std::string error;
        if (option.name == "--library") {
            if (!qztool::TakeValue(given, i, option, libraryPath, error) || libraryPath.empty())
                return qztool::Fail(nullptr, "--library needs a file path", 2);
        } else if (option.name == "--memory-limit") {
            std::string value;
            if (!qztool::TakeValue(given, i, option, value, error) ||
                !qztool::ParseMemoryLimit(value, memoryLimit, error))
                return qztool::Fail(nullptr, error, 2);
        } else if (given[i] == "--quiet") {
            qztool::g_quiet = true;
            ++i;
        } else if (IsHelpFlag(given[i])) {
            PrintHelp(stdout);
            return 0;
        } else if (given[i] == "--") {
            ++i;
            break;
        } else if (!given[i].empty() && given[i][0] == '-') {
            return qztool::Fail(nullptr, "unknown option '" + given[i] + "' (see '" + kProgram + " help')", 2);
        } else {
            break;
        }
    }
    command = i < given.size() ? given[i++] : kDefaultCommand;
    args.assign(given.begin() + static_cast<std::ptrdiff_t>(i), given.end());

    // `help`, `help help`, and the help's own help, as every command has it.
    if (IsHelp(command) && (args.empty() || IsHelp(args.front()) || IsHelpFlag(args.front()))) {
        PrintHelp(stdout);
        return 0;
    }
    if (IsHelp(command)) {
        const qztool::Command* about = FindCommand(args.front());
        if (!about) return UnknownCommand(args.front());
        if (args.size() > 1)
            return qztool::Fail(nullptr, "help takes one command (got '" + args[1] + "' after '" + about->name + "')",
                                2);
        // A command reads --help before anything else and leaves the model
        // library alone, so its help needs none loaded.
        qztool::ModelLibrary none;
        return about->run({"--help"}, none);
    }
    const qztool::Command* run = FindCommand(command);
    if (!run) return UnknownCommand(command);

    if (libraryPath.empty()) {
        libraryPath = qztool::ModelLibrary::DefaultPath();
        if (libraryPath.empty())
            return qztool::Fail(nullptr, "cannot find the program's own folder; name the model library with --library",
                                1);
    }
    qztool::ModelLibrary library;
    std::string error;
    if (!library.Open(libraryPath, error))
        return qztool::Fail(nullptr, "cannot load the model library '" + libraryPath + "': " + error, 1);
    if (memoryLimit) qztool::InstallMemoryLimit(memoryLimit);
    else qztool::InstallDefaultMemoryLimit();
    return run->run(args, library);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard descriptor would give
    // its number to that file.
    qztool::OpenStandardStreams();
    qztool::EndInterruptedRunsAsFailures();
#ifdef SIGXFSZ
    // A write past the file size limit fails with its error, which the run
    // reports, instead of ending the process with the equation file half
    // written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    // A reader that stops early (`| head`) makes the next write to standard
    // output fail with EPIPE, which the run reports with exit code 2 and an
    // equation file left as it was, instead of the process ending with
    // nothing said and the file being written left beside it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // The passes report a refused allocation with a failure status; one
    // refused outside them (in the program or the host runtime) ends the run
    // here, the way the limit does.
    try {
        return qztool::FinishStandardOutput(Run(argc, argv));
    } catch (const std::bad_alloc&) {
        return Refused();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
