// A text that keeps up to 15 characters in place and a longer one in a block
// of its own: the names of properties, which array elements carry by the
// million ("(12345)", "(12,34)") and which are almost always that short.
#pragma once
#include "host/qz_host_api.h"
#include <cstddef>
#include <cstring>

class QZ_HOST_API QZ_CompactText {
public:
    QZ_CompactText() noexcept { std::memset(m_bytes, 0, sizeof m_bytes); }
    explicit QZ_CompactText(const char* text);  // null: the empty text
    QZ_CompactText(const QZ_CompactText& other);
    QZ_CompactText(QZ_CompactText&& other) noexcept;
    // Both keep this text as it was when the copy cannot be made.
    QZ_CompactText& operator=(const QZ_CompactText& other);
    QZ_CompactText& operator=(QZ_CompactText&& other) noexcept;
    ~QZ_CompactText();

    const char* c_str() const noexcept { return IsLong() ? LongText() : m_bytes; }
    bool empty() const noexcept { return *c_str() == '\0'; }

    // A copy of a text in a block of new[] (the caller deletes it with
    // delete[]); null for a null or empty text.
    static char* Copy(const char* text);

private:
    static constexpr std::size_t kLast = 15;  // marks a long text when not zero
    bool IsLong() const noexcept { return m_bytes[kLast] != '\0'; }
    char* LongText() const noexcept {
        char* text;
        std::memcpy(&text, m_bytes, sizeof text);
        return text;
    }
    void Swap(QZ_CompactText& other) noexcept;

    char m_bytes[kLast + 1];
};
