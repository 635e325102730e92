// One option of a command line and its value, read the same way for every
// option of the program and of its commands that takes a value: as
// "--name value" or as "--name=value".
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qztool {

struct OptionArg {
    std::string name;                   // "--check"
    std::optional<std::string> joined;  // the value after '=', when given so
};

// "--check=2" -> {"--check", "2"}; "--check" and "-h" as they are.
inline OptionArg SplitOption(const std::string& arg) {
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// The value of `option`, read at args[i]: the part after '=', else the next
// argument; moves i past the option and its value. False, with
// "--name needs a value", when there is none.
inline bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const OptionArg& option,
                      std::string& value, std::string& error) {
    if (option.joined) {
        value = *option.joined;
        ++i;
        return true;
    }
    if (i + 1 >= args.size()) {
        error = option.name + " needs a value";
        return false;
    }
    value = args[i + 1];
    i += 2;
    return true;
}

}  // namespace qztool
