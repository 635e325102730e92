#include "tools/model_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace qztool {

namespace {

const char kLibraryFile[] = "libqzmodels.so";

std::string FolderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

void Anchor() {}

}  // namespace

ModelLibrary::~ModelLibrary() {
    if (m_handle) dlclose(m_handle);
}

std::string ModelLibrary::DefaultPath() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) {
        buffer[n] = '\0';
        const std::string folder = FolderOf(buffer);
        if (!folder.empty()) return folder + kLibraryFile;
    }
    // Without /proc: the loader knows which file this program came from.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Anchor), &info) != 0 && info.dli_fname) {
        char resolved[PATH_MAX];
        const std::string file = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
        const std::string folder = FolderOf(file);
        if (!folder.empty()) return folder + kLibraryFile;
    }
    return {};
}

bool ModelLibrary::Open(const std::string& path, std::string& error) {
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
        m_path.clear();
    }
    if (path.empty()) {
        error = "no library file given";
        return false;
    }
    // A bare name would make the loader search its folders; the library is
    // loaded from the file named, as the simulator does.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    dlerror();
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* message = dlerror();
        error = message ? message : "the loader gave no reason";
        return false;
    }
    m_path = file;
    return true;
}

void* ModelLibrary::Symbol(const char* name) const {
    if (!m_handle || !name) return nullptr;
    dlerror();
    return dlsym(m_handle, name);
}

ExportedType ModelLibrary::Probe(const std::string& type) const {
    ExportedType t;
    t.name = type;
    const std::string names[4] = {type + "Factory", type + "PropertyInfo", "_Compatibility" + type,
                                  "_JacData" + type};
    void* found[4];
    for (int i = 0; i < 4; ++i) {
        found[i] = Symbol(names[i].c_str());
        if (!found[i]) t.missing.push_back(names[i]);
    }
    t.factory = found[0];
    t.propertyInfo = found[1];
    t.compatibility = static_cast<const std::int32_t*>(found[2]);
    t.jacData = static_cast<const unsigned char*>(found[3]);
    return t;
}

std::vector<ExportedType> ModelLibrary::Types() const {
    std::vector<ExportedType> types;
    for (const char* name : kCreatableTypes) {
        ExportedType t = Probe(name);
        if (!t.Absent()) types.push_back(std::move(t));
    }
    return types;
}

}  // namespace qztool
