// The library's creatable types, looked up by their exported names as the
// simulator finds them.
#pragma once
#include <cstdint>
#include <string>

#include "generic/generic_model.h"
#include "host/qz_platform.h"
#include "tools/model_library.h"

namespace qztest {

// The host program's list, the one list of the types.
using qztool::kCreatableTypes;

struct Exports {
    std::string type;
    QZ_ModelType* (*factory)() = nullptr;
    void* (*propertyInfo)() = nullptr;
    const std::int32_t* compatibility = nullptr;
    const unsigned char* jacData = nullptr;
};

inline void* Symbol(const std::string& name) {
    static void* const library = qzhost::LibraryContaining(reinterpret_cast<const void*>(&GENERICMODELFactory));
    return qzhost::FindSymbol(library, name.c_str());
}

inline Exports Lookup(const std::string& type) {
    Exports e;
    e.type = type;
    e.factory = reinterpret_cast<QZ_ModelType* (*)()>(Symbol(type + "Factory"));
    e.propertyInfo = reinterpret_cast<void* (*)()>(Symbol(type + "PropertyInfo"));
    e.compatibility = static_cast<const std::int32_t*>(Symbol("_Compatibility" + type));
    e.jacData = static_cast<const unsigned char*>(Symbol("_JacData" + type));
    return e;
}

}  // namespace qztest
