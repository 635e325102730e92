/*
 * Keeps a text of up to 15 characters in the object's own 16 bytes, and a longer one as a new[]
 * copy whose pointer fills the first bytes while byte 15 is set to 1. Copies are built from
 * c_str(), so each long text owns its block. Moves and assignments exchange raw bytes through
 * Swap, so whichever object ends up holding a long text deletes it.
 */
#include "host/qz_compact_text.h"

static_assert(sizeof(char*) <= 15, "a long text's pointer fits before the mark");

char* QZ_CompactText::Copy(const char* text) {
    if (!text || !*text) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

QZ_CompactText::QZ_CompactText(const char* text) : QZ_CompactText() {
    const std::size_t length = text ? std::strlen(text) : 0;
    // "(12345)" has length 7 and fits. Bytes 7 to 15 keep the zeroes the delegated constructor
    // wrote, so the text ends and stays short. Sixteen characters go to a block.
    if (length <= kLast) {
        if (length) std::memcpy(m_bytes, text, length);
        return;
    }
    char* copy = Copy(text);
    std::memcpy(m_bytes, &copy, sizeof copy);
    m_bytes[kLast] = 1;
}

QZ_CompactText::QZ_CompactText(const QZ_CompactText& other) : QZ_CompactText(other.c_str()) {}

QZ_CompactText::QZ_CompactText(QZ_CompactText&& other) noexcept : QZ_CompactText() { Swap(other); }

QZ_CompactText& QZ_CompactText::operator=(const QZ_CompactText& other) {
    if (this != &other) {
        // The copy is made before the swap, so a refused allocation throws while this text is
        // still whole.
        QZ_CompactText copy(other);
        Swap(copy);
    }
    return *this;
}

QZ_CompactText& QZ_CompactText::operator=(QZ_CompactText&& other) noexcept {
    Swap(other);
    return *this;
}

QZ_CompactText::~QZ_CompactText() {
    if (IsLong()) delete[] LongText();
}

void QZ_CompactText::Swap(QZ_CompactText& other) noexcept {
    char bytes[sizeof m_bytes];
    std::memcpy(bytes, m_bytes, sizeof bytes);
    std::memcpy(m_bytes, other.m_bytes, sizeof bytes);
    std::memcpy(other.m_bytes, bytes, sizeof bytes);
}
