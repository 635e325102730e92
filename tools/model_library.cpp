#include "tools/model_library.h"

#include "host/qz_platform.h"

namespace qztool {

namespace {

void Anchor() {}

}  // namespace

ModelLibrary::~ModelLibrary() {
    qzhost::CloseLibrary(m_handle);
}

std::string ModelLibrary::FileName() { return qzhost::DynamicLibraryFileName("qzmodels"); }

std::string ModelLibrary::DefaultPath() {
    std::string folder = qzhost::FolderOf(qzhost::ExecutablePath());
    // Without it: the loader knows which file this program came from.
    if (folder.empty()) folder = qzhost::ModuleFolder(reinterpret_cast<const void*>(&Anchor));
    return folder.empty() ? std::string() : folder + FileName();
}

bool ModelLibrary::Open(const std::string& path, std::string& error) {
    if (m_handle) {
        qzhost::CloseLibrary(m_handle);
        m_handle = nullptr;
        m_path.clear();
    }
    if (path.empty()) {
        error = "no library file given";
        return false;
    }
    // A bare name would make the loader search its folders; the library is
    // loaded from the file named, as the simulator does.
    const std::string file = qzhost::HasFolder(path) ? path : "./" + path;
    m_handle = qzhost::OpenLibrary(file, error);
    if (!m_handle) return false;
    m_path = file;
    return true;
}

void* ModelLibrary::Symbol(const char* name) const {
    if (!m_handle || !name) return nullptr;
    return qzhost::FindSymbol(m_handle, name);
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
