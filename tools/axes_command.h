// What the distribution commands over several domains share (dist2d, dist3d):
// each axis's domain options named by its letter (--x-method, --z-hod, ...),
// the derivative orders per axis and the integrals as a comma-separated list;
// the domains and the distribution made, linked and run through the passes in
// the simulator's order under the run's memory limit; the summary per group
// and per rule, the JSON-lines dump and the check on a polynomial that is a
// product of one polynomial per axis.
//
// A command gives its axes, factory, integral names and rule catalogue;
// everything else is the same for two axes and for three. What the command
// line does not give keeps the library's default.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check/rule_facts.h"
#include "equations/size_bound.h"
#include "host/qz_equations.h"
#include "tools/domain_view.h"
#include "tools/equation_report.h"
#include "tools/model_size.h"

namespace qztool {

class ModelLibrary;

struct AxisSettings {
    DomainSettings domain;
    std::optional<int> order, usedOrder;
    DomainLayout layout;
};

struct AxesOptions {
    std::vector<AxisSettings> axes;  // one per letter, in order
    std::optional<std::string> integrals;  // the host's list text: each member and '"'
    std::optional<std::string> equationsFile;
    std::optional<int> checkDegree;
    ShowRequest show;
};

// A command "dist3d" builds a distribution from "DISTRIBUTION3DFactory" over
// one domain per letter.
struct AxesCommand {
    const char* name;             // "dist3d"
    std::string letters;          // "xyz"
    std::vector<std::string> integralNames;  // valid --integrals names, "None" last
    const qz::check::RuleCatalogue& (*catalogue)();  // the facts of its rules by number
    std::uint8_t firstLength;     // array id of the first axis's element length
    // The library's bound on the equations and non-zeros of the model.
    qz::equations::SizeBound (*bound)(const ModelShape& shape);
};

// Parses the arguments, builds, prints and checks; returns the exit code:
// 0, 1 for a fault of the library, 2 for a setting refused, 3 for a check
// that found a rule not exact.
int RunAxesCommand(const AxesCommand& command, const std::vector<std::string>& args, ModelLibrary& library);

// The command function of a command, for its Registrar.
template <const AxesCommand& command>
int RunAxes(const std::vector<std::string>& args, ModelLibrary& library) {
    return RunAxesCommand(command, args, library);
}

}  // namespace qztool
