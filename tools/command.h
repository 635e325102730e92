// Commands of the host program. Each command lives in a file of its own and
// registers itself with a static Registrar:
//
//   static qztool::Registrar reg{"domain", "lay out a domain and print it", &RunDomain};
//
// A command gets its arguments (after the command name) and the loaded model
// library, and returns the process exit code.
#pragma once
#include <string>
#include <vector>

namespace qztool {

class ModelLibrary;

using CommandFn = int (*)(const std::vector<std::string>& args, ModelLibrary& library);

struct Command {
    const char* name;
    const char* summary;
    CommandFn run;
};

std::vector<Command>& Commands();

// "qzhostprog <command>: <message>" on the error stream ("qzhostprog:
// <message>" without a command), with every control byte of the message
// escaped (Printable): a message may echo a value from the command line, a
// path or a loader's reason. Returns `code`.
int Fail(const char* command, const std::string& message, int code);

// The message of a command for an option it does not know, with where to
// read of its own: "unknown option '--x' (see 'qzhostprog dist1d --help')".
// An option of the program itself (--library, --memory-limit) is told that
// it goes before the command.
std::string UnknownOption(const char* command, const std::string& option);

struct Registrar {
    Registrar(const char* name, const char* summary, CommandFn run) { Commands().push_back({name, summary, run}); }
};

}  // namespace qztool
