// The least memory a distribution's run certainly holds at its peak, known
// before the domains are laid out, so that a model that cannot fit its limit
// is refused at once rather than after its layout and passes. Every figure is
// a floor: a model refused by it could not have run under the limit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/domain_view.h"

namespace qztool {

struct ModelShape;

// One axis of the model: its domain's nodes, the nodes on each line of the
// axis that carry a second derivative along it, the nodes whose lines across
// it carry the other axes' second derivatives (its ends and its domain's
// INTERIOR), and the distribution's used order (0 .. 2).
struct LeastAxis {
    std::int64_t nodes = 0, secondDerivativeNodes = 0, secondDerivativeLines = 0;
    int used = 0;
};

struct LeastModel {
    std::vector<LeastAxis> axes;
    int integrals = 0;  // the integrals in INTEGRALS
    // The domains are laid out: what they hold is in what the run holds
    // already, and is not counted again.
    bool domainsHeld = false;
};

// An axis from its domain's settings and the distribution's orders as the
// command line gives them (unset: the domain's order, then 1).
LeastAxis LeastAxisOf(const DomainSettings& domain, std::optional<int> order, std::optional<int> usedOrder);
// The model once its domains are laid out and its distribution assigned.
LeastModel LeastModelOf(const ModelShape& shape);

// The bytes the run certainly holds at its peak beyond what it holds now:
// every element of the arrays that get equations and of the domains' nodes
// (unless they are held), and, where the memory limit counts the host's own
// allocations, their places in the host and the least the equation system
// records for each equation and non-zero.
std::uint64_t LeastBytes(const LeastModel& model);

// "refused: the model needs more memory than its limit of 8192 MB, at least
// 8736 MB (set it with ...)" when LeastBytes and what the run holds already
// pass the memory limit in force, else empty; the figure is that sum, in
// megabytes rounded up. Past the machine's memory too, it asks for `coarser`
// ("a larger --spacing or a shorter --length") instead of a higher limit.
// Where the process's own limit set the limit in force, what the process
// holds against each of its limits counts instead of what the host's
// allocator holds, and the refusal names that limit instead of
// --memory-limit, which cannot raise it, with the figure that lets the run
// through: what the process holds against it, and the peak that the model's
// size line expects (`expected`, ModelSize::ExpectedBytes) with a margin.
// That figure is noted (NoteProcessNeeds) for a refusal later in the run.
std::string LeastMemoryRefusal(const LeastModel& model, std::uint64_t expected, const std::string& coarser);

}  // namespace qztool
