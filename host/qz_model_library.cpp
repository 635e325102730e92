#include "host/qz_model_library.h"

#include <cstring>
#include <vector>

#include "host/qz_interface_version.h"
#include "host/qz_platform.h"

extern "C" const std::int32_t _HostRuntimeInterface = QZ_HOST_INTERFACE;

namespace qzhost {

namespace {

// What a library or a runtime that says nothing is: all of them were built
// for the interface in force before it was numbered.
constexpr int kUnnumberedInterface = 1;

constexpr char kTypeInterfacePrefix[] = "_HostInterface";

// Gives a handle back unless it is let go.
class HeldLibrary {
public:
    explicit HeldLibrary(void* handle) : m_handle(handle) {}
    ~HeldLibrary() { CloseLibrary(m_handle); }
    HeldLibrary(const HeldLibrary&) = delete;
    HeldLibrary& operator=(const HeldLibrary&) = delete;
    void* Release() {
        void* handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void* Get() const { return m_handle; }

private:
    void* m_handle;
};

std::string RebuildAdvice() {
    return "; rebuild the library against the installed qzmodels package (find_package(qzmodels " +
           std::to_string(QZ_HOST_INTERFACE) + ".0))";
}

// What an exported entry of a marker's name is instead of a marker, or null
// when it is one: a datum of at least 4 bytes in the library's own image,
// whose first 4 bytes, the number, are read into `value`. A larger one holds
// what a sanitizer placed after the number: Clang's address sanitizer counts
// an instrumented global's red zone into its size (a 4-byte marker shows as
// 32 bytes), as in a library built with it against headers that did not
// keep the marker out of it (QZ_INTERFACE_RECORD).
const char* ReadMarker(const ExportedEntry& entry, std::int32_t& value) {
    const char* odd = NotADatum(entry, sizeof value);
    if (!odd) std::memcpy(&value, entry.address, sizeof value);
    return odd;
}

// What the types of a library say, gathered from its export table.
struct Declared {
    bool said = false;
    int other = 0;                 // the first interface that is not this runtime's
    const char* otherBy = nullptr;  // the name that said it, in the export table
    const char* oddBy = nullptr;    // the first name of a marker's that is no marker
    const char* oddAs = nullptr;    // what that name is instead
};

bool NoteDeclared(const ExportedEntry& entry, void* context) {
    auto& declared = *static_cast<Declared*>(context);
    constexpr std::size_t prefix = sizeof kTypeInterfacePrefix - 1;
    if (std::strncmp(entry.name, kTypeInterfacePrefix, prefix) != 0 || entry.name[prefix] == '\0') return true;
    std::int32_t value = 0;
    if (const char* odd = ReadMarker(entry, value)) {
        declared.oddBy = entry.name;
        declared.oddAs = odd;
        return false;
    }
    declared.said = true;
    if (value == QZ_HOST_INTERFACE) return true;
    declared.other = value;
    declared.otherBy = entry.name;
    return false;
}

// Why the types of `library` cannot be taken, from its own export table
// (what its dependencies export is theirs), or "" when they can: a type
// that says another interface than this runtime's, a library that says none
// (it is unnumbered, interface 1), or a name of a marker that is no marker,
// of which no number can be read. Allocates nothing while the library is of
// this interface.
std::string Refusal(void* library, const std::string& path) {
    Declared declared;
    VisitExportedEntries(library, &NoteDeclared, &declared);
    if (declared.oddBy)
        return path + ": its exported " + declared.oddBy + " is " + declared.oddAs +
               ", not the 4-byte host interface number of a type, so the interface it was built for is unknown" +
               RebuildAdvice();
    const int interface = declared.otherBy ? declared.other : declared.said ? QZ_HOST_INTERFACE : kUnnumberedInterface;
    if (interface == QZ_HOST_INTERFACE) return std::string();
    return path + ": built for host interface " + std::to_string(interface) +
           (declared.otherBy ? " (its type " + std::string(declared.otherBy + (sizeof kTypeInterfacePrefix - 1)) + ")"
                             : std::string(" (it says none: built before the interfaces were numbered)")) +
           ", but this host runtime is interface " + std::to_string(QZ_HOST_INTERFACE) + RebuildAdvice();
}

// The interface of another host runtime loaded in the process, as its
// text: its own number, 1 when it says none, or what its entry of the name
// is instead of a number.
std::string RuntimeInterface(const std::string& path) {
    std::string ignored;
    HeldLibrary runtime(OpenLibrary(path, ignored));
    std::string said = std::to_string(kUnnumberedInterface);
    VisitExportedEntries(
        runtime.Get(),
        [](const ExportedEntry& entry, void* context) {
            if (std::strcmp(entry.name, "_HostRuntimeInterface") != 0) return true;
            std::int32_t value = 0;
            const char* odd = ReadMarker(entry, value);
            *static_cast<std::string*>(context) =
                odd ? std::string("unknown: its _HostRuntimeInterface is ") + odd : std::to_string(value);
            return false;
        },
        &said);
    return said;
}

}  // namespace

int HostInterface() noexcept { return QZ_HOST_INTERFACE; }

void* OpenModelLibrary(const std::string& path, std::string& error) {
    HeldLibrary library(OpenLibrary(path, error));
    if (!library.Get()) return nullptr;
    const std::string here = std::to_string(QZ_HOST_INTERFACE);
    error = Refusal(library.Get(), path);
    if (!error.empty()) return nullptr;
    // Once a second runtime is in the process, whatever brought it, no model
    // library can tell which of the two its references bind to.
    const std::vector<std::string> others =
        OtherLoadedLibraries(DynamicLibraryFileName("qzhost"), &_HostRuntimeInterface);
    if (!others.empty()) {
        error = path + ": with it a second host runtime is loaded, " + others.front() + " (host interface " +
                RuntimeInterface(others.front()) + "), beside this one (host interface " + here +
                ")" + RebuildAdvice();
        return nullptr;
    }
    return library.Release();
}

}  // namespace qzhost
