// Values and set values of the host: what parameters, sets and assignment
// statements carry. Integer sets are kept sorted ascending; string sets keep
// their members sorted without regard to case and compare names that way.
#pragma once
#include "host/qz_host_api.h"
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "host/qz_counted_allocator.h"

// Set type codes of the host.
enum : int { QZ_SET_INTEGER = 10, QZ_SET_STRING = 13 };

// The members of a set, held in the host allocator's storage: a set counts
// against the host's memory limit whatever operator new the host program
// has, and one that a value asks for past the limit is refused
// (std::bad_alloc) before it is built.
using QZ_IntMembers = std::vector<int, qzhost::CountedAllocator<int>>;

class QZ_HOST_API SUValue {
public:
    SUValue();
    explicit SUValue(int setType);
    SUValue(const SUValue&);
    SUValue(SUValue&&) noexcept;
    SUValue& operator=(const SUValue&);
    SUValue& operator=(SUValue&&) noexcept;
    virtual ~SUValue();

    void ResetType(int setType);  // empties the set and gives it the kind
    int Type() const { return m_type; }
    int Size() const;
    bool Empty() const { return Size() == 0; }

    // Union with a member or a whole set; intersection; membership.
    SUValue& operator+=(int member);
    SUValue& operator+=(const char* member);
    SUValue& operator+=(const SUValue& other);
    SUValue& operator*=(const SUValue& other);  // KeepMembersOf
    // The intersection made in place, so that it is never refused: keeps the
    // members that `other` holds too, then gives back the room of the others
    // where the host allocator has room for that.
    void KeepMembersOf(const SUValue& other);
    // Keeps the `count` members from position `first` on, also in place and
    // never refused, and gives back the room of the others as KeepMembersOf.
    void KeepPositions(int first, int count);
    int operator>=(int member) const;
    int operator>=(const char* member) const;
    bool operator==(const SUValue& other) const;

    // Position of a key in the set, or where it belongs when it is missing.
    bool SetContains(int key, int& pos) const;
    bool SetContains(const char* key, int& pos) const;
    void SetAddAtOffset(int key, int pos);
    void SetAddAtOffset(const char* key, int pos);
    // Gives the text member at pos the spelling of key, which names it
    // without regard to case: in place, so never refused. A key of another
    // length (not the same member) leaves it as it is.
    void SetSpellingAtOffset(const char* key, int pos);

    // 0 when the two texts are equal ignoring ASCII case.
    static int CompareCI(const char* a, const char* b);

    const QZ_IntMembers& Ints() const { return m_ints; }
    std::string ToText() const;  // "{1, 2, 3}" or "{"a", "b"}"

protected:
    using TextMember = std::basic_string<char, std::char_traits<char>, qzhost::CountedAllocator<char>>;
    int m_type = QZ_SET_INTEGER;
    QZ_IntMembers m_ints;
    std::vector<TextMember, qzhost::CountedAllocator<TextMember>> m_strs;
};

class QZ_HOST_API QZ_SetValue : public SUValue {
public:
    QZ_SetValue();
    explicit QZ_SetValue(int setType);
    QZ_SetValue(const QZ_SetValue&);
    QZ_SetValue& operator=(const QZ_SetValue&);
    QZ_SetValue& operator=(const SUValue&);
    ~QZ_SetValue() override;

    int Integer(int index) const { return m_ints[static_cast<std::size_t>(index)]; }
    const char* String(int index) const;
};

// Integer set value. QZ_IntSetValue(lo, hi) is the range lo .. hi, empty when
// lo > hi; a range whose upper end is the smallest int is the one-member set
// {lo}, a convention of the host that the distributions rely on.
class QZ_HOST_API QZ_IntSetValue : public QZ_SetValue {
public:
    QZ_IntSetValue(int lo, int hi);
    explicit QZ_IntSetValue(const char* text);  // nullptr: the empty integer set
    QZ_IntSetValue(const QZ_SetValue& other);
    QZ_IntSetValue(const QZ_IntSetValue& other);
    QZ_IntSetValue& operator=(const QZ_IntSetValue& other);
    ~QZ_IntSetValue() override;
};

// String set value from the host's list text: every member followed by '"'.
class QZ_HOST_API QZ_StrSetValue : public QZ_SetValue {
public:
    explicit QZ_StrSetValue(const char* listText);
    QZ_StrSetValue(const QZ_SetValue& other);
    QZ_StrSetValue(const QZ_StrSetValue& other);
    QZ_StrSetValue& operator=(const QZ_StrSetValue& other);
    ~QZ_StrSetValue() override;
};

// Ascending iteration over an integer set value:
//   for (QZ_IntegerSetIter it(set); it.Next();) use(it.v());
class QZ_HOST_API QZ_IntegerSetIter {
public:
    explicit QZ_IntegerSetIter(const SUValue& set) : m_set(&set.Ints()) {}
    bool Next() { return ++m_pos < m_set->size(); }
    int v() const { return (*m_set)[m_pos]; }
    int fv() const { return v(); }

private:
    const QZ_IntMembers* m_set;
    std::size_t m_pos = static_cast<std::size_t>(-1);
};

enum class QZ_ValueKind : unsigned char { None, Integer, Real, Text, Logical, Set };

// A value handed to the host. Assignment statements tag it with the pass's two
// integers and their statement number; other values may carry a flag instead.
// A value is small: the number, text or set sits in one place chosen by the
// kind, and the flag shares its place with the tags.
class QZ_HOST_API QZ_Value {
public:
    QZ_Value();
    QZ_Value(int x, unsigned flag);
    QZ_Value(double x, unsigned flag);
    QZ_Value(const char* x, unsigned flag);
    QZ_Value(const SUValue& x, unsigned flag);
    QZ_Value(int x, int b, int a, int statement);
    QZ_Value(double x, int b, int a, int statement);
    QZ_Value(const char* x, int b, int a, int statement);
    QZ_Value(const SUValue& x, int b, int a, int statement);
    static QZ_Value Logical(bool x);
    QZ_Value(const QZ_Value&);
    QZ_Value& operator=(const QZ_Value&);  // keeps this value when the copy cannot be made
    ~QZ_Value();
    // Exchanges the two values, their texts and sets by owner: nothing is copied.
    void Swap(QZ_Value& other) noexcept;

    QZ_ValueKind Kind() const { return m_kind; }
    // An integer or logical value's integer; 0 for the other kinds.
    int IntValue() const { return IsWhole() ? m_data.integer : 0; }
    double RealValue() const {
        return m_kind == QZ_ValueKind::Real ? m_data.real : static_cast<double>(IntValue());
    }
    const char* TextValue() const {
        return m_kind == QZ_ValueKind::Text && m_data.text ? m_data.text : "";
    }
    bool LogicalValue() const { return IntValue() != 0; }
    const QZ_SetValue& SetValue() const {
        return m_kind == QZ_ValueKind::Set && m_data.set ? *m_data.set : EmptySet();
    }
    unsigned Flag() const { return m_tagged ? 0u : static_cast<unsigned>(m_tags[0]); }
    int TagB() const { return m_tagged ? m_tags[0] : 0; }
    int TagA() const { return m_tagged ? m_tags[1] : 0; }
    int Statement() const { return m_tagged ? m_tags[2] : 0; }
    bool SameValue(const QZ_Value& other) const;
    std::string ToText() const;

private:
    union Data {
        double real;       // Real
        int integer;       // Integer, Logical
        char* text;        // Text: owned, null for the empty text
        QZ_SetValue* set;  // Set: owned
    };
    QZ_Value(QZ_ValueKind kind, unsigned flag);
    QZ_Value(QZ_ValueKind kind, int b, int a, int statement);
    static const QZ_SetValue& EmptySet();
    static Data CopyData(QZ_ValueKind kind, Data data);  // an owned copy of the text or set
    static void ReleaseData(QZ_ValueKind kind, Data data);
    bool IsWhole() const { return m_kind == QZ_ValueKind::Integer || m_kind == QZ_ValueKind::Logical; }

    Data m_data{0.0};
    int m_tags[3] = {0, 0, 0};  // the flag, or the tags b, a and statement
    QZ_ValueKind m_kind = QZ_ValueKind::None;
    bool m_tagged = false;
};
