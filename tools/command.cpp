#include "tools/command.h"

namespace qztool {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

}  // namespace qztool
