// The host program's JSON-lines writer: strings escaped as JSON wants them,
// numbers in their shortest form and never a non-finite one, names built as
// the host builds them, and text past the writer's block written whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "distribution1d_test_support.h"
#include "tools/json_lines.h"

namespace {

TEST(JsonText, StringsAreEscapedAndNumbersShortest) {
    const struct {
        std::string text, json;
    } strings[] = {
        {"", "\"\""},
        {"D.VALUE(3)", "\"D.VALUE(3)\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"\n\r\t", "\"\\n\\r\\t\""},
        {std::string("\x01 x\x1f", 4), "\"\\u0001 x\\u001f\""},
        {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},  // UTF-8 stands as it is
    };
    for (const auto& c : strings) EXPECT_EQ(qztool::JsonString(c.text), c.json) << c.json;

    EXPECT_EQ(qztool::JsonNumber(0.1), "0.1");
    EXPECT_EQ(qztool::JsonNumber(1e-7), "1e-07");
    EXPECT_EQ(qztool::JsonNumber(-0.0), "-0");
    EXPECT_THROW(qztool::JsonNumber(std::numeric_limits<double>::quiet_NaN()), std::domain_error);
    EXPECT_THROW(qztool::JsonNumber(-std::numeric_limits<double>::infinity()), std::domain_error);
    std::string ints;
    qztool::AppendInt(ints, std::numeric_limits<long long>::min());
    qztool::AppendInt(ints, 0);
    EXPECT_EQ(ints, "-92233720368547758080");
}

// Every term of a recorded system (array elements, section records'
// parameters) is named as the host names it.
TEST(JsonText, FullNamesAreTheHostsOwn) {
    domaintest::DomainSettings ds;
    ds.method = "CFD4";
    ds.sections = 2;
    ds.hod = 2;
    ds.locations = {0.3};
    d1test::Rig rig(ds, {std::nullopt, std::nullopt, std::string("idx")});
    ASSERT_GT(rig.Run().expression, 0);
    std::string name;
    bool sawSection = false;
    for (std::size_t k = 0; k < rig.system.TermCount(); ++k) {
        const QZ_VarParam* term = rig.system.Term(static_cast<std::int64_t>(k));
        ASSERT_NE(term, nullptr);
        name.clear();
        term->AppendFullName(name);
        EXPECT_EQ(name, term->FullName());
        sawSection = sawSection || name == "X.SECTION(2).ELEMENTLENGTH";
    }
    EXPECT_TRUE(sawSection);
    name.clear();
    rig.domain->AppendFullName(name);
    EXPECT_EQ(name, "X");
}

// A line of many blocks (the node locations of a large domain) arrives
// whole and in order.
TEST(JsonText, LinesLongerThanABlockAreWrittenWhole) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::vector<double> numbers;
    std::string expected = "{\"kind\":\"nodes\",\"locations\":[";
    for (int i = 0; i < 40000; ++i) {
        numbers.push_back(i / 7.0);
        if (i) expected += ',';
        expected += qztool::JsonNumber(numbers.back());
    }
    expected += "]}\n{\"name\":\"?\"}\n";
    {
        qztool::JsonLines w(file);
        w.Raw("{\"kind\":\"nodes\",\"locations\":");
        qztool::WriteNumbers(w, numbers);
        w.Raw("}").EndLine().Raw("{\"name\":").Name(nullptr).Raw("}").EndLine();
        ASSERT_TRUE(w.Flush());
    }
    ASSERT_GT(expected.size(), std::size_t{1} << 17);
    std::rewind(file);
    std::string read(expected.size() + 1, '\0');
    read.resize(std::fread(read.data(), 1, read.size(), file));
    std::fclose(file);
    EXPECT_EQ(read, expected);
}

}  // namespace
