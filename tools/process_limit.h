// The memory limits that the system holds the process to, whatever limit the
// program keeps itself: on Linux its address-space limit (RLIMIT_AS, set with
// `ulimit -v`) and its data limit (RLIMIT_DATA, `ulimit -d`); Windows has
// neither. A run refused under one of them is told which to raise, and to
// what, since --memory-limit cannot raise them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qztool {

enum class ProcessLimit { AddressSpace, Data };

// The limit in bytes; nullopt where it is not set.
std::optional<std::uint64_t> ProcessLimitBytes(ProcessLimit limit);

// What the process holds against the limit now, in bytes: every mapping (the
// program, its libraries, its heap and stack) for the address-space limit;
// its data (the heap and every private writable mapping) and its stack for
// the data limit. nullopt where the system does not say.
std::optional<std::uint64_t> ProcessHolds(ProcessLimit limit);

// "the process's address-space limit ('ulimit -v')", "the process's data
// limit ('ulimit -d')".
std::string ProcessLimitName(ProcessLimit limit);

// What a run needs of each of the process's limits that is set: what the
// process holds against it now, and `growth` bytes more (as the host's
// allocator counts them) with what the system's allocator maps beyond them,
// a sixteenth; 0 for a limit that is not set, or where the system does not
// say what the process holds.
struct ProcessNeeds {
    std::uint64_t addressSpace = 0, data = 0;
};
ProcessNeeds ProcessNeedsFor(std::uint64_t growth);

// Whether a run that will take at least `least` bytes more than it holds
// now cannot fit a limit that is set: what the process holds against it and
// that least, with a sixty-fourth for the system allocator's overhead
// (below the least it was measured at), pass the limit. The figure of the
// limit that `limit` names, in bytes, is given in `floor`.
bool ProcessLimitsRefuse(std::uint64_t least, ProcessLimit limit, std::uint64_t& floor);

// The advice of a refusal under the process's limits: each limit that is set
// below its `needs`, with the figure it needs, in megabytes rounded up, and
// the command that sets it: "raise the process's address-space limit
// ('ulimit -v') to at least 258 MB ('ulimit -v 264192')". A figure past the
// limit's hard limit, which that command cannot pass, names the hard limit
// as the one to raise instead: "... to at least 258 MB, past its hard limit
// of 19 MB (the hard limit is the one to raise, as root or where it was
// set)".
// Empty where no limit is set below its needs.
std::string RaiseProcessLimits(const ProcessNeeds& needs);

}  // namespace qztool
