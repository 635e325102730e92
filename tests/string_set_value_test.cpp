// A string set value made from the host's list text (every name followed by
// '"') holds the names sorted without regard to case, each once, in the
// spelling that came first; empty names and text after the last '"' are
// not names. A list of 200,000 names is made in well under a second of
// processor time (it once took half a minute: each name moved those after
// it).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <strings.h>

#include "host/qz_value.h"
#include "tests/cpu_time.h"

namespace {

std::vector<std::string> Members(const QZ_SetValue& set) {
    std::vector<std::string> out;
    for (int i = 0; i < set.Size(); ++i) out.emplace_back(set.String(i));
    return out;
}

struct ListCase {
    const char* name;
    const char* list;
    std::vector<std::string> members;
};

TEST(StringSetValue, HoldsEachNameOnceInOrderWithoutRegardToCase) {
    const ListCase cases[] = {
        {"sorted without regard to case", "idy\"IDX\"b\"A\"", {"A", "b", "IDX", "idy"}},
        {"the first spelling kept", "Idx\"idy\"IDX\"idx\"", {"Idx", "idy"}},
        {"empty names dropped", "\"a\"\"\"b\"", {"a", "b"}},
        {"text after the last quote dropped", "a\"b", {"a"}},
        {"no names", "", {}},
        {"blanks are part of a name", " a\"a\"", {" a", "a"}},
    };
    for (const ListCase& c : cases) {
        const QZ_StrSetValue set(c.list);
        EXPECT_EQ(set.Type(), QZ_SET_STRING) << c.name;
        EXPECT_EQ(Members(set), c.members) << c.name;
    }
    EXPECT_EQ(QZ_StrSetValue(nullptr).Size(), 0);
}

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

TEST(StringSetValue, ManyNamesInBoundedTime) {
    // 200,000 names in random order, every tenth given again in capitals.
    std::vector<std::string> names;
    for (int i = 0; i < 200000; ++i) names.push_back("name" + std::to_string(i));
    for (int i = 0; i < 200000; i += 10) names.push_back("NAME" + std::to_string(i));
    std::shuffle(names.begin(), names.end(), std::mt19937(5));
    std::string list;
    for (const std::string& n : names) list += n + '"';
    // What adding them one by one keeps: the first of each name.
    const std::set<std::string, CaseLess> expected(names.begin(), names.end());

    const qztest::CpuTime cpu;
    const QZ_StrSetValue set(list.c_str());
    EXPECT_LT(cpu.Seconds(), 10.0) << "seconds of processor time";
    ASSERT_EQ(set.Size(), 200000);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Members(set).begin()));
}

}  // namespace
