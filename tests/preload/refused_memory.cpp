// Preloaded into the host program by the tests (LD_PRELOAD): the system has
// no more memory from a moment of the run on: once the equation file has
// taken its place (the first rename, renameat or renameat2 that succeeds),
// or, with QZ_REFUSE_MEMORY_FROM=stream, once the program has taken a stream
// on a descriptor (fdopen), as it does on the new file before it writes
// anything into it, or, with =loaded, once it has loaded a library (dlopen),
// as it does with the model library before it makes anything of it. From
// then on QZ_REFUSE_MEMORY=once refuses the next allocation and =always
// every one: malloc, calloc and realloc, which the host's allocator meets as
// it meets the system's refusal. QZ_REFUSE_MEMORY_AFTER=N lets N
// allocations through first. QZ_REFUSED_MEMORY_NOTE=PATH makes the file
// PATH at the first refusal, for a test that asks whether one came. A build with the address sanitizer takes
// malloc from the sanitizer: there MyAllocate, the host's allocator on which
// the program's operator new stands, is refused instead, through the host's
// failure budget, so that the host counts the refusal as it counts one of
// the system's.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/qz_alloc.h"
#include "tests/preload/real_call.h"
#include "tests/preload/rename_calls.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {

using qzpreload::Real;

bool g_from = false;  // the moment has come
bool g_refused = false;
long g_passed = 0;  // allocations let through since then

// Whether the moment QZ_REFUSE_MEMORY_FROM names (by default, renamed) is
// `moment`.
bool From(const char* moment) {
    const char* from = std::getenv("QZ_REFUSE_MEMORY_FROM");
    return std::strcmp(from ? from : "renamed", moment) == 0;
}

// Whether this allocation is refused.
bool Refused() {
    const char* mode = std::getenv("QZ_REFUSE_MEMORY");
    if (!g_from || !mode) return false;
    if (std::strcmp(mode, "always") != 0 && g_refused) return false;
    const char* after = std::getenv("QZ_REFUSE_MEMORY_AFTER");
    if (after && g_passed < std::atol(after)) {
        ++g_passed;
        return false;
    }
    if (!g_refused) {
        const char* note = std::getenv("QZ_REFUSED_MEMORY_NOTE");
        const int made = note ? open(note, O_WRONLY | O_CREAT | O_CLOEXEC, 0600) : -1;
        if (made >= 0) close(made);
    }
    g_refused = true;
    errno = ENOMEM;
    return true;
}

// Whether the process allocates with this library's malloc.
bool MallocIsOurs() {
    Dl_info process {}, ours {};
    return dladdr(dlsym(RTLD_DEFAULT, "malloc"), &process) != 0 &&
           dladdr(reinterpret_cast<void*>(&MallocIsOurs), &ours) != 0 && process.dli_fbase == ours.dli_fbase;
}

}  // namespace

int qzpreload::Renamed(int result) {
    if (result == 0 && From("renamed")) g_from = true;
    return result;
}

void* MyAllocate(std::size_t size) {
    static const auto real = Real<void* (*)(std::size_t)>("_Z10MyAllocatem");  // this function, by its linkage name
    static const bool throughMalloc = MallocIsOurs();
    if (throughMalloc || !Refused()) return real(size);
    // qzhost::SetAllocationBudget, by its linkage name
    static const auto budget = Real<void (*)(long)>("_ZN6qzhost19SetAllocationBudgetEl");
    budget(0);
    void* refused = real(size);
    budget(-1);
    return refused;
}

extern "C" {

void* malloc(std::size_t size) { return Refused() ? nullptr : __libc_malloc(size); }

void* calloc(std::size_t count, std::size_t size) { return Refused() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* block, std::size_t size) {
    return size > 0 && Refused() ? nullptr : __libc_realloc(block, size);
}

void* dlopen(const char* file, int mode) {
    static const auto real = Real<void* (*)(const char*, int)>("dlopen");
    void* library = real(file, mode);
    if (library && From("loaded")) g_from = true;
    return library;
}

FILE* fdopen(int fd, const char* mode) {
    static const auto real = Real<FILE* (*)(int, const char*)>("fdopen");
    FILE* stream = real(fd, mode);
    if (stream && From("stream")) g_from = true;
    return stream;
}

}  // extern "C"
