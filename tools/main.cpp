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
#include "tools/memory_limit.h"
#include "tools/model_library.h"
#include "tools/progress.h"
#include "tools/standard_streams.h"

namespace {

const char kProgram[] = "qzhostprog";
const char kDefaultCommand[] = "types";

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
                 "command's own.\n"
                 "\n"
                 "options:\n"
                 "  --library PATH  the model library to load (default: %s in the\n"
                 "                  program's own folder)\n"
                 "  --memory-limit MB\n"
                 "                  the most the model library may hold during the run, in\n"
                 "                  megabytes (default %llu: %llu, or half the machine's\n"
                 "                  memory when that is less); a run that needs more is\n"
                 "                  refused with exit code 2\n"
                 "  --quiet         no progress: the size of the model and the stages of a\n"
                 "                  distribution command are not shown on standard error\n"
                 "  -h, --help      show this help\n"
                 "\n"
                 "commands:\n",
                 kProgram, kDefaultCommand, qztool::ModelLibrary::FileName().c_str(),
                 static_cast<unsigned long long>(qztool::DefaultMemoryLimit() / qztool::kMegabyte),
                 static_cast<unsigned long long>(qztool::kDefaultMemoryLimit / qztool::kMegabyte));
    for (const auto& c : commands)
        std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), c.name, c.summary ? c.summary : "");
    std::fprintf(out,
                 "\n"
                 "exit codes:\n"
                 "  0  done\n"
                 "  1  a fault of the model library, or it cannot be loaded\n"
                 "  2  refused: a setting, a limit (memory, counts), or a file that cannot be\n"
                 "     written, at the start or part way (an equation file is then left as it was)\n"
                 "  3  the check found a rule not exact on a degree it is built for\n");
}

const qztool::Command* FindCommand(const std::string& name) {
    for (const auto& c : qztool::Commands())
        if (strcasecmp(name.c_str(), c.name) == 0) return &c;
    return nullptr;
}

bool IsHelp(const std::string& command) { return strcasecmp(command.c_str(), "help") == 0; }

int Run(int argc, char** argv) {
    std::string libraryPath;
    std::uint64_t memoryLimit = qztool::DefaultMemoryLimit();
    std::string command;
    std::vector<std::string> args;

    // Options come before the command; everything after the command is its own.
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--library") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: --library needs a file path\n", kProgram);
                return 2;
            }
            libraryPath = argv[++i];
        } else if (arg.rfind("--library=", 0) == 0) {
            libraryPath = arg.substr(std::strlen("--library="));
            if (libraryPath.empty()) {
                std::fprintf(stderr, "%s: --library needs a file path\n", kProgram);
                return 2;
            }
        } else if (arg == "--memory-limit" || arg.rfind("--memory-limit=", 0) == 0) {
            std::string value;
            if (arg != "--memory-limit") value = arg.substr(std::strlen("--memory-limit="));
            else if (i + 1 < argc) value = argv[++i];
            std::string error;
            if (!qztool::ParseMemoryLimit(value, memoryLimit, error)) {
                std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
                return 2;
            }
        } else if (arg == "--quiet") {
            qztool::g_quiet = true;
        } else if (arg == "-h" || arg == "--help") {
            PrintHelp(stdout);
            return 0;
        } else if (arg == "--") {
            ++i;
            break;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "%s: unknown option '%s' (see '%s help')\n", kProgram, arg.c_str(), kProgram);
            return 2;
        } else {
            break;
        }
    }
    command = i < argc ? argv[i++] : kDefaultCommand;
    for (; i < argc; ++i) args.emplace_back(argv[i]);

    if (IsHelp(command) && (args.empty() || IsHelp(args.front()))) {
        PrintHelp(stdout);
        return 0;
    }
    if (IsHelp(command)) {
        const qztool::Command* about = FindCommand(args.front());
        if (!about) {
            std::fprintf(stderr, "%s: unknown command '%s'\n\n", kProgram, args.front().c_str());
            PrintHelp(stderr);
            return 2;
        }
        if (args.size() > 1) {
            std::fprintf(stderr, "%s: help takes one command (got '%s' after '%s')\n", kProgram, args[1].c_str(),
                         about->name);
            return 2;
        }
        // A command reads --help before anything else and leaves the model
        // library alone, so its help needs none loaded.
        qztool::ModelLibrary none;
        return about->run({"--help"}, none);
    }
    const qztool::Command* run = FindCommand(command);
    if (!run) {
        std::fprintf(stderr, "%s: unknown command '%s'\n\n", kProgram, command.c_str());
        PrintHelp(stderr);
        return 2;
    }

    if (libraryPath.empty()) {
        libraryPath = qztool::ModelLibrary::DefaultPath();
        if (libraryPath.empty()) {
            std::fprintf(stderr, "%s: cannot find the program's own folder; name the model library with --library\n",
                         kProgram);
            return 1;
        }
    }
    qztool::ModelLibrary library;
    std::string error;
    if (!library.Open(libraryPath, error)) {
        std::fprintf(stderr, "%s: cannot load the model library '%s': %s\n", kProgram, libraryPath.c_str(),
                     error.c_str());
        return 1;
    }
    qztool::InstallMemoryLimit(memoryLimit);
    return run->run(args, library);
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard descriptor would give
    // its number to that file.
    qztool::OpenStandardStreams();
#ifdef SIGXFSZ
    // A write past the file size limit fails with its error, which the run
    // reports, instead of ending the process with the equation file half
    // written.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The passes report a refused allocation with a failure status; one
    // refused outside them (in the program or the host runtime) ends the run
    // here, the way the limit does.
    try {
        return qztool::FinishStandardOutput(Run(argc, argv));
    } catch (const std::bad_alloc&) {
        const std::string refusal = qztool::MemoryLimitRefusal();
        std::fprintf(stderr, "%s: %s\n", kProgram,
                     refusal.empty() ? "refused: the system has no more memory for the run" : refusal.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
        return 1;
    }
}
