// A command of the program by its name, for the tests that run commands in
// process.
#pragma once

#include <string>

#include "tools/command.h"

namespace qztest {

// The command of that exact name, or null.
inline const qztool::Command* CommandNamed(const std::string& name) {
    for (const qztool::Command& each : qztool::Commands())
        if (name == each.name) return &each;
    return nullptr;
}

}  // namespace qztest
