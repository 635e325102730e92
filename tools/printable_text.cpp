/*
 * Makes text printable on one line: each well-formed UTF-8 sequence is copied as it stands, while
 * tab, newline and carriage return become "\t", "\n" and "\r", and other control bytes, C1
 * controls and bytes of no well-formed sequence become "\xNN". Printable walks the text one byte
 * or one sequence at a time, asking SequenceLength about each byte from 0x80 up.
 */
#include "tools/printable_text.h"

#include <cstdio>

namespace qztool {
namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two bytes or more at
// text[at], or 0 when there is none there (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    // Narrower second-byte ranges refuse overlong forms (E0, F0), surrogates (ED) and code points
    // past U+10FFFF (F4): ED A0 80 fails, as A0 > 9F.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    // The length is checked against the text before byte(1) is read, so a sequence cut short at
    // the end yields 0.
    if (at + length > text.size() || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!Continuation(byte(k))) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
}

}  // namespace

std::string Printable(std::string_view text, bool escapeBackslash) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = SequenceLength(text, at);
            // U+0080..U+009F, written C2 80..C2 9F, are controls too.
            const bool control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
            if (length == 0 || control) {
                for (std::size_t k = 0; k < (control ? 2u : 1u); ++k)
                    AppendHex(out, static_cast<unsigned char>(text[at + k]));
                at += control ? 2 : 1;
            } else {
                out.append(text.substr(at, length));
                at += length;
            }
            continue;
        }
        ++at;
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += escapeBackslash ? "\\\\" : "\\"; break;
            default:
                // ESC (0x1B) becomes "\x1b" and DEL "\x7f".
                if (c < 0x20 || c == 0x7F) AppendHex(out, c);
                else out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace qztool
