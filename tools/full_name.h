// The full name of a property ("D.SECTION(1).ELEMENTLENGTH", "D.VALUE(12)")
// built into a buffer the caller reuses: the names of its parents, then its
// own, joined as the host joins them (an array element's "(k)" directly, any
// other name after a dot). A dump of millions of terms allocates nothing per
// name.
#pragma once
#include <string>

#include "host/qz_object.h"

namespace qztool {

inline void AppendFullName(std::string& out, const QZ_Containable& c) {
    const std::size_t start = out.size();
    if (const QZ_Containable* parent = c.Parent()) AppendFullName(out, *parent);
    const char* name = c.Name();
    if (out.size() > start && name[0] != '\0' && name[0] != '(') out += '.';
    out += name;
}

}  // namespace qztool
