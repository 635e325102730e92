// The library's exported data statics, read as another library reads them:
// through the static itself (Object() of a holder, the array of a table),
// before anything in the library has built them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "domain/domain.h"
#include "framework/interpolate.h"
#include "framework/parameter_types.h"
#include "tests/method_settings.h"

namespace {

std::string Text(const QZ_Value& v) { return v.ToText(); }
std::string Text(const SUValue& v) { return "set of type " + std::to_string(v.Type()) + " " + v.ToText(); }
template <class E, std::size_t N>
std::string Text(const E (&table)[N]) {
    std::string out;
    for (const E& e : table) out += (out.empty() ? "" : " ") + std::to_string(e);
    return out;
}

// The valid methods as the host writes a string set: {"BFD1", "BFD2", ...}.
std::string MethodSet() {
    std::string out;
    for (const std::string& name : qztest::ValidMethodNames()) out += (out.empty() ? "{\"" : ", \"") + name + "\"";
    return out + "}";
}
const std::string kMethodSet = MethodSet();
const std::string kBoundarySet = R"({"Backward", "Forward"})";

struct DataStatic {
    const char* name;
    const std::atomic<int>* guard;  // null for a constant table
    std::string (*read)();
    std::string expected;  // as first read
    // A union function's result: once used it holds the last union made, so
    // only its first read is known.
    bool lastResult = false;
};

#define QZ_HOLDER(S) #S, &S.guard, [] { return Text(S.Object()); }
#define QZ_TABLE(S) #S, nullptr, [] { return Text(S); }

const DataStatic kStatics[] = {
    {QZ_HOLDER(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALUEDefault), "BFD1"},
    {QZ_HOLDER(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDValue), "set of type 13 " + kMethodSet},
    {QZ_HOLDER(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDDefault), kMethodSet},
    {QZ_HOLDER(QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALUEDefault), "Backward"},
    {QZ_HOLDER(QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALIDValue), "set of type 13 " + kBoundarySet},
    {QZ_HOLDER(QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALIDDefault), kBoundarySet},
    {QZ_HOLDER(QZ_NUMSECTIONSPARAM_DOMAIN::VALUEDefault), "1"},
    {QZ_HOLDER(QZ_NUMSECTIONSPARAM_DOMAIN::LOWERDefault), "1"},
    {QZ_HOLDER(QZ_POLYPOINTSPARAM_DOMAIN::VALUEDefault), "0"},
    {QZ_HOLDER(QZ_POLYPOINTSPARAM_DOMAIN::LOWERDefault), "0"},
    {QZ_HOLDER(QZ_ANGLEPARAMETER::PHYSICALQUANTITYDefault), "Angle"},
    {QZ_HOLDER(QZ_ANGLEPARAMETER::BASEUOMNAMEDefault), "rad"},
    {QZ_HOLDER(QZ_LENGTHPARAMETER::PHYSICALQUANTITYDefault), "Length"},
    {QZ_HOLDER(QZ_LENGTHPARAMETER::BASEUOMNAMEDefault), "m"},
    {QZ_HOLDER(QZ_DOMAIN::UnionFn0000000007B9D100Result), "set of type 10 {}", true},
    {QZ_HOLDER(QZ_DOMAIN::UnionFn0000000007B9DDC0Result), "set of type 10 {}", true},
    {QZ_TABLE(QZProc_INTERPOLATE::nDims), "0 1 1 0 0"},
    {QZ_TABLE(QZProc_INTERPOLATE::iTypes), "4 4 4 2 4"},
    {QZ_TABLE(QZProc_INTERPOLATE::bIsVar), "0 0 0 0 0"},
};

#undef QZ_HOLDER
#undef QZ_TABLE

// Reads every static in table order; the number of wrong values, each told
// on standard error. `fresh`: the holders must not have been built yet.
int ReadEveryStatic(bool fresh) {
    int wrong = 0;
    for (const DataStatic& s : kStatics) {
        if (fresh && s.guard && s.guard->load() != 0) {
            std::fprintf(stderr, "%s: built before it was read\n", s.name);
            ++wrong;
        }
        std::string value = s.read();
        if (!fresh && s.lastResult) value = value.substr(0, value.find('{')) + "{}";
        if (value != s.expected) {
            std::fprintf(stderr, "%s: read %s, expected %s\n", s.name, value.c_str(), s.expected.c_str());
            ++wrong;
        }
    }
    return wrong;
}

// In a process of its own, so that each read is the first: whatever this
// process's other tests built stays out of it.
TEST(DataStatics, EachReadFirstThroughTheStaticGivesItsBuiltValue) {
#if GTEST_HAS_DEATH_TEST
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ReadEveryStatic(true)), ::testing::ExitedWithCode(0), "");
#endif
    // Read again here, built or not: the same values (a union result of the
    // same type).
    EXPECT_EQ(ReadEveryStatic(false), 0);
}

}  // namespace
