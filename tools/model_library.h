// The model library as the host program sees it: a dynamic library opened by
// file name, whose creatable types are found by their exported names.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qztool {

// The creatable types, in the order the library lists them. Every count of
// types, in the program and in its tests, follows from this list.
inline constexpr auto kCreatableTypes = std::to_array<const char*>(
    {"GENERICMODEL", "SECTIONDATAMODEL", "GENERICSTRUCTURE", "GENERICSTREAM", "GENERICCONTROLSIGNAL", "CONTROLSIGNAL",
     "GENERICCONNECTION", "CONNECTION", "DOMAIN", "LENGTHDOMAIN", "ANGLEDOMAIN", "DISTRIBUTION1D", "DISTRIBUTION2D",
     "DISTRIBUTION3D"});

// The four exported entries of one creatable type, as found in the library.
struct ExportedType {
    std::string name;                          // "GENERICMODEL"
    void* factory = nullptr;                   // <TYPE>Factory
    void* propertyInfo = nullptr;              // <TYPE>PropertyInfo
    const std::int32_t* compatibility = nullptr;  // _Compatibility<TYPE>: four 32-bit integers
    const unsigned char* jacData = nullptr;    // _JacData<TYPE>: 224 bytes
    std::vector<std::string> missing;          // the exported names that were not found, or not usable

    bool Complete() const { return missing.empty(); }
    bool Absent() const { return missing.size() == 4; }
};

class ModelLibrary {
public:
    ModelLibrary() = default;
    ~ModelLibrary();
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    // The library's file name: libqzmodels.so (on Windows libqzmodels.dll).
    static std::string FileName();
    // That file in the folder of the running program; empty when that
    // folder cannot be found.
    static std::string DefaultPath();

    // Opens the library at `path` with the system's loader (dlopen with
    // RTLD_NOW | RTLD_LOCAL, LoadLibrary). A name without a folder is taken
    // relative to the working folder, never searched for. A file that is not
    // a regular file, or is cut short, is refused before the loader sees it;
    // one built for another host interface once loaded, before any of its
    // types is made (qzhost::OpenModelLibrary). On failure returns false and
    // puts the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_handle != nullptr; }

    // The address of an exported name, or null when the library lacks it.
    void* Symbol(const char* name) const;
    std::string Path() const { return m_path; }

    // Probes the four exported names of each creatable type. Types of which
    // the library exports nothing are left out. The built-in ones come first, then
    // the types of a model library of its own: every other TYPE for which
    // the library exports <TYPE>Factory and <TYPE>PropertyInfo.
    std::vector<ExportedType> Types() const;
    // The probe of one type name (all four entries missing when it is absent).
    ExportedType Probe(const std::string& type) const;

private:
    void* m_handle = nullptr;
    std::string m_path;
};

}  // namespace qztool
