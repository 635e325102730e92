// The host program's domain view: its options, the checks made before a
// setting reaches the domain, the layout read back and printed, and the
// `domain` command of bin/qzhostprog itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "domain/domain.h"
#include "domain/domain_variants.h"
#include "host/qz_host.h"
#include "host/qz_platform.h"
#include "tools/domain_view.h"

// The view is part of the host program, which the tests do not link; its
// source file and the memory limits' are compiled in here.
#include "tools/domain_view.cpp"
#include "tools/memory_limit.cpp"
#include "tools/process_limit.cpp"

namespace {

using qztool::DomainSettings;
using qztool::OptionResult;

// Feeds the arguments to ParseDomainOption from index 0 until they run out or a call returns
// something other than Taken, and returns the last result. Taken therefore means every argument
// was read, while Bad or NotMine stops at the option that caused it. The loop relies on each Taken
// call moving i forward past what it read.
OptionResult Parse(std::vector<std::string> args, DomainSettings& s, std::string& error) {
    std::size_t i = 0;
    // Starting at Taken lets the loop make its first call; an empty argument list makes no call
    // and returns Taken.
    OptionResult r = OptionResult::Taken;
    while (i < args.size() && r == OptionResult::Taken) r = qztool::ParseDomainOption(args, i, s, error);
    return r;
}

// Options are accepted both as "--name value" and as "--name=value", and "--section-spacing=3=0.2"
// splits at its first '=' only.
TEST(DomainView, OptionsAreReadAndBadValuesRefused) {
    DomainSettings s;
    std::string error;
    // "--section-location" is given twice, and each use adds one entry to the map keyed by section
    // number.
    ASSERT_EQ(Parse({"--kind", "angle", "--method", "ocfe3", "--sections=3", "--length", "2.5", "--spacing", "0.1",
                     "--boundary", "Forward", "--hod", "2", "--section-location", "2=0.5", "--section-spacing=3=0.2",
                     "--section-location", "3=1e0"},
                    s, error),
              OptionResult::Taken)
        << error;
    EXPECT_EQ(s.kind, qztool::DomainKind::Angle);
    // The method is kept as typed ("ocfe3"), so case and validity are left to later checks.
    EXPECT_EQ(*s.method, "ocfe3");
    EXPECT_EQ(*s.sections, 3);
    EXPECT_EQ(*s.length, 2.5);
    EXPECT_EQ(*s.spacing, 0.1);
    EXPECT_EQ(*s.boundary, "Forward");
    EXPECT_EQ(*s.highestOrder, 2);
    // "3=1e0" is read as the real 1.0, so exponent notation is taken in a section value.
    EXPECT_EQ(s.sectionLocation, (std::map<int, double>{{2, 0.5}, {3, 1.0}}));
    EXPECT_EQ(s.sectionSpacing, (std::map<int, double>{{3, 0.2}}));
    // The kind is mapped to the name of the factory that makes that domain type.
    EXPECT_STREQ(qztool::DomainFactoryName(s.kind), "ANGLEDOMAINFactory");

    // Each bad case must return Bad, and the error must contain its fragment: lengths and spacings
    // must be positive and finite, and locations need only be finite.
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--length", "0"}, "positive finite"},
        {{"--length", "-1"}, "positive finite"},
        {{"--length", "inf"}, "positive finite"},
        {{"--length", "nan"}, "positive finite"},
        {{"--length", "1m"}, "positive finite"},
        {{"--spacing", "0"}, "positive finite"},
        {{"--spacing", "-0.1"}, "positive finite"},
        {{"--spacing", "1e999"}, "positive finite"},
        {{"--section-spacing", "1=0"}, "positive finite"},
        {{"--section-spacing", "1=nan"}, "positive finite"},
        {{"--section-location", "2=inf"}, "finite"},
        {{"--section-location", "2="}, "SECTION=NUMBER"},
        {{"--section-location", "x=1"}, "SECTION=NUMBER"},
        {{"--section-location", "0.5"}, "SECTION=NUMBER"},
        {{"--sections", "two"}, "whole number"},
        {{"--sections", "99999999999"}, "whole number"},
        {{"--hod", "1.5"}, "whole number"},
        {{"--kind", "radial"}, "plain, length or angle"},
        {{"--method"}, "needs a value"},
    };
    // Fresh settings for each case keep one case's partly read options out of the next.
    for (const Bad& b : bad) {
        DomainSettings t;
        error.clear();
        EXPECT_EQ(Parse(b.args, t, error), OptionResult::Bad) << b.args.front();
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    DomainSettings t;
    std::size_t i = 0;
    // An option the domain view does not own is left unread: NotMine comes back with i still at 0,
    // so another parser can take it.
    EXPECT_EQ(qztool::ParseDomainOption({"--json"}, i, t, error), OptionResult::NotMine);
    EXPECT_EQ(i, 0u);
}

// A domain as the host program makes it, through its factory.
struct Made {
    // Holds the single reference the factory returns and releases it at scope end, so each test's
    // domain is freed even when an assertion returns early.
    explicit Made(QZ_DOMAIN* d) : domain(d) {}
    ~Made() { domain->Release(); }
    QZ_DOMAIN* domain;
};

// Every case pairs one bad setting with a valid length, to show that no setting is given when any
// one is refused.
TEST(DomainView, SettingsAreCheckedBeforeAnyIsGiven) {
    struct Case {
        DomainSettings settings;
        const char* message;
    };
    // Six cases are default-constructed first and then given one fault each.
    std::vector<Case> cases(6);
    cases[0].settings.method = "OCFE5";
    cases[0].message = "unknown discretization method \"OCFE5\" (valid: BFD1, BFD2, CFD2, CFD4, FFD1, FFD2, OCFE2, "
                       "OCFE3, OCFE4, UBFD4)";
    cases[1].settings.boundary = "Central";
    cases[1].message = "unknown element boundary condition \"Central\" (valid: Backward, Forward)";
    cases[2].settings.sections = 0;
    cases[2].message = "the number of sections must be at least 1, got 0";
    cases[3].settings.sections = 2;
    // Section 3 is one past the two sections, while case 4's section 0 is one below the first
    // valid number.
    cases[3].settings.sectionLocation[3] = 0.5;
    cases[3].message = "section 3 is out of range: the domain has 2 sections";
    cases[4].settings.sectionSpacing[0] = 0.5;
    cases[4].message = "section 0 is out of range: the domain has 1 section";
    // With length 2 and spacing 1e-8 there would be 2 / 1e-8 = 2e8 intervals, above the 50000000
    // bound.
    cases[5].settings.spacing = 1e-8;
    cases[5].message = "the settings ask for more than 50000000 nodes";
    for (Case& c : cases) {
        c.settings.length = 2.0;  // refused along with the bad setting
        Made made(DOMAINFactory());
        qztool::DomainLayout layout;
        std::string error;
        EXPECT_FALSE(qztool::LayOutDomain(*made.domain, c.settings, layout, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // LENGTH not being user-given shows that the valid length was not applied either.
        EXPECT_FALSE((*made.domain->LENGTH).IsUserGiven()) << c.message;
        // ENDNODE with no assigned value shows that the assignment pass never ran.
        EXPECT_EQ(made.domain->ENDNODE.AssignedValue().Kind(), QZ_ValueKind::None);
    }
}

// Ten million nodes are within the view's bound (the memory limit bounds
// what their layout and equations take); the settings are given as asked.
TEST(DomainView, SettingsForTenMillionNodesAreGiven) {
    // Spacing 1e-7 stays under the node bound that case 5 above crosses, so the settings must be
    // given rather than refused.
    DomainSettings s;
    s.spacing = 1e-7;
    Made made(DOMAINFactory());
    // Defaults and dimensions are made first, so the SPACINGPREFERENCE placeholder has an object
    // to receive the setting.
    ASSERT_TRUE(qzhost::MakeDefaults(*made.domain));
    made.domain->SetDims();
    std::string error;
    EXPECT_TRUE(qztool::ApplyDomainSettings(*made.domain, s, error)) << error;
    EXPECT_TRUE((*made.domain->SPACINGPREFERENCE).IsUserGiven());
}

// The sections' places are judged before the layout as the layout judges
// them: settings at the edges of what is valid are laid out, and so is a
// first section far from the next.
TEST(DomainView, SectionsPlacedInsideTheDomainAreLaidOut) {
    // Builds settings with only the section count, the domain length and the per-section locations
    // filled in.
    auto settings = [](int sections, double length, std::map<int, double> location) {
        DomainSettings s;
        s.sections = sections;
        s.length = length;
        s.sectionLocation = std::move(location);
        return s;
    };
    // Edge cases: a section starting just inside the length, a location barely above zero, a first
    // section before the origin, magnitudes near the top of the double range, and 10000 sections
    // with no locations.
    const std::vector<DomainSettings> valid = {
        settings(2, 1, {{2, 0.999}}),
        settings(3, 1, {{2, 1e-100}}),
        settings(3, 3, {{1, -1}, {3, 1.999}}),
        settings(4, 1, {{1, 0.5}, {3, 1.0}, {4, 1.25}}),
        settings(2, 1, {{1, -1e7}}),
        settings(2, 1e300, {{1, -1e300}}),
        settings(2, 4e307, {{1, -4.4e307}, {2, -1e307}}),
        settings(10000, 1, {}),
    };
    for (const DomainSettings& s : valid) {
        Made made(DOMAINFactory());
        qztool::DomainLayout layout;
        std::string error;
        EXPECT_TRUE(qztool::LayOutDomain(*made.domain, s, layout, error))
            << s.sections.value_or(1) << " sections: " << error;
    }
}

// A lowercase method and a given location for section 2, traced through the layout and the counts
// it reads back.
TEST(DomainView, LayoutIsReadBackAfterThePassSettles) {
    DomainSettings s;
    s.kind = qztool::DomainKind::Length;
    s.method = "ocfe2";
    s.sections = 2;
    s.highestOrder = 2;
    s.sectionLocation[2] = 0.3;
    s.sectionSpacing[1] = 0.1;
    Made made(LENGTHDOMAINFactory());
    qztool::DomainLayout l;
    std::string error;
    ASSERT_TRUE(qztool::LayOutDomain(*made.domain, s, l, error)) << error;
    EXPECT_EQ(l.typeId, "Model LENGTHDOMAIN\tV12");
    EXPECT_EQ(l.method, "OCFE2");  // given as its valid list writes it
    EXPECT_EQ(l.runs, 2);  // the given location is in place before the first run
    EXPECT_EQ(l.polyPoints, 1);
    EXPECT_EQ(l.polyPoint, std::vector<double>{0.5});
    ASSERT_EQ(l.section.size(), 2u);
    EXPECT_EQ(l.section[0].nodeCount, 4);  // 0.3 / 0.1 = 3, rounded up to an even count
    EXPECT_EQ(l.section[1].nodeCount, 12);  // 0.7 / 0.0625 = 11.2
    // Section 2's first node is 4, which equals section 1's node count, so node indices run on
    // across sections.
    EXPECT_EQ(l.section[1].base, 4);
    EXPECT_EQ(l.section[0].interior, (std::vector<int>{1, 3}));
    // ENDNODE 16 is 4 + 12, the two sections' counts added, which gives nodes 0..16 and 17
    // locations.
    EXPECT_EQ(l.endNode, 16);
    ASSERT_EQ(l.nodes.size(), 17u);
    // Node 4 is section 2's first node, placed at its given location 0.3.
    EXPECT_EQ(l.nodes[4], 0.3);
    EXPECT_EQ(l.nodes[16], 1.0);
    // The given location is still marked user-given after the pass settles.
    EXPECT_TRUE((*(*made.domain->SECTION)(2).LOCATION).IsUserGiven());
}

// A pass that made a NaN never settles (a NaN never equals itself); the
// message names the value that is not a number.
TEST(DomainView, UnsettledPassNamesTheValueThatIsNotANumber) {
    // A NaN location is not refused up front; it reaches the pass, which then cannot settle.
    DomainSettings s;
    s.sections = 2;
    s.sectionLocation[2] = std::nan("");
    Made made(DOMAINFactory());
    qztool::DomainLayout l;
    std::string error;
    EXPECT_FALSE(qztool::LayOutDomain(*made.domain, s, l, error));
    EXPECT_NE(error.find("did not settle"), std::string::npos) << error;
    EXPECT_NE(error.find("LOCATION of section 2 is not a number"), std::string::npos) << error;
}

// A settled layout whose sections are reversed, empty or not finite is
// refused, naming the section or the value.
TEST(DomainView, LayoutsWithEmptyReversedOrNonFiniteSectionsAreRefused) {
    // Two sections of length 0.5 with spacing 0.25 and two elements each, over nodes 0 to 1 in
    // steps of 0.25.
    qztool::DomainLayout good;
    good.length = 1;
    good.spacing = 0.25;
    good.section = {{1, 0.0, 0.5, 0.25, 0.25, 0.25, 2, 0, 2, {}}, {2, 0.5, 0.5, 0.25, 0.25, 0.25, 2, 2, 2, {}}};
    good.nodes = {0, 0.25, 0.5, 0.75, 1};
    std::string error;
    EXPECT_TRUE(qztool::CheckDomainLayout(good, error)) << error;
    // An empty result from FirstNotANumber means no value in the layout is NaN.
    EXPECT_EQ(qztool::FirstNotANumber(good), "");

    struct Case {
        void (*spoil)(qztool::DomainLayout&);
        const char* message;
    } cases[] = {
        {[](qztool::DomainLayout& l) { l.section[1].location = 0; }, "section 2 starts at 0, not after section 1"},
        {[](qztool::DomainLayout& l) { l.section[0].length = 0; }, "section 1 has length 0"},
        {[](qztool::DomainLayout& l) { l.section[1].elementLength = -0.25; }, "section 2 has element length -0.25"},
        {[](qztool::DomainLayout& l) { l.section[1].location = 1.5; }, "section 2 starts at 1.5, not inside"},
        {[](qztool::DomainLayout& l) { l.section[1].spacingUsed = INFINITY; }, "SPACINGUSED of section 2 is inf"},
        {[](qztool::DomainLayout& l) { l.nodes[3] = NAN; }, "the location of node 3 is nan"},
    };
    // Each case copies the good layout and spoils one field, so the message it expects comes from
    // that field alone.
    for (const Case& c : cases) {
        qztool::DomainLayout l = good;
        c.spoil(l);
        error.clear();
        EXPECT_FALSE(qztool::CheckDomainLayout(l, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    qztool::DomainLayout l = good;
    // The NaN is named by its domain property and its section, numbered from 1.
    l.section[1].length = NAN;
    EXPECT_EQ(qztool::FirstNotANumber(l), "LENGTH of section 2");
}

// The default BFD1 domain has length 1 and spacing 0.125, so 1 / 0.125 = 8 intervals, nodes 0..8,
// and interior {1..7} printed as a range.
TEST(DomainView, TextAndJsonOfTheDefaultDomain) {
    Made made(DOMAINFactory());
    qztool::DomainLayout l;
    std::string error;
    ASSERT_TRUE(qztool::LayOutDomain(*made.domain, DomainSettings{}, l, error)) << error;
    EXPECT_EQ(qztool::FormatDomainText(l),
              "Model DOMAIN V12: method BFD1, 1 section, length 1, spacing 0.125, highest derivative order 1, "
              "boundary Backward\n"
              "minimum node count 2, points per element 0; assignment pass run 2 times, the last changing nothing\n"
              "\n"
              "section  location  length  intervals  first node  spacing  elements  element length  interior nodes\n"
              "1               0       1          8           0    0.125         8           0.125  {1..7}\n"
              "\n"
              "ENDNODE 8\n"
              "INTERIOR {1..7}\n"
              "\n"
              "node  location\n"
              "0     0\n1     0.125\n2     0.25\n3     0.375\n4     0.5\n5     0.625\n6     0.75\n7     0.875\n"
              "8     1\n");
    // The JSON is checked by fragments, so its key order and spacing are not fixed by this test.
    const std::string json = qztool::FormatDomainJson(l);
    for (const char* part :
         {"\"typeId\": \"Model DOMAIN\\tV12\"", "\"DISCRETIZATIONMETHOD\": \"BFD1\"", "\"NUMPOLYPOINTS\": 0",
          "\"POLYPOINT\": []", "\"NODECOUNT\": 8", "\"ELEMENTLENGTH\": 0.125", "\"INTERIOR\": [1, 2, 3, 4, 5, 6, 7]",
          "\"ENDNODE\": 8", "\"VALUE\": [0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1]"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

// Reals print with as many digits as the value needs and integers print bare. Three or more
// consecutive nodes collapse to a..b, while a pair stays listed.
TEST(DomainView, NumbersAndNodeSetsArePrintedExactlyAndShort) {
    EXPECT_EQ(qztool::FormatReal(0.07043999999999997), "0.07043999999999997");
    EXPECT_EQ(qztool::FormatReal(1.0), "1");
    EXPECT_EQ(qztool::FormatReal(1e-7), "1e-07");
    EXPECT_EQ(qztool::FormatNodeSet({}), "{}");
    EXPECT_EQ(qztool::FormatNodeSet({4}), "{4}");
    EXPECT_EQ(qztool::FormatNodeSet({1, 2}), "{1, 2}");
    EXPECT_EQ(qztool::FormatNodeSet({1, 2, 3, 5, 7, 8, 9, 10}), "{1..3, 5, 7..10}");
    EXPECT_EQ(qztool::FormatNodeSet({1, 3, 5, 7}), "{1, 3, 5, 7}");
    // A run that ends at INT_MAX is still closed as one range.
    EXPECT_EQ(qztool::FormatNodeSet({INT_MAX - 2, INT_MAX - 1, INT_MAX}),
              "{" + std::to_string(INT_MAX - 2) + ".." + std::to_string(INT_MAX) + "}");
}

// ---- the command of the host program --------------------------------------------

std::string ProgramPath() {
    // The QZ_BIN_DIR environment variable comes first; the compile-time QZ_BIN_DIR is used only
    // when the variable is unset or empty.
    const char* dir = std::getenv("QZ_BIN_DIR");
#ifdef QZ_BIN_DIR
    if (!dir || !*dir) dir = QZ_BIN_DIR;
#endif
    // An empty path means no directory is known, and SetUp then skips these tests.
    return dir ? std::string(dir) + "/qzhostprog" : std::string();
}

struct ProgramRun {
    int status = -1;
    // The program's output streams are captured into this one string, in the order it writes them.
    std::string output;  // stdout and stderr together
};

// Arguments are split on whitespace, so no argument passed here can contain a space.
ProgramRun RunProgram(const std::string& args) {
    ProgramRun r;
    std::vector<std::string> argv;
    std::istringstream words(args);
    for (std::string word; words >> word;) argv.push_back(word);
    std::string error;
    // A negative status means the program could not be run, and the reason is appended to the
    // output so the failed expectations print it.
    r.status = qzhost::RunProgram(ProgramPath(), argv, r.output, nullptr, error);
    if (r.status < 0) r.output += error;
    return r;
}

class DomainCommand : public ::testing::Test {
protected:
    // Skips rather than fails when the host program is absent, checking the path with the
    // platform's executable suffix added.
    void SetUp() override {
        const std::string path = ProgramPath();
        if (path.empty() || !qzhost::IsFile(path + qzhost::kExecutableSuffix))
            GTEST_SKIP() << "no host program at " << path;
    }
};

TEST_F(DomainCommand, PrintsTheLayoutAsTextAndJson) {
    // Node 1 appears at 0.07043999999999997, printed to every digit as FormatReal does.
    ProgramRun text = RunProgram("domain --method OCFE3");
    EXPECT_EQ(text.status, 0) << text.output;
    for (const char* part : {"Model DOMAIN V12: method OCFE3", "points per element 2 at 0.21132 0.78868",
                             "ENDNODE 9", "1     0.07043999999999997", "3     0.3333333333333333"})
        EXPECT_NE(text.output.find(part), std::string::npos) << part << "\n" << text.output;

    // Angle kind with two sections, section 2 at 0.5 and highest order 2, read back through the
    // JSON output.
    ProgramRun json = RunProgram("domain --kind angle --sections 2 --section-location 2=0.5 --hod 2 --json");
    EXPECT_EQ(json.status, 0) << json.output;
    for (const char* part : {"\"typeId\": \"Model ANGLEDOMAIN\\tV12\"", "\"NUMSECTIONS\": 2", "\"ENDNODE\": 16",
                             "\"LOCATION\": 0.5", "\"INTERIOR\": [1, 2, 3, 4, 5, 6, 7, 9,"})
        EXPECT_NE(json.output.find(part), std::string::npos) << part << "\n" << json.output;
}

TEST_F(DomainCommand, RefusesBadSettingsWithAClearMessage) {
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"domain --method CFD3", "unknown discretization method \"CFD3\""},
        {"domain --length -2", "--length: the length must be a positive finite number, got '-2'"},
        {"domain --spacing 0", "--spacing: the spacing must be a positive finite number, got '0'"},
        {"domain --section-spacing 2=0.1", "section 2 is out of range: the domain has 1 section"},
        {"domain --boundary Sideways", "unknown element boundary condition \"Sideways\""},
        {"domain --frobnicate", "unknown option '--frobnicate'"},
    };
    // Status 2 and no ENDNODE in the output show that each refusal happens before any layout is
    // printed.
    for (const Case& c : cases) {
        ProgramRun r = RunProgram(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("ENDNODE"), std::string::npos) << c.args;
    }
}

}  // namespace
