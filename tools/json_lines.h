// A buffered writer of the host program's JSON-lines dumps: the text goes
// into one buffer that is reused for the whole file and handed to the stream
// in blocks, so that the dump of a system of millions of equations allocates
// nothing per line, value or name, and a line of millions of values (the node
// locations) is never held whole.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/qz_object.h"
#include "tools/json_text.h"

namespace qztool {

class JsonLines {
public:
    explicit JsonLines(std::FILE* out) : m_out(out) { m_buffer.reserve(kBlock + kBlock / 4); }
    JsonLines(const JsonLines&) = delete;
    JsonLines& operator=(const JsonLines&) = delete;

    JsonLines& Raw(std::string_view text) {
        m_buffer += text;
        return Grew();
    }
    JsonLines& Int(long long x) {
        AppendInt(m_buffer, x);
        return Grew();
    }
    // Refuses a number that is not finite (std::domain_error), as JsonNumber.
    JsonLines& Number(double x) {
        AppendJsonNumber(m_buffer, x);
        return Grew();
    }
    JsonLines& String(std::string_view text) {
        AppendJsonString(m_buffer, text);
        return Grew();
    }
    // The full name of a property as a JSON string; "?" for none.
    JsonLines& Name(const QZ_Containable* c) {
        if (!c) return String("?");
        m_name.clear();
        c->AppendFullName(m_name);
        return String(m_name);
    }
    JsonLines& EndLine() { return Raw("\n"); }
    // Writes what is buffered and flushes the stream; false when the stream
    // reports an error.
    bool Flush() {
        Write();
        return std::fflush(m_out) == 0 && std::ferror(m_out) == 0;
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    // The buffer goes to the stream once it holds a block.
    JsonLines& Grew() {
        if (m_buffer.size() >= kBlock) Write();
        return *this;
    }
    void Write() {
        if (!m_buffer.empty()) std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out);
        m_buffer.clear();
    }
    std::FILE* m_out;
    std::string m_buffer, m_name;
};

// A JSON array of numbers: "[0,0.5,1]".
inline void WriteNumbers(JsonLines& w, const std::vector<double>& numbers) {
    w.Raw("[");
    for (std::size_t i = 0; i < numbers.size(); ++i) (i ? w.Raw(",") : w).Number(numbers[i]);
    w.Raw("]");
}

}  // namespace qztool
