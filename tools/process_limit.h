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

// The advice of a refusal under the process's limits, for a run that will
// take `growth` bytes more than it holds now (as the host's allocator counts
// them): each limit that is set below what the process holds and that growth
// with the system allocator's own overhead, with the figure it needs, in
// megabytes rounded up, and the command that sets it: "raise the process's
// address-space limit ('ulimit -v') to at least 258 MB ('ulimit -v
// 264192')".
// Empty where the system does not say what the process holds, or where no
// limit is set below that.
std::string RaiseProcessLimits(std::uint64_t growth);

}  // namespace qztool
