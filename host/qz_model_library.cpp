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

// What the types of a library say, gathered from its export table.
struct Declared {
    void* library;
    bool said = false;
    int other = 0;                 // the first interface that is not this runtime's
    const char* otherBy = nullptr;  // the name that said it, in the export table
};

bool NoteDeclared(const char* name, void* context) {
    auto& declared = *static_cast<Declared*>(context);
    constexpr std::size_t prefix = sizeof kTypeInterfacePrefix - 1;
    if (std::strncmp(name, kTypeInterfacePrefix, prefix) != 0 || name[prefix] == '\0') return true;
    const auto* value = static_cast<const std::int32_t*>(FindSymbol(declared.library, name));
    if (!value) return true;
    declared.said = true;
    if (*value == QZ_HOST_INTERFACE) return true;
    declared.other = *value;
    declared.otherBy = name;
    return false;
}

// The interface that the types of `library` say they were built for, from
// its own export table (what its dependencies export is theirs): the first
// that differs from this runtime's, or this runtime's when all agree; a
// library that says nothing is unnumbered. `type` is the type that said it.
// Allocates nothing while the library is of this interface.
int DeclaredInterface(void* library, std::string& type) {
    Declared declared{library};
    VisitExportedNames(library, &NoteDeclared, &declared);
    if (declared.otherBy) {
        type = declared.otherBy + (sizeof kTypeInterfacePrefix - 1);
        return declared.other;
    }
    return declared.said ? QZ_HOST_INTERFACE : kUnnumberedInterface;
}

// The interface of another host runtime loaded in the process.
int RuntimeInterface(const std::string& path) {
    std::string ignored;
    HeldLibrary runtime(OpenLibrary(path, ignored));
    const auto* value =
        runtime.Get() ? static_cast<const std::int32_t*>(FindSymbol(runtime.Get(), "_HostRuntimeInterface")) : nullptr;
    return value ? *value : kUnnumberedInterface;
}

}  // namespace

int HostInterface() noexcept { return QZ_HOST_INTERFACE; }

void* OpenModelLibrary(const std::string& path, std::string& error) {
    HeldLibrary library(OpenLibrary(path, error));
    if (!library.Get()) return nullptr;
    const std::string here = std::to_string(QZ_HOST_INTERFACE);
    std::string type;
    const int declared = DeclaredInterface(library.Get(), type);
    if (declared != QZ_HOST_INTERFACE) {
        error = path + ": built for host interface " + std::to_string(declared) +
                (type.empty() ? std::string(" (it says none: built before the interfaces were numbered)")
                              : " (its type " + type + ")") +
                ", but this host runtime is interface " + here + RebuildAdvice();
        return nullptr;
    }
    // Once a second runtime is in the process, whatever brought it, no model
    // library can tell which of the two its references bind to.
    const std::vector<std::string> others =
        OtherLoadedLibraries(DynamicLibraryFileName("qzhost"), &_HostRuntimeInterface);
    if (!others.empty()) {
        error = path + ": with it a second host runtime is loaded, " + others.front() + " (host interface " +
                std::to_string(RuntimeInterface(others.front())) + "), beside this one (host interface " + here +
                ")" + RebuildAdvice();
        return nullptr;
    }
    return library.Release();
}

}  // namespace qzhost
