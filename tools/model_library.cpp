#include "tools/model_library.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "host/qz_library_file.h"
#include "host/qz_model_library.h"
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
    if (!qzhost::CheckLibraryFile(file, error)) return false;
    m_handle = qzhost::OpenModelLibrary(file, error);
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
    t.jacData = static_cast<const unsigned char*>(found[3]);
    // The compatibility record is read: only where it is four 32-bit integers
    // of a library, never through whatever else bears its name.
    if (found[2]) {
        const char* what = nullptr;
        t.compatibility = static_cast<const std::int32_t*>(
            qzhost::FindDatum(m_handle, names[2].c_str(), 4 * sizeof(std::int32_t), what));
        if (!t.compatibility)
            t.missing.push_back(names[2] + " (" + (what ? what : "gone") + ", not four 32-bit integers)");
    }
    return t;
}

std::vector<ExportedType> ModelLibrary::Types() const {
    // The library's own export table. The system's lookup also finds what
    // the libraries it depends on export (on Linux): a library of its own
    // built on this one does not offer the built-in types.
    const std::vector<std::string> exported = qzhost::ExportedNames(m_handle);
    const std::set<std::string> names(exported.begin(), exported.end());
    const auto exports = [&](const std::string& type) {
        return names.empty() || names.count(type + "Factory") || names.count(type + "PropertyInfo") ||
               names.count("_Compatibility" + type) || names.count("_JacData" + type);
    };
    std::vector<ExportedType> types;
    for (const char* name : kCreatableTypes) {
        ExportedType t = Probe(name);
        if (!t.Absent() && exports(name)) types.push_back(std::move(t));
    }
    // A model library of its own: every other type whose factory and
    // property information it exports, in name order.
    static constexpr std::string_view kFactory = "Factory";
    for (const std::string& name : names) {
        if (name.size() <= kFactory.size() || name.compare(name.size() - kFactory.size(), kFactory.size(), kFactory) != 0)
            continue;
        const std::string type = name.substr(0, name.size() - kFactory.size());
        if (std::find(kCreatableTypes.begin(), kCreatableTypes.end(), type) != kCreatableTypes.end()) continue;
        if (names.count(type + "PropertyInfo") == 0) continue;
        types.push_back(Probe(type));
    }
    return types;
}

}  // namespace qztool
