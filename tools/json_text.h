// JSON text of the host program's dumps: strings escaped, numbers in the
// shortest form that reads back as the same double. JSON has no infinity and
// no NaN; the dumps check their numbers before they write, and a non-finite
// number that slips through is an error, never written as null.
#pragma once
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/domain_view.h"

namespace qztool {

inline std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

inline std::string JsonNumber(double x) {
    if (!std::isfinite(x)) throw std::domain_error("JSON has no number for " + FormatReal(x));
    return FormatReal(x);
}

}  // namespace qztool
