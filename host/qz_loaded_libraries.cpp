// The dynamic libraries loaded in the process, by file name: the loader's
// list of objects elsewhere, the process's modules on Windows.
#include <cstring>
#include <new>

#include "host/qz_platform.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef PSAPI_VERSION
// Version 2 binds the psapi calls to their kernel32 entry points, which is the
// K32EnumProcessModules name used below.
#define PSAPI_VERSION 2
#endif
#include <windows.h>
#include <psapi.h>
#else
#include <link.h>
#endif

namespace qzhost {

#ifdef _WIN32

// Returns the full paths of every loaded module whose file name starts with prefix, compared
// without case, except the module that holds the address self.
std::vector<std::string> OtherLoadedLibraries(const std::string& prefix, const void* self) {
    std::vector<std::string> found;
    HMODULE own = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(self), &own);
    std::vector<HMODULE> modules(64);
    // The list starts with room for 64 handles and is resized to the reported size until it fits,
    // since modules may load between calls.
    for (;;) {
        DWORD needed = 0;
        const auto bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
        if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(), bytes, &needed)) return found;
        if (needed <= bytes) {
            modules.resize(needed / sizeof(HMODULE));
            break;
        }
        modules.resize(needed / sizeof(HMODULE));
    }
    for (HMODULE module : modules) {
        if (module == own) continue;
        char path[MAX_PATH + 1] = {};
        const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
        // A failed call is skipped, and so is a path that filled the buffer and may have been cut
        // short.
        if (n == 0 || n >= MAX_PATH) continue;
        const char* name = path;
        for (const char* c = path; *c; ++c)
            if (IsPathSeparator(*c)) name = c + 1;
        if (_strnicmp(name, prefix.c_str(), prefix.size()) == 0) found.emplace_back(path);
    }
    return found;
}

#else

namespace {

// Passed to Visit through the data pointer of dl_iterate_phdr.
struct Search {
    const std::string* prefix;
    ElfW(Addr) self;
    std::vector<std::string>* found;
    bool refused = false;
};

// The offset from start is compared against p_memsz rather than adding p_memsz to start, so the
// check cannot overflow near the top of memory.
bool Holds(const dl_phdr_info& info, ElfW(Addr) address) {
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        const ElfW(Addr) start = info.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz) return true;
    }
    return false;
}

int Visit(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<Search*>(data);
    const char* path = info->dlpi_name;
    if (!path || !*path) return 0;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    // Unlike the Windows version, this prefix match is case-sensitive, and the object that
    // contains self is left out.
    if (std::strncmp(name, search.prefix->c_str(), search.prefix->size()) != 0 || Holds(*info, search.self))
        return 0;
    // No exception crosses the loader's walk.
    try {
        search.found->emplace_back(path);
    } catch (const std::bad_alloc&) {
        search.refused = true;
        // A nonzero return stops the walk, and the caller rethrows once dl_iterate_phdr has
        // returned.
        return 1;
    }
    return 0;
}

}  // namespace

std::vector<std::string> OtherLoadedLibraries(const std::string& prefix, const void* self) {
    std::vector<std::string> found;
    Search search{&prefix, reinterpret_cast<ElfW(Addr)>(self), &found};
    dl_iterate_phdr(&Visit, &search);
    if (search.refused) throw std::bad_alloc();
    return found;
}

#endif

}  // namespace qzhost
