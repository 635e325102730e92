// Values and set values of the host: what parameters, sets and assignment
// statements carry. Integer sets are kept sorted ascending; string sets keep
// their members sorted without regard to case and compare names that way.
#pragma once
#include "host/qz_host_api.h"
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

// Set type codes of the host.
enum : int { QZ_SET_INTEGER = 10, QZ_SET_STRING = 13 };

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
    SUValue& operator*=(const SUValue& other);
    int operator>=(int member) const;
    int operator>=(const char* member) const;
    bool operator==(const SUValue& other) const;

    // Position of a key in the set, or where it belongs when it is missing.
    bool SetContains(int key, int& pos) const;
    bool SetContains(const char* key, int& pos) const;
    void SetAddAtOffset(int key, int pos);
    void SetAddAtOffset(const char* key, int pos);

    // 0 when the two texts are equal ignoring ASCII case.
    static int CompareCI(const char* a, const char* b);

    const std::vector<int>& Ints() const { return m_ints; }
    std::string ToText() const;  // "{1, 2, 3}" or "{"a", "b"}"

protected:
    int m_type = QZ_SET_INTEGER;
    std::vector<int> m_ints;
    std::vector<std::string> m_strs;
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
    const std::vector<int>* m_set;
    std::size_t m_pos = static_cast<std::size_t>(-1);
};

enum class QZ_ValueKind : unsigned char { None, Integer, Real, Text, Logical, Set };

// A value handed to the host. Assignment statements tag it with the pass's two
// integers and their statement number.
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
    QZ_Value& operator=(const QZ_Value&);
    ~QZ_Value();

    QZ_ValueKind Kind() const { return m_kind; }
    int IntValue() const { return static_cast<int>(m_int); }
    double RealValue() const { return m_kind == QZ_ValueKind::Real ? m_real : static_cast<double>(m_int); }
    const char* TextValue() const { return m_text.c_str(); }
    bool LogicalValue() const { return m_int != 0; }
    const QZ_SetValue& SetValue() const { return m_set ? *m_set : EmptySet(); }
    unsigned Flag() const { return m_flag; }
    int TagB() const { return m_b; }
    int TagA() const { return m_a; }
    int Statement() const { return m_statement; }
    bool SameValue(const QZ_Value& other) const;
    std::string ToText() const;

private:
    QZ_ValueKind m_kind = QZ_ValueKind::None;
    long long m_int = 0;
    double m_real = 0.0;
    std::string m_text;
    static const QZ_SetValue& EmptySet();
    QZ_SetValue* m_set = nullptr;  // owned; only set values carry one
    unsigned m_flag = 0;
    int m_b = 0, m_a = 0, m_statement = 0;
};
