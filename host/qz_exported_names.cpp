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

#include <cstring>

namespace qzhost {

#ifdef _WIN32

namespace {

// What an export's address is, from the section it lies in.
ExportedEntry Entry(const unsigned char* base, const IMAGE_NT_HEADERS& nt, const IMAGE_DATA_DIRECTORY& dir,
                    const char* name, DWORD rva) {
    // The entry stays Other, with no address, for a forwarder or for an RVA that lies in no
    // section.
    ExportedEntry entry{name, ExportedEntry::Kind::Other, nullptr, 0, 0};
    // An address inside the export directory is a forwarder's text.
    if (rva >= dir.VirtualAddress && rva - dir.VirtualAddress < dir.Size) return entry;
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(&nt);
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i, ++section) {
        // VirtualSize may be 0; the raw size is used then.
        const DWORD size = section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData;
        // rva is compared with the start first, so the unsigned subtraction cannot wrap.
        if (rva < section->VirtualAddress || rva - section->VirtualAddress >= size) continue;
        const DWORD traits = section->Characteristics;
        // Executable wins over data flags when a section has both.
        if (traits & IMAGE_SCN_MEM_EXECUTE) entry.kind = ExportedEntry::Kind::Function;
        else if (traits & (IMAGE_SCN_CNT_INITIALIZED_DATA | IMAGE_SCN_CNT_UNINITIALIZED_DATA))
            entry.kind = ExportedEntry::Kind::Data;
        entry.address = base + rva;
        // Room is the bytes from the export to its section's end. For example, a section at 0x1000
        // of size 0x200 and rva 0x1180 give 0x80.
        entry.room = section->VirtualAddress + size - rva;
        break;
    }
    return entry;
}

}  // namespace

void VisitExportedEntries(void* library, ExportedEntryVisitor visit, void* context) {
    const auto* base = static_cast<const unsigned char*>(library);
    if (!base || !visit) return;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // Both signatures are checked before any further header is read.
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return;
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0 || dir.Size == 0) return;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* nameTable = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    const auto* addresses = reinterpret_cast<const DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* name = reinterpret_cast<const char*>(base + nameTable[i]);
        // An ordinal past the address table is treated as RVA 0, which lies below the export
        // directory, so it is not taken for a forwarder.
        const DWORD rva = ordinals[i] < exports->NumberOfFunctions ? addresses[ordinals[i]] : 0;
        if (!visit(Entry(base, *nt, dir, name, rva), context)) return;
    }
}

#else

namespace {

// A dynamic-section address: the loader has relocated it in place on most
// systems, not on all.
template <class T>
const T* Address(const link_map& map, ElfW(Addr) value) {
    // A value below the load base is taken as not yet relocated, and the base is added to it.
    return reinterpret_cast<const T*>(value < map.l_addr ? value + map.l_addr : value);
}

// The number of entries of the dynamic symbol table, from its hash table:
// the chain count of DT_HASH, or one past the last symbol that DT_GNU_HASH
// reaches.
std::size_t SymbolCount(const ElfW(Word) * hash, const std::uint32_t* gnuHash) {
    // In DT_HASH, word 1 is nchain, which equals the number of symbols.
    if (hash) return hash[1];
    if (!gnuHash) return 0;
    const std::uint32_t buckets = gnuHash[0];
    const std::uint32_t first = gnuHash[1];
    const std::uint32_t bloomWords = gnuHash[2];
    // The GNU hash layout is a 4-word header, bloomWords words of address size, then the buckets,
    // then one chain word per symbol from `first` on.
    const std::uint32_t* bucket = gnuHash + 4 + bloomWords * (sizeof(ElfW(Addr)) / 4);
    const std::uint32_t* chain = bucket + buckets;
    std::uint32_t last = 0;
    for (std::uint32_t b = 0; b < buckets; ++b)
        if (bucket[b] > last) last = bucket[b];
    // If no bucket reaches past first, only the unhashed symbols below first exist.
    if (last < first) return first;
    while ((chain[last - first] & 1u) == 0) ++last;
    return static_cast<std::size_t>(last) + 1;
}

// The program headers of a loaded object, which lie in its own image (or,
// for the program, where the kernel put them) as long as it is loaded.
struct Segments {
    const link_map* map;
    const ElfW(Phdr)* headers = nullptr;
    ElfW(Half) count = 0;
};

int FindSegments(dl_phdr_info* info, std::size_t, void* context) {
    auto& segments = *static_cast<Segments*>(context);
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const char* mapName = segments.map->l_name ? segments.map->l_name : "";
    // The load base and the name must both match the link map.
    if (info->dlpi_addr != segments.map->l_addr || std::strcmp(name, mapName) != 0) return 0;
    segments.headers = info->dlpi_phdr;
    segments.count = info->dlpi_phnum;
    // A nonzero return stops dl_iterate_phdr.
    return 1;
}

// Places `entry` in the loaded segment that holds its bytes, if one does.
void PlaceInImage(const Segments& segments, ElfW(Addr) value, ExportedEntry& entry) {
    const ElfW(Addr) at = segments.map->l_addr + value;
    for (ElfW(Half) i = 0; i < segments.count; ++i) {
        const ElfW(Phdr)& h = segments.headers[i];
        if (h.p_type != PT_LOAD || !(h.p_flags & PF_R)) continue;
        const ElfW(Addr) start = segments.map->l_addr + h.p_vaddr;
        if (at < start || at - start >= h.p_memsz) continue;
        entry.address = reinterpret_cast<const void*>(at);
        // Room is the bytes from the symbol to the end of the segment's memory image.
        entry.room = static_cast<std::size_t>(h.p_memsz - (at - start));
        return;
    }
}

ExportedEntry::Kind KindOf(const ElfW(Sym) & s) {
    if (s.st_shndx == SHN_ABS) return ExportedEntry::Kind::Absolute;
    switch (ELF64_ST_TYPE(s.st_info)) {
        case STT_OBJECT: return ExportedEntry::Kind::Data;
        case STT_FUNC:
        case STT_GNU_IFUNC: return ExportedEntry::Kind::Function;
        default: return ExportedEntry::Kind::Other;
    }
}

}  // namespace

void VisitExportedEntries(void* library, ExportedEntryVisitor visit, void* context) {
    link_map* map = nullptr;
    // RTLD_DI_LINKMAP yields the link map, whose l_ld is the dynamic section.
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
    // Without either hash table the count is 0, and nothing is visited.
    if (!symbols || !strings) return;
    Segments segments{map};
    dl_iterate_phdr(&FindSegments, &segments);
    const std::size_t count = SymbolCount(hash, gnuHash);
    // Symbol 0 is the reserved null symbol in ELF, so the walk starts at 1.
    for (std::size_t i = 1; i < count; ++i) {
        const ElfW(Sym)& s = symbols[i];
        const unsigned bind = ELF64_ST_BIND(s.st_info);
        const bool visible = ELF64_ST_VISIBILITY(s.st_other) == STV_DEFAULT ||
                             ELF64_ST_VISIBILITY(s.st_other) == STV_PROTECTED;
        // Skips imports, nameless symbols, names past the string table, and hidden or internal
        // symbols.
        if (s.st_shndx == SHN_UNDEF || s.st_name == 0 || s.st_name >= stringBytes || !visible) continue;
        if (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE) continue;
        ExportedEntry entry{strings + s.st_name, KindOf(s), nullptr, static_cast<std::size_t>(s.st_size), 0};
        // A TLS value is an offset into the thread's block and an absolute value is no image
        // address, so both keep a null address, which NotADatum rejects.
        if (s.st_shndx != SHN_ABS && ELF64_ST_TYPE(s.st_info) != STT_TLS) PlaceInImage(segments, s.st_value, entry);
        if (!visit(entry, context)) return;
    }
}

#endif

void VisitExportedNames(void* library, ExportedNameVisitor visit, void* context) {
    if (!visit) return;
    // Carries the name visitor and its context through the one context pointer that the entry
    // visitor gets.
    struct Names {
        ExportedNameVisitor visit;
        void* context;
    } names{visit, context};
    VisitExportedEntries(
        library,
        [](const ExportedEntry& entry, void* names) {
            auto& n = *static_cast<Names*>(names);
            return n.visit(entry.name, n.context);
        },
        &names);
}

const char* NotADatum(const ExportedEntry& entry, std::size_t size) {
    switch (entry.kind) {
        case ExportedEntry::Kind::Function: return "a function";
        case ExportedEntry::Kind::Absolute: return "an absolute value";
        case ExportedEntry::Kind::Other: return "an entry that is neither datum nor function";
        case ExportedEntry::Kind::Data: break;
    }
    // For example, a datum of 8 bytes with room 4 is rejected.
    if (!entry.address || entry.room < size) return "a datum outside the library's image";
    // A size of 0 means the size is not known (PE entries always give 0), so the size is compared
    // only when the entry gives one.
    if (entry.size != 0 && entry.size < size) return "a datum of another size";
    return nullptr;
}

namespace {

// The entry of a name in one library's own export table, checked as a datum.
struct DatumSought {
    const char* name;
    std::size_t size;
    bool found = false;
    const void* address = nullptr;
    const char* what = nullptr;
};

bool CheckDatum(const ExportedEntry& entry, void* context) {
    auto& sought = *static_cast<DatumSought*>(context);
    // Returning true keeps the walk going; the first entry with the name ends it.
    if (std::strcmp(entry.name, sought.name) != 0) return true;
    sought.found = true;
    sought.what = NotADatum(entry, sought.size);
    sought.address = sought.what ? nullptr : entry.address;
    return false;
}

}  // namespace

const void* FindDatum(void* library, const char* name, std::size_t size, const char*& what) {
    what = nullptr;
    // The name is resolved first; when it is not found, what stays null.
    const void* address = FindSymbol(library, name);
    if (!address) return nullptr;
    // The library's own entry; else that of the library the name was found
    // in, which holds what it stands for.
    DatumSought sought{name, size};
    VisitExportedEntries(library, &CheckDatum, &sought);
    if (!sought.found) {
        // The name may resolve into another library; the entry is then checked in the library that
        // contains the address.
        if (void* holder = LibraryContaining(address)) VisitExportedEntries(holder, &CheckDatum, &sought);
        if (!sought.found) sought.what = "a name outside the export table of any loaded library";
    }
    what = sought.what;
    return sought.address;
}

std::vector<std::string> ExportedNames(void* library) {
    std::vector<std::string> names;
    VisitExportedNames(
        library,
        [](const char* name, void* context) {
            // Copies each name into the vector passed as context.
            static_cast<std::vector<std::string>*>(context)->emplace_back(name);
            return true;
        },
        &names);
    return names;
}

}  // namespace qzhost
