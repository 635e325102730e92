#include "host/qz_model_library.h"

#include <cstring>
#include <string_view>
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

// The interface that the types of `library` say they were built for, from
// its own export table (what its dependencies export is theirs): the first
// that differs from this runtime's, or this runtime's when all agree; a
// library that says nothing is unnumbered. `type` is the type that said it.
int DeclaredInterface(void* library, std::string& type) {
    bool said = false;
    for (const std::string& name : ExportedNames(library)) {
        const std::string_view text(name);
        if (text.size() <= sizeof kTypeInterfacePrefix - 1 || text.rfind(kTypeInterfacePrefix, 0) != 0) continue;
        const auto* value = static_cast<const std::int32_t*>(FindSymbol(library, name.c_str()));
        if (!value) continue;
        said = true;
        if (*value != QZ_HOST_INTERFACE) {
            type = name.substr(sizeof kTypeInterfacePrefix - 1);
            return *value;
        }
    }
    return said ? QZ_HOST_INTERFACE : kUnnumberedInterface;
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
