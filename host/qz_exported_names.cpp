// The names a loaded library exports, read from the loaded image: the export
// directory of a Windows module, the dynamic symbol table of an ELF object.
#include "host/qz_platform.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#endif

namespace qzhost {

#ifdef _WIN32

void VisitExportedNames(void* library, ExportedNameVisitor visit, void* context) {
    const auto* base = static_cast<const unsigned char*>(library);
    if (!base || !visit) return;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return;
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0 || dir.Size == 0) return;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* nameTable = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        if (!visit(reinterpret_cast<const char*>(base + nameTable[i]), context)) return;
}

#else

namespace {

// A dynamic-section address: the loader has relocated it in place on most
// systems, not on all.
template <class T>
const T* Address(const link_map& map, ElfW(Addr) value) {
    return reinterpret_cast<const T*>(value < map.l_addr ? value + map.l_addr : value);
}

// The number of entries of the dynamic symbol table, from its hash table:
// the chain count of DT_HASH, or one past the last symbol that DT_GNU_HASH
// reaches.
std::size_t SymbolCount(const ElfW(Word) * hash, const std::uint32_t* gnuHash) {
    if (hash) return hash[1];
    if (!gnuHash) return 0;
    const std::uint32_t buckets = gnuHash[0];
    const std::uint32_t first = gnuHash[1];
    const std::uint32_t bloomWords = gnuHash[2];
    const std::uint32_t* bucket = gnuHash + 4 + bloomWords * (sizeof(ElfW(Addr)) / 4);
    const std::uint32_t* chain = bucket + buckets;
    std::uint32_t last = 0;
    for (std::uint32_t b = 0; b < buckets; ++b)
        if (bucket[b] > last) last = bucket[b];
    if (last < first) return first;
    while ((chain[last - first] & 1u) == 0) ++last;
    return static_cast<std::size_t>(last) + 1;
}

}  // namespace

void VisitExportedNames(void* library, ExportedNameVisitor visit, void* context) {
    link_map* map = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld || !visit) return;
    const ElfW(Sym)* symbols = nullptr;
    const char* strings = nullptr;
    std::size_t stringBytes = 0;
    const ElfW(Word)* hash = nullptr;
    const std::uint32_t* gnuHash = nullptr;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
            case DT_SYMTAB: symbols = Address<ElfW(Sym)>(*map, d->d_un.d_ptr); break;
            case DT_STRTAB: strings = Address<char>(*map, d->d_un.d_ptr); break;
            case DT_STRSZ: stringBytes = d->d_un.d_val; break;
            case DT_HASH: hash = Address<ElfW(Word)>(*map, d->d_un.d_ptr); break;
            case DT_GNU_HASH: gnuHash = Address<std::uint32_t>(*map, d->d_un.d_ptr); break;
            default: break;
        }
    }
    if (!symbols || !strings) return;
    const std::size_t count = SymbolCount(hash, gnuHash);
    for (std::size_t i = 1; i < count; ++i) {
        const ElfW(Sym)& s = symbols[i];
        const unsigned bind = ELF64_ST_BIND(s.st_info);
        const bool visible = ELF64_ST_VISIBILITY(s.st_other) == STV_DEFAULT ||
                             ELF64_ST_VISIBILITY(s.st_other) == STV_PROTECTED;
        if (s.st_shndx == SHN_UNDEF || s.st_name == 0 || s.st_name >= stringBytes || !visible) continue;
        if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
        if (!visit(strings + s.st_name, context)) return;
    }
}

#endif

std::vector<std::string> ExportedNames(void* library) {
    std::vector<std::string> names;
    VisitExportedNames(
        library,
        [](const char* name, void* context) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(name);
            return true;
        },
        &names);
    return names;
}

}  // namespace qzhost
