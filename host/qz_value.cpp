/*
 * Implements the host's set values and the tagged values that carry numbers, texts and sets. An
 * SUValue keeps either a sorted integer vector or a string vector sorted with case folded, and
 * m_type chooses which one is in use. A member is added by asking SetContains for its position and
 * then calling SetAddAtOffset there, which keeps the order and skips duplicates. Intersection and
 * range trimming erase in place and then shrink through FitRoom, which swallows a refused
 * allocation. QZ_Value owns its text or its copied set through a union chosen by kind, and it
 * copies before it releases, so a failed copy leaves the target as it was.
 */
#include "host/qz_value.h"

#include "host/qz_compact_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <strings.h>
#include <utility>

namespace {
// Templated so that both the counted-allocator strings and std::string can be compared; strcasecmp
// ignores ASCII case only.
template <class Text>
int FoldCompare(const Text& a, const char* b) {
    return strcasecmp(a.c_str(), b);
}
}  // namespace

SUValue::SUValue() = default;
SUValue::SUValue(int setType) : m_type(setType) {}
SUValue::SUValue(const SUValue&) = default;
SUValue::SUValue(SUValue&&) noexcept = default;
SUValue& SUValue::operator=(const SUValue&) = default;
SUValue& SUValue::operator=(SUValue&&) noexcept = default;
SUValue::~SUValue() = default;

// Both vectors are cleared, so no members of the old kind remain.
void SUValue::ResetType(int setType) {
    m_type = setType;
    m_ints.clear();
    m_strs.clear();
}

// The type alone picks the vector, so a string set's size never counts m_ints.
int SUValue::Size() const {
    return static_cast<int>(m_type == QZ_SET_STRING ? m_strs.size() : m_ints.size());
}

// SetContains yields the insertion point, which keeps the order. For example, {1, 3} += 2 gets pos
// 1 and becomes {1, 2, 3}.
SUValue& SUValue::operator+=(int member) {
    int pos = 0;
    if (!SetContains(member, pos)) SetAddAtOffset(member, pos);
    return *this;
}

SUValue& SUValue::operator+=(const char* member) {
    int pos = 0;
    if (!SetContains(member, pos)) SetAddAtOffset(member, pos);
    return *this;
}

SUValue& SUValue::operator+=(const SUValue& other) {
    if (other.m_type == QZ_SET_STRING) {
        // Each name goes through the case-folding search, so a name that differs from a present
        // member only in case is not added and the present spelling stays.
        for (const auto& s : other.m_strs) *this += s.c_str();
    } else if (m_ints.empty() || other.m_ints.empty() || m_ints.back() < other.m_ints.front()) {
        // Members above every present one (a union built in ascending
        // pieces): appended in place, so building it costs its size.
        m_ints.insert(m_ints.end(), other.m_ints.begin(), other.m_ints.end());
    } else {
        // set_union of two sorted ranges gives a sorted union without duplicates: {1, 5} and {3,
        // 5} give {1, 3, 5}. It is built apart and swapped in, so if reserve is refused this set
        // stays as it was.
        QZ_IntMembers merged;
        merged.reserve(m_ints.size() + other.m_ints.size());
        std::set_union(m_ints.begin(), m_ints.end(), other.m_ints.begin(), other.m_ints.end(),
                       std::back_inserter(merged));
        m_ints.swap(merged);
    }
    return *this;
}

namespace {
// Gives back the room of a container beyond its members where a copy of
// their size can be made; keeps it otherwise.
template <class Members>
void FitRoom(Members& members) noexcept {
    // A full container has no room to give back.
    if (members.capacity() == members.size()) return;
    try {
        // An exact-sized copy built from the moved members replaces the original; when that
        // allocation is refused, the catch keeps the container with its extra room.
        Members fitted(std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
        members.swap(fitted);
    } catch (const std::bad_alloc&) {
    }
}
}  // namespace

// remove_if keeps the order of the survivors, so the set stays sorted. Membership in other is
// tested with its >= operator, which folds case for string sets. Apart from FitRoom, nothing here
// allocates.
void SUValue::KeepMembersOf(const SUValue& other) {
    if (m_type == QZ_SET_STRING) {
        m_strs.erase(std::remove_if(m_strs.begin(), m_strs.end(),
                                    [&](const TextMember& s) { return !(other >= s.c_str()); }),
                     m_strs.end());
        FitRoom(m_strs);
    } else {
        m_ints.erase(std::remove_if(m_ints.begin(), m_ints.end(), [&](int v) { return !(other >= v); }), m_ints.end());
        FitRoom(m_ints);
    }
}

namespace {
template <class Members>
void KeepRange(Members& members, int first, int count) {
    // first and count must lie within the members, since they are not checked. The tail is erased
    // before the head so that begin stays valid. Example: {10, 20, 30, 40, 50} with first 1 and
    // count 2 drops indexes 3 onward to leave {10, 20, 30}, then drops index 0 to leave {20, 30}.
    const auto begin = members.begin() + first;
    members.erase(begin + count, members.end());
    members.erase(members.begin(), begin);
    FitRoom(members);
}
}  // namespace

void SUValue::KeepPositions(int first, int count) {
    if (m_type == QZ_SET_STRING) KeepRange(m_strs, first, count);
    else KeepRange(m_ints, first, count);
}

SUValue& SUValue::operator*=(const SUValue& other) {
    KeepMembersOf(other);
    return *this;
}

// Binary search works because m_ints is ascending; the result is 1 or 0 rather than bool.
int SUValue::operator>=(int member) const {
    return std::binary_search(m_ints.begin(), m_ints.end(), member) ? 1 : 0;
}

int SUValue::operator>=(const char* member) const {
    // A null name is never a member.
    if (!member) return 0;
    int pos = 0;
    return SetContains(member, pos) ? 1 : 0;
}

// Sets of different types never compare equal. Because both sides are sorted by the same folded
// order, comparing member by member is enough, and {"A"} equals {"a"}.
bool SUValue::operator==(const SUValue& other) const {
    if (m_type != other.m_type) return false;
    if (m_type != QZ_SET_STRING) return m_ints == other.m_ints;
    if (m_strs.size() != other.m_strs.size()) return false;
    for (std::size_t i = 0; i < m_strs.size(); ++i)
        if (FoldCompare(m_strs[i], other.m_strs[i].c_str()) != 0) return false;
    return true;
}

bool SUValue::SetContains(int key, int& pos) const {
    // Index sets are mostly runs of consecutive integers, and arrays grow at
    // the end: answer both without a search.
    if (!m_ints.empty()) {
        // The difference is taken in long long so that a key far from front, such as INT_MAX
        // against INT_MIN, cannot overflow int. With {5, 6, 7, 9} and key 7, offset 2 holds 7, a
        // hit.
        const long long offset = static_cast<long long>(key) - m_ints.front();
        if (offset >= 0 && offset < static_cast<long long>(m_ints.size()) &&
            m_ints[static_cast<std::size_t>(offset)] == key) {
            pos = static_cast<int>(offset);
            return true;
        }
        // A key above the last member belongs at the end: with {5, 6, 7, 9}, key 12 gives pos 4
        // without a search. Key 9 misses the run test (offset 4 is out of range) and reaches
        // lower_bound, which gives pos 3.
        if (key > m_ints.back()) {
            pos = static_cast<int>(m_ints.size());
            return false;
        }
    }
    auto it = std::lower_bound(m_ints.begin(), m_ints.end(), key);
    pos = static_cast<int>(it - m_ints.begin());
    return it != m_ints.end() && *it == key;
}

bool SUValue::SetContains(const char* key, int& pos) const {
    // lower_bound with the folded order finds the match or the insertion point, and the equality
    // test also ignores case.
    auto it = std::lower_bound(m_strs.begin(), m_strs.end(), key,
                               [](const TextMember& a, const char* b) { return FoldCompare(a, b) < 0; });
    pos = static_cast<int>(it - m_strs.begin());
    return it != m_strs.end() && FoldCompare(*it, key) == 0;
}

void SUValue::SetAddAtOffset(int key, int pos) {
    // pos must come from SetContains, or the order breaks.
    m_ints.insert(m_ints.begin() + pos, key);
}

void SUValue::SetAddAtOffset(const char* key, int pos) {
    // A null name is stored as the empty name.
    m_strs.insert(m_strs.begin() + pos, TextMember(key ? key : ""));
}

void SUValue::SetSpellingAtOffset(const char* key, int pos) {
    TextMember& member = m_strs[static_cast<std::size_t>(pos)];
    if (!key || std::strlen(key) != member.size()) return;
    std::copy(key, key + member.size(), member.begin());
}

int SUValue::CompareCI(const char* a, const char* b) {
    return strcasecmp(a ? a : "", b ? b : "");
}

std::string SUValue::ToText() const {
    std::string out = "{";
    if (m_type == QZ_SET_STRING) {
        for (std::size_t i = 0; i < m_strs.size(); ++i) {
            out += i ? ", \"" : "\"";
            out += m_strs[i].c_str();
            out += '"';
        }
    } else {
        for (std::size_t i = 0; i < m_ints.size(); ++i) out += (i ? ", " : "") + std::to_string(m_ints[i]);
    }
    return out + "}";
}

QZ_SetValue::QZ_SetValue() = default;
QZ_SetValue::QZ_SetValue(int setType) : SUValue(setType) {}
QZ_SetValue::QZ_SetValue(const QZ_SetValue&) = default;
QZ_SetValue& QZ_SetValue::operator=(const QZ_SetValue&) = default;
QZ_SetValue& QZ_SetValue::operator=(const SUValue& other) {
    SUValue::operator=(other);
    return *this;
}
QZ_SetValue::~QZ_SetValue() = default;
const char* QZ_SetValue::String(int index) const { return m_strs[static_cast<std::size_t>(index)].c_str(); }

QZ_IntSetValue::QZ_IntSetValue(int lo, int hi) : QZ_SetValue(QZ_SET_INTEGER) {
    if (hi == INT_MIN) {
        m_ints.push_back(lo);
        return;
    }
    if (lo > hi) return;
    // The count and the loop counter use long long. For lo = 0 and hi = INT_MAX, an int counter
    // would overflow at i <= hi and never stop.
    m_ints.reserve(static_cast<std::size_t>(static_cast<long long>(hi) - lo + 1));
    for (long long i = lo; i <= hi; ++i) m_ints.push_back(static_cast<int>(i));
}
QZ_IntSetValue::QZ_IntSetValue(const char* text) : QZ_SetValue(QZ_SET_INTEGER) {
    // The host's text form: integers separated by blanks or commas.
    for (const char* p = text; p && *p;) {
        char* end = nullptr;
        // Any character that does not start a number is skipped one at a time. Members go through
        // +=, so "3, 1,3" gives {1, 3}.
        long v = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        *this += static_cast<int>(v);
        p = end;
    }
}
QZ_IntSetValue::QZ_IntSetValue(const QZ_SetValue& other) : QZ_SetValue(other) {}
QZ_IntSetValue::QZ_IntSetValue(const QZ_IntSetValue& other) = default;
QZ_IntSetValue& QZ_IntSetValue::operator=(const QZ_IntSetValue& other) = default;
QZ_IntSetValue::~QZ_IntSetValue() = default;

QZ_StrSetValue::QZ_StrSetValue(const char* listText) : QZ_SetValue(QZ_SET_STRING) {
    if (!listText) return;
    // The set that adding the names one by one makes, the first spelling of
    // names that differ only in case kept, made by one sort of them all.
    decltype(m_strs) names;
    // The number of quotes bounds the number of names.
    names.reserve(static_cast<std::size_t>(std::count(listText, listText + std::strlen(listText), '"')));
    const char* start = listText;
    for (const char* p = listText; *p; ++p) {
        if (*p != '"') continue;
        // Empty pieces are skipped, such as the one a leading quote or two quotes in a row would
        // make, and so is text after the last quote.
        if (p != start) names.emplace_back(start, p);
        start = p + 1;
    }
    // stable_sort keeps names that differ only in case in input order, and unique keeps the first
    // of each run. `b"A"a"` sorts to A, a, b and becomes {A, b}.
    std::stable_sort(names.begin(), names.end(),
                     [](const TextMember& a, const TextMember& b) { return FoldCompare(a, b.c_str()) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const TextMember& a, const TextMember& b) { return FoldCompare(a, b.c_str()) == 0; }),
                names.end());
    m_strs.swap(names);
}
QZ_StrSetValue::QZ_StrSetValue(const QZ_SetValue& other) : QZ_SetValue(other) {}
QZ_StrSetValue::QZ_StrSetValue(const QZ_StrSetValue& other) = default;
QZ_StrSetValue& QZ_StrSetValue::operator=(const QZ_StrSetValue& other) = default;
QZ_StrSetValue::~QZ_StrSetValue() = default;

namespace {
QZ_SetValue* CopySet(const SUValue& set) {
    // unique_ptr frees the new set if the assignment throws.
    auto copy = std::make_unique<QZ_SetValue>();
    *copy = set;
    return copy.release();
}
}  // namespace

QZ_Value::QZ_Value() = default;
// The flag sits in m_tags[0] with m_tagged false, so the Tag accessors read 0.
QZ_Value::QZ_Value(QZ_ValueKind kind, unsigned flag) : m_tags{static_cast<int>(flag), 0, 0}, m_kind(kind) {}
QZ_Value::QZ_Value(QZ_ValueKind kind, int b, int a, int statement)
    : m_tags{b, a, statement}, m_kind(kind), m_tagged(true) {}
QZ_Value::QZ_Value(int x, unsigned flag) : QZ_Value(QZ_ValueKind::Integer, flag) { m_data.integer = x; }
QZ_Value::QZ_Value(double x, unsigned flag) : QZ_Value(QZ_ValueKind::Real, flag) { m_data.real = x; }
QZ_Value::QZ_Value(const char* x, unsigned flag) : QZ_Value(QZ_ValueKind::Text, flag) {
    m_data.text = QZ_CompactText::Copy(x);
}
QZ_Value::QZ_Value(const SUValue& x, unsigned flag) : QZ_Value(QZ_ValueKind::Set, flag) { m_data.set = CopySet(x); }
QZ_Value::QZ_Value(int x, int b, int a, int statement) : QZ_Value(QZ_ValueKind::Integer, b, a, statement) {
    m_data.integer = x;
}
QZ_Value::QZ_Value(double x, int b, int a, int statement) : QZ_Value(QZ_ValueKind::Real, b, a, statement) {
    m_data.real = x;
}
QZ_Value::QZ_Value(const char* x, int b, int a, int statement) : QZ_Value(QZ_ValueKind::Text, b, a, statement) {
    m_data.text = QZ_CompactText::Copy(x);
}
QZ_Value::QZ_Value(const SUValue& x, int b, int a, int statement) : QZ_Value(QZ_ValueKind::Set, b, a, statement) {
    m_data.set = CopySet(x);
}
QZ_Value QZ_Value::Logical(bool x) {
    // Stored as integer 1 or 0, and only the kind marks it logical.
    QZ_Value v(x ? 1 : 0, 0u);
    v.m_kind = QZ_ValueKind::Logical;
    return v;
}

QZ_Value::Data QZ_Value::CopyData(QZ_ValueKind kind, Data data) {
    if (kind == QZ_ValueKind::Text) data.text = QZ_CompactText::Copy(data.text);
    else if (kind == QZ_ValueKind::Set) data.set = CopySet(data.set ? *data.set : EmptySet());
    return data;
}

void QZ_Value::ReleaseData(QZ_ValueKind kind, Data data) {
    if (kind == QZ_ValueKind::Text) delete[] data.text;
    else if (kind == QZ_ValueKind::Set) delete data.set;
}

QZ_Value::QZ_Value(const QZ_Value& o)
    : m_data(CopyData(o.m_kind, o.m_data)),
      m_tags{o.m_tags[0], o.m_tags[1], o.m_tags[2]},
      m_kind(o.m_kind),
      m_tagged(o.m_tagged) {}
QZ_Value& QZ_Value::operator=(const QZ_Value& o) {
    if (this == &o) return *this;
    // The copy is made before the old data is released, so if it throws this value is unchanged.
    const Data data = CopyData(o.m_kind, o.m_data);
    ReleaseData(m_kind, m_data);
    m_data = data;
    std::copy(std::begin(o.m_tags), std::end(o.m_tags), std::begin(m_tags));
    m_kind = o.m_kind;
    m_tagged = o.m_tagged;
    return *this;
}
QZ_Value::~QZ_Value() { ReleaseData(m_kind, m_data); }

void QZ_Value::Swap(QZ_Value& other) noexcept {
    // Owned pointers change owners here, so each text or set is still released exactly once.
    std::swap(m_data, other.m_data);
    std::swap(m_tags, other.m_tags);
    std::swap(m_kind, other.m_kind);
    std::swap(m_tagged, other.m_tagged);
}

const QZ_SetValue& QZ_Value::EmptySet() {
    // A function-local static, built on first use and shared by every value without a set.
    static const QZ_SetValue empty;
    return empty;
}

bool QZ_Value::SameValue(const QZ_Value& o) const {
    if (m_kind != o.m_kind) return false;
    switch (m_kind) {
        case QZ_ValueKind::None: return true;
        case QZ_ValueKind::Integer:
        // Logical and integer values of the same number still differ, because kind is compared
        // first.
        case QZ_ValueKind::Logical: return m_data.integer == o.m_data.integer;
        // Compared with ==, so a Real NaN is never the same as itself.
        case QZ_ValueKind::Real: return m_data.real == o.m_data.real;
        // Texts are compared with case, unlike set members.
        case QZ_ValueKind::Text: return std::strcmp(TextValue(), o.TextValue()) == 0;
        case QZ_ValueKind::Set: return SetValue() == o.SetValue();
    }
    return false;
}

std::string QZ_Value::ToText() const {
    char buf[64];
    switch (m_kind) {
        case QZ_ValueKind::None: return "";
        case QZ_ValueKind::Integer: return std::to_string(m_data.integer);
        case QZ_ValueKind::Logical: return m_data.integer ? "True" : "False";
        // "%.17g" prints enough digits for the double to read back unchanged.
        case QZ_ValueKind::Real: std::snprintf(buf, sizeof buf, "%.17g", m_data.real); return buf;
        case QZ_ValueKind::Text: return TextValue();
        case QZ_ValueKind::Set: return SetValue().ToText();
    }
    return "";
}
