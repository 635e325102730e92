#include "tools/memory_limit.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "host/qz_alloc.h"

namespace qztool {

namespace {

const char* g_program = "qzhostprog";

void OnLimit(std::uint64_t limit, std::size_t /*size*/) {
    qzhost::SetAllocationLimit(0);  // the message below allocates too
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", g_program, MemoryLimitMessage(limit).c_str());
    std::fflush(stderr);
    // The library is in the middle of a pass that cannot have what it asked
    // for: end here rather than let it go on with a refusal.
    std::_Exit(2);
}

}  // namespace

std::uint64_t PhysicalMemory() {
#ifdef _WIN32
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? static_cast<std::uint64_t>(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
#endif
}

std::uint64_t DefaultMemoryLimit() {
    const std::uint64_t half = PhysicalMemory() / 2;
    return half >= kMegabyte && half < kDefaultMemoryLimit ? half : kDefaultMemoryLimit;
}

bool ParseMemoryLimit(const std::string& text, std::uint64_t& bytes, std::string& error) {
    const std::uint64_t physical = PhysicalMemory();
    const std::uint64_t most = physical >= kMegabyte ? physical / kMegabyte : UINT64_MAX / kMegabyte;
    errno = 0;
    char* end = nullptr;
    const unsigned long long mb = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || mb < 1 || mb > most) {
        error = "--memory-limit takes whole megabytes from 1 to " + std::to_string(most) +
                " (the machine's memory), got '" + text + "'";
        return false;
    }
    bytes = mb * kMegabyte;
    return true;
}

void InstallMemoryLimit(std::uint64_t bytes, const char* program) {
    g_program = program;
    qzhost::SetAllocationLimitHandler(&OnLimit);
    qzhost::SetAllocationLimit(bytes);
}

std::string MemoryLimitMessage(std::uint64_t bytes) {
    const std::string limit = std::to_string(bytes / kMegabyte) + " MB";
    if (g_memoryLimitStage)
        return std::string("refused: ") + g_memoryLimitStage + " needs more memory than its limit of " + limit +
               " (the largest layout the program allows needs less)";
    return "refused: the run needs more memory than its limit of " + limit +
           " (set it with 'qzhostprog --memory-limit MB COMMAND ...')";
}

}  // namespace qztool

// Where one operator new serves every module of the process (Linux), the
// program stands in for it: the host runtime's and the program's allocations
// come from the host's allocator too, so that the limit counts the sets and
// tables the host builds for the library, not only the library's objects.
// On Windows each module keeps its own, and memory passes between them (a
// vector the host returns is freed here): there only the library's objects
// are counted.
#ifndef _WIN32
void* operator new(std::size_t size) {
    if (void* p = MyAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = MyAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return MyAllocate(size); }
void operator delete(void* p) noexcept { MyFree(p); }
void operator delete[](void* p) noexcept { MyFree(p); }
void operator delete(void* p, std::size_t) noexcept { MyFree(p); }
void operator delete[](void* p, std::size_t) noexcept { MyFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { MyFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MyFree(p); }
#endif
