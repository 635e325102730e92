// The bound on what one run of the host program lets the model library hold:
// a byte limit in the host's allocator, taken from the machine's memory or
// given with --memory-limit. A run that asks for more ends with a message
// that names the limit and exit code 2, whatever the passes were doing.
#pragma once
#include <cstdint>
#include <string>

namespace qztool {

inline constexpr std::uint64_t kMegabyte = 1024 * 1024;
// The default limit: enough for the largest layout the views allow (a
// million nodes with every derivative and integral), and never more than a
// quarter of the machine's memory.
inline constexpr std::uint64_t kDefaultMemoryLimit = 2048 * kMegabyte;

// The machine's physical memory in bytes, or 0 when the system does not say.
std::uint64_t PhysicalMemory();
// kDefaultMemoryLimit, or a quarter of the machine's memory when that is less.
std::uint64_t DefaultMemoryLimit();

// Reads the value of --memory-limit: whole megabytes from 1 up to the
// machine's memory. False, with a message, otherwise.
bool ParseMemoryLimit(const std::string& text, std::uint64_t& bytes, std::string& error);

// Sets the allocator's limit. An allocation past it prints the refusal for
// `program` on stderr and ends the process with exit code 2.
void InstallMemoryLimit(std::uint64_t bytes, const char* program);

// "the run needs more than its memory limit of 2048 MB ..." for a limit.
std::string MemoryLimitMessage(std::uint64_t bytes);

}  // namespace qztool
