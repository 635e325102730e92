// The equation walk of the two-dimensional distribution on a plain view:
// the blocks' rule positions, the instance order of the worked layouts, the
// integral guards, the method dispatch, the CFD4 spacing comparison and the
// collocation continuity rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "distribution1d/walk_1d.h"
#include "distribution2d/block_roles_2d.h"
#include "distribution2d/rules_2d.h"
#include "distribution2d/size_bound_2d.h"
#include "distribution2d/walk_2d.h"
#include "tests/axis_layout.h"
#include "tests/fake_axis_view.h"

namespace {

using qz::d2::Axis;
using qz::rules::Bindings;
using qz::rules::Block;
using qz::rules::Rule;
namespace role = qz::d2::role;

using qztest::AxisLayout;
using qztest::Fd;
using qztest::Ocfe;

using FakeView = qztest::FakeAxisView<Axis, 2>;

static_assert(qz::d2::View2D<FakeView>);

// Records "rule@x,y" per instance: the rule and the element its first term
// (the defined element) names.
struct Recorder {
    std::vector<const Rule*> rules;
    std::vector<std::string> at;
    void equation(const Rule& r, const Bindings& b) {
        rules.push_back(&r);
        const qz::rules::Term t = qz::rules::resolve(r.terms[0], b);
        at.push_back(std::to_string(r.number) + "@" + std::to_string(t.idx[0]) + "," + std::to_string(t.idx[1]));
    }
    std::string Text() const {
        std::string out;
        for (const std::string& s : at) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    std::map<int, int> Count() const {
        std::map<int, int> c;
        for (const Rule* r : rules) ++c[r->number];
        return c;
    }
};

Recorder Walk(const FakeView& v) {
    Recorder rec;
    qz::d2::walk(v, rec);
    return rec;
}

// ---------------------------------------------------------------------------
// Every block holds its rules in number order in its group, and the named
// positions stand on the rules the walk means by them.

struct BlockCase {
    const Block* block;
    int first, last, group;
};

TEST(Walk2D, BlocksHoldTheirRulesInNumberOrderAndGroup) {
    const BlockCase cases[] = {
        {&qz::d2::kStart2D, 1, 4, 0},     {&qz::d2::kBfd1X, 5, 9, 4},       {&qz::d2::kBfd1Y, 10, 15, 5},
        {&qz::d2::kBfd2X, 16, 22, 6},     {&qz::d2::kBfd2Y, 23, 31, 7},     {&qz::d2::kFfd1X, 32, 36, 8},
        {&qz::d2::kFfd1Y, 37, 42, 9},     {&qz::d2::kFfd2X, 43, 49, 10},    {&qz::d2::kFfd2Y, 50, 58, 11},
        {&qz::d2::kCfd2X, 59, 66, 12},    {&qz::d2::kCfd2Y, 67, 76, 13},    {&qz::d2::kCfd4X, 77, 94, 14},
        {&qz::d2::kCfd4Y, 95, 116, 15},   {&qz::d2::kUbfd4X, 117, 129, 16}, {&qz::d2::kUbfd4Y, 130, 146, 17},
        {&qz::d2::kOcfe2X, 147, 156, 18}, {&qz::d2::kOcfe2Y, 157, 168, 19}, {&qz::d2::kOcfe3X, 169, 181, 20},
        {&qz::d2::kOcfe3Y, 182, 197, 21}, {&qz::d2::kOcfe4X, 198, 213, 22}, {&qz::d2::kOcfe4Y, 214, 233, 23},
    };
    int total = 0;
    for (const BlockCase& c : cases) {
        ASSERT_EQ(c.block->size(), static_cast<std::size_t>(c.last - c.first + 1)) << "block from " << c.first;
        for (std::size_t k = 0; k < c.block->size(); ++k) {
            const Rule& r = (*c.block)[k];
            EXPECT_EQ(r.number, c.first + static_cast<int>(k));
            EXPECT_EQ(std::string(r.name), "QZ_Eqn" + std::to_string(r.number));
            if (c.group != 0) {
                EXPECT_EQ(r.group, c.group) << r.number;
            }
        }
        total += static_cast<int>(c.block->size());
    }
    EXPECT_EQ(total, 233);
    // The start rules: groups 1, 2, 3, 3.
    EXPECT_EQ(qz::d2::kStart2D[role::start::IdxFirstColumn].group, 1);
    EXPECT_EQ(qz::d2::kStart2D[role::start::IdyFirstRow].group, 2);
    EXPECT_EQ(qz::d2::kStart2D[role::start::IdxdyFirstColumn].group, 3);
    EXPECT_EQ(qz::d2::kStart2D[role::start::IdxdyFirstRow].group, 3);
}

struct RoleCase {
    const Block* block;
    std::size_t position;
    int number;
};

TEST(Walk2D, NamedPositionsStandOnTheirRules) {
    using namespace qz::d2;
    const RoleCase cases[] = {
        {&kBfd1X, role::bfd1::Continuity, 8},          {&kBfd1Y, role::bfd1::IntegralXY, 15},
        {&kFfd1X, role::ffd1::End, 33},                {&kFfd1Y, role::ffd1::IntegralXY, 42},
        {&kBfd2X, role::bfd2::Integral, 21},           {&kBfd2Y, role::bfd2::IntegralXY, 30},
        {&kFfd2X, role::ffd2::Continuity, 47},         {&kFfd2Y, role::ffd2::IntegralXY, 57},
        {&kCfd2X, role::cfd2::Across, 62},             {&kCfd2Y, role::cfd2::IntegralXY, 75},
        {&kCfd4X, role::cfd4::BeforeEnd, 82},          {&kCfd4X, role::cfd4::End, 83},
        {&kCfd4X, role::cfd4::BoundaryAcross, 84},     {&kCfd4X, role::cfd4::NearBoundary, 86},
        {&kCfd4X, role::cfd4::Continuity, 90},         {&kCfd4X, role::cfd4::Integral, 91},
        {&kCfd4Y, role::cfd4::Continuity, 108},        {&kCfd4Y, role::cfd4::IntegralXY, 113},
        {&kUbfd4X, role::ubfd4::Continuity, 125},      {&kUbfd4Y, role::ubfd4::IntegralXY, 143},
        {&kOcfe2X, role::ocfe2_x::Second, 152},        {&kOcfe2X, role::ocfe2_x::ContinuityForward, 154},
        {&kOcfe2Y, role::ocfe2_y::ContinuityBackward, 162}, {&kOcfe2Y, role::ocfe2_y::Second, 164},
        {&kOcfe2Y, role::ocfe2_y::IntegralXY, 167},    {&kOcfe3X, role::ocfe3_x::LeftEnd, 174},
        {&kOcfe3X, role::ocfe3_x::ContinuityBackward, 175}, {&kOcfe3X, role::ocfe3_x::Second, 177},
        {&kOcfe3Y, role::ocfe3_y::Second, 188},        {&kOcfe3Y, role::ocfe3_y::ContinuityForward, 191},
        {&kOcfe3Y, role::ocfe3_y::IntegralXY, 195},    {&kOcfe4X, role::ocfe4_x::RightEnd, 203},
        {&kOcfe4X, role::ocfe4_x::ContinuityForward, 206}, {&kOcfe4X, role::ocfe4_x::Integral, 210},
        {&kOcfe4Y, role::ocfe4_y::Second, 221},        {&kOcfe4Y, role::ocfe4_y::ContinuityBackward, 224},
        {&kOcfe4Y, role::ocfe4_y::Integral, 226},      {&kOcfe4Y, role::ocfe4_y::IntegralXY, 230},
    };
    for (const RoleCase& c : cases) EXPECT_EQ((*c.block)[c.position].number, c.number);
}

// ---------------------------------------------------------------------------
// Instance order. The other axis has its nodes 0 and 1 and names no method,
// so the X block runs on the lines y = 0 and y = 1 (both in S0 + IY + {EY}).

struct OrderCase {
    const char* name;
    FakeView view;
    const char* expected;
};

FakeView XOnly(AxisLayout x, std::set<std::string> integrals = {}) {
    FakeView v;
    v.axes[0] = std::move(x);
    v.integrals = std::move(integrals);
    return v;
}
FakeView YOnly(AxisLayout y, std::vector<int> xInterior = {}) {
    FakeView v;
    v.axes[0].nc = {2};
    v.axes[0].interior = std::move(xInterior);
    v.axes[1] = std::move(y);
    return v;
}

TEST(Walk2D, WorkedLayoutsGiveTheirInstanceOrder) {
    const std::vector<OrderCase> cases = {
        {"BFD1 X {2,2} UX=2 idx", XOnly(Fd("BFD1", {2, 2}, 2), {"idx"}),
         "1@0,0 1@0,1 "
         "5@0,0 6@1,0 6@2,0 6@3,0 6@4,0 5@0,1 6@1,1 6@2,1 6@3,1 6@4,1 "
         "7@1,0 7@1,1 7@3,0 7@3,1 8@2,0 8@2,1 "
         "9@1,0 9@2,0 9@3,0 9@4,0 9@1,1 9@2,1 9@3,1 9@4,1"},
        {"FFD1 X {2,2} UX=2", XOnly(Fd("FFD1", {2, 2}, 2)),
         "32@0,0 32@1,0 32@2,0 32@3,0 33@4,0 32@0,1 32@1,1 32@2,1 32@3,1 33@4,1 "
         "34@1,0 34@1,1 35@2,0 35@2,1 34@3,0 34@3,1"},
        {"BFD2 X {2,2} UX=2 idxdy", XOnly(Fd("BFD2", {2, 2}, 2, 1), {"idxdy"}),
         "1@0,0 1@0,1 3@0,0 3@0,1 4@1,0 4@2,0 4@3,0 4@4,0 "
         "16@0,0 17@1,0 18@2,0 17@3,0 18@4,0 16@0,1 17@1,1 18@2,1 17@3,1 18@4,1 "
         "19@1,0 19@1,1 19@3,0 19@3,1 20@2,0 20@2,1 "
         "21@1,0 22@2,0 21@3,0 22@4,0 21@1,1 22@2,1 21@3,1 22@4,1"},
        {"FFD2 X {2,2} UX=2", XOnly(Fd("FFD2", {2, 2}, 2, 1)),
         "43@0,0 44@1,0 43@2,0 44@3,0 45@4,0 43@0,1 44@1,1 43@2,1 44@3,1 45@4,1 "
         "46@1,0 46@1,1 47@2,0 47@2,1 46@3,0 46@3,1"},
        {"CFD2 X {2,2} UX=1", XOnly(Fd("CFD2", {2, 2}, 1, 1)),
         "59@0,0 60@1,0 62@2,0 60@3,0 61@4,0 59@0,1 60@1,1 62@2,1 60@3,1 61@4,1"},
        {"CFD2 X {2,2} UX=2", XOnly(Fd("CFD2", {2, 2}, 2, 1)),
         "59@0,0 60@1,0 61@2,0 60@3,0 61@4,0 59@0,1 60@1,1 61@2,1 60@3,1 61@4,1 "
         "63@1,0 63@1,1 63@3,0 63@3,1 64@2,0 64@2,1"},
        {"CFD4 X {4,4} UX=2", XOnly(Fd("CFD4", {4, 4}, 2, 3)),
         "77@0,0 78@1,0 81@2,0 82@3,0 83@4,0 78@5,0 81@6,0 82@7,0 83@8,0 "
         "77@0,1 78@1,1 81@2,1 82@3,1 83@4,1 78@5,1 81@6,1 82@7,1 83@8,1 "
         "87@1,0 88@2,0 89@3,0 87@1,1 88@2,1 89@3,1 87@5,0 88@6,0 89@7,0 87@5,1 88@6,1 89@7,1 90@4,0 90@4,1"},
        {"UBFD4 X {4,4} UX=2", XOnly(Fd("UBFD4", {4, 4}, 2, 3)),
         "117@0,0 118@1,0 119@2,0 120@3,0 121@4,0 118@5,0 119@6,0 120@7,0 121@8,0 "
         "117@0,1 118@1,1 119@2,1 120@3,1 121@4,1 118@5,1 119@6,1 120@7,1 121@8,1 "
         "122@1,0 123@2,0 124@3,0 122@1,1 123@2,1 124@3,1 122@5,0 123@6,0 124@7,0 122@5,1 123@6,1 124@7,1 "
         "125@4,0 125@4,1"},
        {"OCFE2 X {4} Backward UX=HX=2 idx", XOnly(Ocfe("OCFE2", {4}, 1, "Backward", 2, 2), {"idx"}),
         "1@0,0 1@0,1 "
         "147@0,0 149@1,0 150@2,0 149@3,0 150@4,0 147@0,1 149@1,1 150@2,1 149@3,1 150@4,1 "
         "152@1,0 152@1,1 152@3,0 152@3,1 153@2,0 153@2,1 "
         "155@1,0 156@2,0 155@3,0 156@4,0 155@1,1 156@2,1 155@3,1 156@4,1"},
        {"OCFE2 X {2} Forward UX=HX=2", XOnly(Ocfe("OCFE2", {2}, 1, "Forward", 2, 2)),
         "148@2,0 149@1,0 151@0,0 148@2,1 149@1,1 151@0,1 152@1,0 152@1,1"},
        {"OCFE3 X {6} Backward UX=HX=2", XOnly(Ocfe("OCFE3", {6}, 2, "Backward", 2, 2)),
         "169@0,0 171@1,0 172@2,0 173@3,0 171@4,0 172@5,0 173@6,0 "
         "169@0,1 171@1,1 172@2,1 173@3,1 171@4,1 172@5,1 173@6,1 "
         "177@1,0 178@2,0 177@1,1 178@2,1 175@3,0 175@3,1 177@4,0 178@5,0 177@4,1 178@5,1"},
        {"OCFE4 X {8} Backward UX=HX=2", XOnly(Ocfe("OCFE4", {8}, 3, "Backward", 2, 2)),
         "198@0,0 200@1,0 201@2,0 202@3,0 203@4,0 200@5,0 201@6,0 202@7,0 203@8,0 "
         "198@0,1 200@1,1 201@2,1 202@3,1 203@4,1 200@5,1 201@6,1 202@7,1 203@8,1 "
         "207@1,0 208@2,0 209@3,0 207@1,1 208@2,1 209@3,1 205@4,0 205@4,1 "
         "207@5,0 208@6,0 209@7,0 207@5,1 208@6,1 209@7,1"},
        // Y blocks: x runs over [0 : 2]; S0 + IX + {EX} is {0, 2} where IX is
        // given empty of node 1 (here {2} stands for "no inner node").
        {"BFD1 Y {2,2} UY=2", YOnly(Fd("BFD1", {2, 2}, 2), {2}),
         "10@0,0 11@0,1 11@0,2 11@0,3 11@0,4 10@1,0 11@1,1 11@1,2 11@1,3 11@1,4 "
         "10@2,0 11@2,1 11@2,2 11@2,3 11@2,4 "
         "12@0,1 12@2,1 12@0,3 12@2,3 13@0,2 13@2,2"},
        {"OCFE2 Y {4} Backward UY=HY=2", YOnly(Ocfe("OCFE2", {4}, 1, "Backward", 2, 2), {2}),
         "157@0,0 159@0,1 160@0,2 159@0,3 160@0,4 157@1,0 159@1,1 160@1,2 159@1,3 160@1,4 "
         "157@2,0 159@2,1 160@2,2 159@2,3 160@2,4 "
         "164@0,1 164@2,1 162@0,2 162@2,2 164@0,3 164@2,3"},
        {"OCFE3 Y {6} Backward UY=HY=2", YOnly(Ocfe("OCFE3", {6}, 2, "Backward", 2, 2), {2}),
         "182@0,0 184@0,1 185@0,2 186@0,3 184@0,4 185@0,5 186@0,6 "
         "182@1,0 184@1,1 185@1,2 186@1,3 184@1,4 185@1,5 186@1,6 "
         "182@2,0 184@2,1 185@2,2 186@2,3 184@2,4 185@2,5 186@2,6 "
         "188@0,1 189@0,2 188@2,1 189@2,2 188@0,4 189@0,5 188@2,4 189@2,5 190@0,3 190@2,3"},
        {"CFD4 Y {4,4} UY=2", YOnly(Fd("CFD4", {4, 4}, 2, 3), {2}),
         "95@0,0 96@0,1 99@0,2 100@0,3 101@0,4 96@0,5 99@0,6 100@0,7 101@0,8 "
         "95@1,0 96@1,1 99@1,2 100@1,3 101@1,4 96@1,5 99@1,6 100@1,7 101@1,8 "
         "95@2,0 96@2,1 99@2,2 100@2,3 101@2,4 96@2,5 99@2,6 100@2,7 101@2,8 "
         "105@0,1 106@0,2 107@0,3 105@2,1 106@2,2 107@2,3 "
         "105@0,5 106@0,6 107@0,7 105@2,5 106@2,6 107@2,7 108@0,4 108@2,4"},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(Walk(c.view).Text(), c.expected) << c.name;
}

// ---------------------------------------------------------------------------
// Integral guards: the start rules and which integral rows each block gives.

struct IntegralCase {
    std::set<std::string> integrals;
    std::map<int, int> counts;  // rule -> instances
};

TEST(Walk2D, IntegralsFollowTheirOwnTests) {
    // x: BFD1 {2} (EX = 2), y: BFD1 {3} (EY = 3), no derivatives.
    FakeView v;
    v.axes[0] = Fd("BFD1", {2}, 0);
    v.axes[1] = Fd("bfd1", {3}, 0);
    const std::vector<IntegralCase> cases = {
        {{}, {}},
        {{"None"}, {}},
        {{"idx"}, {{1, 4}, {9, 2 * 4}}},
        {{"idy"}, {{2, 3}, {14, 3 * 3}}},
        // IDX rows for "idxdy" alone; IDXDY from x = 1; the corner once.
        {{"idxdy"}, {{1, 4}, {3, 4}, {4, 2}, {9, 8}, {15, 2 * 3}}},
        {{"idx", "idy", "idxdy"}, {{1, 4}, {2, 3}, {3, 4}, {4, 2}, {9, 8}, {14, 9}, {15, 6}}},
    };
    for (const IntegralCase& c : cases) {
        v.integrals = c.integrals;
        EXPECT_EQ(Walk(v).Count(), c.counts) << c.integrals.size();
    }
    // The start rules come first, IDXDY's column before its row, and the
    // corner (0, 0) only from the column.
    v.integrals = {"idxdy"};
    const std::string text = Walk(v).Text();
    EXPECT_EQ(text.rfind("1@0,0 1@0,1 1@0,2 1@0,3 3@0,0 3@0,1 3@0,2 3@0,3 4@1,0 4@2,0 9@1,0 9@2,0 ", 0), 0u) << text;
}

// Twenty independent method tests; names compare ignoring case.
TEST(Walk2D, EachAxisRunsTheBlockOfItsOwnMethod) {
    struct Case {
        const char* x;
        const char* y;
        std::set<int> groups;
    };
    const Case cases[] = {
        {"BFD1", "BFD1", {4, 5}},   {"bfd1", "Ffd1", {4, 9}},   {"OCFE2", "CFD4", {18, 15}},
        {"NONE", "BFD2", {7}},      {"ubfd4", "NONE", {16}},    {"NONE", "", {}},
        {"OCFE4", "ocfe3", {22, 21}}, {"CFD2", "cfd2", {12, 13}},
    };
    for (const Case& c : cases) {
        FakeView v;
        const int P = 3;  // every block's rows fit elements of four intervals
        v.axes[0] = Fd(c.x, {8}, 2, P);
        v.axes[1] = Fd(c.y, {8}, 2, P);
        std::set<int> groups;
        for (const Rule* r : Walk(v).rules) groups.insert(r->group);
        EXPECT_EQ(groups, c.groups) << c.x << " / " << c.y;
    }
}

// ---------------------------------------------------------------------------
// CFD4 compares neighbouring spacings exactly: equal spacings take the
// five-point rows over the boundary, anything else (one ulp, NaN) the
// two-point rows and the boundary row with both spacings.

TEST(Walk2D, Cfd4ComparesNeighbouringSpacingsExactly) {
    const double h = 0.1;
    struct Case {
        const char* name;
        double h2;
        const char* boundary;  // the rows at nodes 3, 4 and 5 of x line 0
    };
    const Case cases[] = {
        {"equal", h, "86@3,0 86@4,0 80@5,0"},
        {"unequal", 0.2, "84@4,0 85@3,0 79@5,0"},
        {"one ulp apart", std::nextafter(h, 1.0), "84@4,0 85@3,0 79@5,0"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "84@4,0 85@3,0 79@5,0"},
    };
    for (const Case& c : cases) {
        AxisLayout x = Fd("CFD4", {4, 4}, 1, 3);
        x.h = {h, c.h2};
        const std::string text = Walk(XOnly(x)).Text();
        EXPECT_EQ(text.rfind(std::string("77@0,0 78@1,0 81@2,0 ") + c.boundary + " ", 0), 0u) << c.name << ": " << text;
    }
}

// ---------------------------------------------------------------------------
// Collocation continuity rows: every element boundary inside the domain gets
// one with either boundary condition, section boundaries included; only the
// declared order 2 asks for them; a condition that is neither name gives no
// end row and no continuity row.

int CountOf(const Recorder& r, int number) {
    return static_cast<int>(std::count_if(r.rules.begin(), r.rules.end(), [&](const Rule* q) { return q->number == number; }));
}

TEST(Walk2D, CollocationContinuityRowsStandAtEveryInnerElementBoundary) {
    struct Case {
        const char* name;
        AxisLayout x;
        std::map<int, int> counts;  // rule -> instances over the two y lines
    };
    const std::vector<Case> cases = {
        // Two sections of two elements: inner boundaries at 2, 4 (shared), 6.
        {"OCFE2 Backward", Ocfe("OCFE2", {4, 4}, 1, "Backward", 2, 2), {{147, 2}, {148, 0}, {153, 6}, {154, 0}}},
        {"OCFE2 Forward", Ocfe("OCFE2", {4, 4}, 1, "forward", 2, 2), {{147, 0}, {148, 2}, {153, 0}, {154, 6}}},
        {"OCFE3 Forward", Ocfe("OCFE3", {6, 6}, 2, "Forward", 2, 2), {{170, 2}, {176, 6}}},
        {"OCFE4 Forward", Ocfe("OCFE4", {8, 8}, 3, "Forward", 2, 2), {{199, 2}, {206, 6}}},
        {"OCFE3 declared 1", Ocfe("OCFE3", {6, 6}, 2, "Backward", 2, 1), {{175, 0}, {176, 0}, {177, 8}}},
        {"OCFE3 declared 3", Ocfe("OCFE3", {6, 6}, 2, "Backward", 3, 3), {{175, 0}, {177, 8}}},
        // Neither name: every element writes its left-end row, no end row.
        {"OCFE4 neither", Ocfe("OCFE4", {8, 8}, 3, "Centre", 2, 2),
         {{198, 0}, {199, 0}, {203, 0}, {204, 8}, {205, 0}, {206, 0}}},
    };
    for (const Case& c : cases) {
        const Recorder r = Walk(XOnly(c.x));
        for (const auto& [rule, n] : c.counts) EXPECT_EQ(CountOf(r, rule), n) << c.name << " rule " << rule;
    }
    // The Forward row at the shared node 4 of OCFE2 is the right-end row of
    // section 1's last element.
    const std::string text = Walk(XOnly(Ocfe("OCFE2", {4, 4}, 1, "Forward", 2, 2))).Text();
    EXPECT_NE(text.find("154@4,0"), std::string::npos);
    EXPECT_EQ(text.find("154@8,"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The size bound: never below what the walk registers, within a small factor
// of it, and above INT32_MAX for a model whose counts could wrap; its sums
// stop short of overflowing whatever the layout says.

TEST(Walk2D, SizeBoundHoldsWhatTheWalkRegisters) {
    const std::set<std::string> selections[] = {{}, {"idx"}, {"idy"}, {"idxdy"}, {"idx", "idy", "idxdy"}};
    for (int m = 0; m < 10; ++m)
        for (int used : {0, 1, 2})
            for (const std::set<std::string>& integrals : selections) {
                const char* name = qz::equations::kMethodNames[static_cast<std::size_t>(m)];
                const bool ocfe = m >= 7;
                const int P = ocfe ? m - 6 : (m == 5 || m == 6 ? 3 : (m == 0 || m == 2 ? 0 : 1));
                const int n = (P + 1) * 2;
                FakeView v;
                v.axes[0] = Ocfe(name, {n, 2 * n}, P, "Backward", used, 2);
                v.axes[1] = Ocfe(qz::equations::kMethodNames[static_cast<std::size_t>((m + 5) % 10)], {12, 12, 8}, 3,
                                 "Forward", used, 2);
                v.integrals = integrals;
                const Recorder rec = Walk(v);
                std::int64_t nonzeros = 0;
                for (const Rule* r : rec.rules) nonzeros += static_cast<std::int64_t>(r->terms.size());
                const qz::equations::SizeBound b = qz::d2::size_bound(v);
                const auto equations = static_cast<std::int64_t>(rec.rules.size());
                std::string where = std::string(name) + " used " + std::to_string(used);
                for (const std::string& i : integrals) where += " " + i;
                EXPECT_GE(b.equations, equations) << where;
                EXPECT_GE(b.nonzeros, nonzeros) << where;
                EXPECT_LE(b.equations, 3 * equations + 64) << where;
                EXPECT_TRUE(qz::equations::fits_host_counts(b, 0)) << where;
            }
    // BFD1 on both axes, both orders, every integral: some 7 n^2 rows of up
    // to five non-zeros, so 7001 nodes per axis fit and 8001 are refused.
    for (int nodes : {7001, 8001}) {
        FakeView v;
        for (AxisLayout& a : v.axes) a = Fd("BFD1", {nodes - 1}, 2);
        v.integrals = {"idx", "idy", "idxdy"};
        EXPECT_EQ(qz::equations::fits_host_counts(qz::d2::size_bound(v), 0), nodes == 7001) << nodes;
    }
    // A layout at the ends of int does not overflow the bound.
    FakeView v;
    for (AxisLayout& a : v.axes) a = Fd("UBFD4", {INT_MAX - 1}, 2, 3);
    v.integrals = {"idx", "idy", "idxdy"};
    const qz::equations::SizeBound b = qz::d2::size_bound(v);
    EXPECT_GT(b.equations, INT32_MAX);
    EXPECT_GT(b.nonzeros, INT32_MAX);
    EXPECT_FALSE(qz::equations::fits_host_counts(b, 0));
}

}  // namespace
