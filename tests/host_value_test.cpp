// Host values: what each kind reads through every accessor, and that copies,
// assignments between kinds and SameValue keep that. Values are compact
// (one place for the number, text or set; the flag shares its place with the
// tags), so every accessor is read on every kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/qz_value.h"

namespace {

// Longer than the fifteen characters a value keeps in place, so each value holding it keeps the
// text elsewhere; the last test relies on that when it compares text pointers.
const char* const kLongText = "a text well past the fifteen characters kept in place";

// One row per kind of value, with what each accessor must read from it.
struct Row {
    const char* name;
    QZ_Value value;
    // "integer with flag" and "integer with tags" share 1, since both hold -7 and differ only in
    // flag and tags; "empty text" and "null text" share 7; both string sets share 11, though their
    // letters differ in case.
    int same;  // rows with the same number hold the same value
    int intValue;
    double realValue;
    const char* text;
    bool logical;
    const char* set;
    unsigned flag;
    // The three tags, read by TagB, TagA and Statement; rows built with a flag expect 0 here, and
    // rows built with tags expect a flag of 0.
    int b, a, statement;
    const char* toText;
};

// Built fresh on each call, so each test owns its values and what one test does to them cannot
// reach another.
std::vector<Row> Rows() {
    const char* none = nullptr;
    return {
        {"none", QZ_Value(), 0, 0, 0.0, "", false, "{}", 0, 0, 0, 0, ""},
        {"integer with flag", QZ_Value(-7, 5u), 1, -7, -7.0, "", true, "{}", 5, 0, 0, 0, "-7"},
        {"integer with tags", QZ_Value(-7, 7, 8, 9), 1, -7, -7.0, "", true, "{}", 0, 7, 8, 9, "-7"},
        {"integer zero", QZ_Value(0, 0u), 2, 0, 0.0, "", false, "{}", 0, 0, 0, 0, "0"},
        {"real", QZ_Value(2.5, 1, 2, 3), 3, 0, 2.5, "", false, "{}", 0, 1, 2, 3, "2.5"},
        {"real with flag", QZ_Value(-1e300, 4294967295u), 4, 0, -1e300, "", false, "{}", 4294967295u, 0, 0, 0,
         "-1.0000000000000001e+300"},
        {"short text", QZ_Value("abc", 2u), 5, 0, 0.0, "abc", false, "{}", 2, 0, 0, 0, "abc"},
        {"long text", QZ_Value(kLongText, 0, -1, 12), 6, 0, 0.0, kLongText, false, "{}", 0, 0, -1, 12, kLongText},
        {"empty text", QZ_Value("", 0u), 7, 0, 0.0, "", false, "{}", 0, 0, 0, 0, ""},
        {"null text", QZ_Value(none, 3, 3, 3), 7, 0, 0.0, "", false, "{}", 0, 3, 3, 3, ""},
        {"true", QZ_Value::Logical(true), 8, 1, 1.0, "", true, "{}", 0, 0, 0, 0, "True"},
        {"false", QZ_Value::Logical(false), 9, 0, 0.0, "", false, "{}", 0, 0, 0, 0, "False"},
        {"integer set", QZ_Value(QZ_IntSetValue(1, 3), 4, 5, 6), 10, 0, 0.0, "", false, "{1, 2, 3}", 0, 4, 5, 6,
         "{1, 2, 3}"},
        {"string set", QZ_Value(QZ_StrSetValue("b\"A\""), 1u), 11, 0, 0.0, "", false, "{\"A\", \"b\"}", 1, 0, 0, 0,
         "{\"A\", \"b\"}"},
        {"string set, other case", QZ_Value(QZ_StrSetValue("a\"B\""), 0u), 11, 0, 0.0, "", false,
         "{\"a\", \"B\"}", 0, 0, 0, 0, "{\"a\", \"B\"}"},
        {"empty set", QZ_Value(QZ_IntSetValue(1, 0), 0u), 12, 0, 0.0, "", false, "{}", 0, 0, 0, 0, "{}"},
    };
}

// Kind is compared with the row's own value rather than with a fixed kind, so a copy or assignment
// must keep the kind it was given.
void ExpectReads(const QZ_Value& v, const Row& r, const std::string& how) {
    SCOPED_TRACE(std::string(r.name) + ", " + how);
    EXPECT_EQ(v.Kind(), r.value.Kind());
    EXPECT_EQ(v.IntValue(), r.intValue);
    EXPECT_EQ(v.RealValue(), r.realValue);
    EXPECT_STREQ(v.TextValue(), r.text);
    EXPECT_EQ(v.LogicalValue(), r.logical);
    EXPECT_EQ(v.SetValue().ToText(), r.set);
    EXPECT_EQ(v.Flag(), r.flag);
    EXPECT_EQ(v.TagB(), r.b);
    EXPECT_EQ(v.TagA(), r.a);
    EXPECT_EQ(v.Statement(), r.statement);
    EXPECT_EQ(v.ToText(), r.toText);
}

// Each row is read as made, as copied, and as assigned over every row, including its own kind,
// which gives 16 by 16 pairs, then as assigned to itself.
TEST(HostValue, EveryKindReadsThroughEveryAccessorAndCopiesAlike) {
    const std::vector<Row> rows = Rows();
    for (const Row& r : rows) {
        ExpectReads(r.value, r, "made");
        const QZ_Value copy(r.value);
        ExpectReads(copy, r, "copied");
        for (const Row& other : rows) {
            QZ_Value assigned(other.value);
            assigned = r.value;
            ExpectReads(assigned, r, std::string("assigned over ") + other.name);
        }
        // Self-assignment goes through a reference, so the value on the right is the very object
        // being written.
        QZ_Value self(r.value);
        const QZ_Value& alias = self;
        self = alias;
        ExpectReads(self, r, "assigned to itself");
    }
}

// Every ordered pair, each row against itself included, must agree with whether the two rows share
// a `same` number.
TEST(HostValue, SameValueComparesKindAndContentNotTags) {
    const std::vector<Row> rows = Rows();
    for (const Row& r : rows)
        for (const Row& o : rows)
            EXPECT_EQ(r.value.SameValue(o.value), r.same == o.same) << r.name << " against " << o.name;
}

// The long text's pointer must outlive copies made, reassigned and destroyed around it, and each
// copy must point to text of its own.
TEST(HostValue, TextStaysPutWhileTheValueDoesAndCopiesAreTheirOwn) {
    QZ_Value v(kLongText, 0u);
    const char* text = v.TextValue();
    {
        QZ_Value copy(v);
        EXPECT_NE(copy.TextValue(), text);
        copy = QZ_Value(1, 0u);
        QZ_Value other(3.0, 0u);
        other = v;
        EXPECT_NE(other.TextValue(), text);
    }
    EXPECT_EQ(v.TextValue(), text);
    EXPECT_STREQ(text, kLongText);
    // An integer reads an empty text, not a null pointer.
    EXPECT_STREQ(QZ_Value(7, 0u).TextValue(), "");
}

}  // namespace
