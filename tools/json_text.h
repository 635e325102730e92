// JSON text of the host program's dumps: strings escaped, numbers in the
// shortest form that reads back as the same double. JSON has no infinity and
// no NaN; the dumps check their numbers before they write, and a non-finite
// number that slips through is an error, never written as null.
//
// The Append forms add to a buffer that the caller reuses, so that a dump of
// millions of lines allocates nothing per value.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qztool {

inline void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        // A run of characters that stand as they are, then one to escape.
        const char* const run = p;
        while (p != end && static_cast<unsigned char>(*p) >= 0x20 && *p != '"' && *p != '\\') ++p;
        out.append(run, static_cast<std::size_t>(p - run));
        if (p == end) break;
        const unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", c);
                out += hex;
            }
        }
    }
    out += '"';
}

// The shortest text of a double ("0.125", "1e-05", "inf"), as FormatReal gives it.
inline void AppendReal(std::string& out, double x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    if (ec == std::errc()) out.append(buf, end);
    else out += '?';
}

inline void AppendJsonNumber(std::string& out, double x) {
    if (!std::isfinite(x)) {
        std::string what = "JSON has no number for ";
        AppendReal(what, x);
        throw std::domain_error(what);
    }
    AppendReal(out, x);
}

inline void AppendInt(std::string& out, long long x) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    out.append(buf, ec == std::errc() ? end : buf);
}

inline std::string JsonString(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

inline std::string JsonNumber(double x) {
    std::string out;
    AppendJsonNumber(out, x);
    return out;
}

}  // namespace qztool
