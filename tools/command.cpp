/*
 * Services shared by the commands: Fail writes an error line to stderr after clearing any progress
 * line and returns the given exit code; UnknownOption builds the message for an unrecognized
 * option; Commands() holds the registry that each command's Registrar fills.
 */
#include "tools/command.h"

#include <cstdio>

#include "tools/printable_text.h"
#include "tools/progress.h"

namespace qztool {
namespace {

// The program's own options, with the name of their value (empty for a flag).
struct ProgramOption {
    const char* name;
    const char* value;
};
// Value names start with a space so they can follow the option name directly in the hint.
constexpr ProgramOption kProgramOptions[] = {{"--library", " PATH"}, {"--memory-limit", " MB"}, {"--quiet", ""}};

}  // namespace

int Fail(const char* command, const std::string& message, int code) {
    // Cleared first, so the error does not land on a half-written progress line.
    ClearProgressLine();
    if (command) std::fprintf(stderr, "qzhostprog %s: %s\n", command, Printable(message).c_str());
    else std::fprintf(stderr, "qzhostprog: %s\n", Printable(message).c_str());
    return code;
}

std::string UnknownOption(const char* command, const std::string& option) {
    for (const ProgramOption& p : kProgramOptions) {
        const std::string name = p.name;
        // Matches the bare option or its "--name=value" form; "--library=x" for types gives "...
        // qzhostprog --library PATH types ...".
        if (option == name || option.rfind(name + "=", 0) == 0)
            return name + " is an option of qzhostprog itself and goes before the command: qzhostprog " + name + p.value +
                   " " + command + " ...";
    }
    return "unknown option '" + option + "' (see 'qzhostprog " + command + " --help')";
}

std::vector<Command>& Commands() {
    // A function-local static, so registrars in other files' static initializers find it
    // constructed whatever their order.
    static std::vector<Command> commands;
    return commands;
}

}  // namespace qztool
