// Which elements the equations of the two-dimensional distribution define
// and read, against the index sets that its assignment pass gives the
// arrays. On layouts whose domain order is at least the used order:
// - every equation defines (its first term) and reads only elements of the
//   index sets;
// - every element of the derivative and integral index sets is defined,
//   except the documented ones: with a used y order below 2, D2DY2 keeps the
//   elements {0} x IY that no equation defines, and with a used order 0 DDX
//   (DDY) keeps {0} x [0 : EY];
// - the equations outnumber the elements by exactly the derivative-continuity
//   rows: each a second row for a DDX or DDY element at a shared node, where
//   that node has no second-derivative element.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "distribution2d/block_roles_2d.h"
#include "tests/coverage_check.h"
#include "tests/distribution2d_test_support.h"
#include "tests/method_settings.h"

namespace {

using domaintest::DomainSettings;
using d2test::Rig;
using d2test::TermId;
namespace role = qz::d2::role;

using qztest::kMethodCount;
using qztest::kMethods;

std::set<TermId> Product(const char* array, const SUValue& a, const SUValue& b) {
    std::set<TermId> out;
    for (int i : a.Ints())
        for (int j : b.Ints()) out.insert({array, i, j});
    return out;
}

// The index set of every array, as the distribution holds them.
std::map<std::string, std::set<TermId>> IndexSets(QZ_DISTRIBUTION2D& d) {
    std::map<std::string, std::set<TermId>> s;
    s["VALUE"] = Product("VALUE", d.QZ_VALUE_SET1.v(), d.QZ_VALUE_SET2.v());
    s["DDX"] = Product("DDX", d.QZ_DDX_SET1.v(), d.QZ_DDX_SET2.v());
    s["DDY"] = Product("DDY", d.QZ_DDY_SET1.v(), d.QZ_DDY_SET2.v());
    s["D2DX2"] = Product("D2DX2", d.QZ_D2DX2_SET1.v(), d.QZ_D2DX2_SET2.v());
    s["D2DY2"] = Product("D2DY2", d.QZ_D2DY2_SET1.v(), (*d.YDOMAIN).INTERIOR.v());
    s["IDX"] = Product("IDX", d.QZ_IDX_SET1.v(), d.QZ_IDX_SET2.v());
    s["IDY"] = Product("IDY", d.QZ_IDY_SET1.v(), d.QZ_IDY_SET2.v());
    s["IDXDY"] = Product("IDXDY", d.QZ_IDXDY_SET1.v(), d.QZ_IDXDY_SET2.v());
    return s;
}

// The rule numbers of the derivative-continuity rows, through the blocks.
std::set<int> ContinuityRules() {
    using namespace qz::d2;
    const std::pair<const qz::rules::Block*, std::size_t> rows[] = {
        {&kBfd1X, role::bfd1::Continuity},           {&kBfd1Y, role::bfd1::Continuity},
        {&kBfd2X, role::bfd2::Continuity},           {&kBfd2Y, role::bfd2::Continuity},
        {&kFfd1X, role::ffd1::Continuity},           {&kFfd1Y, role::ffd1::Continuity},
        {&kFfd2X, role::ffd2::Continuity},           {&kFfd2Y, role::ffd2::Continuity},
        {&kCfd2X, role::cfd2::Continuity},           {&kCfd2Y, role::cfd2::Continuity},
        {&kCfd4X, role::cfd4::Continuity},           {&kCfd4Y, role::cfd4::Continuity},
        {&kUbfd4X, role::ubfd4::Continuity},         {&kUbfd4Y, role::ubfd4::Continuity},
        {&kOcfe2X, role::ocfe2_x::ContinuityBackward}, {&kOcfe2X, role::ocfe2_x::ContinuityForward},
        {&kOcfe2Y, role::ocfe2_y::ContinuityBackward}, {&kOcfe2Y, role::ocfe2_y::ContinuityForward},
        {&kOcfe3X, role::ocfe3_x::ContinuityBackward}, {&kOcfe3X, role::ocfe3_x::ContinuityForward},
        {&kOcfe3Y, role::ocfe3_y::ContinuityBackward}, {&kOcfe3Y, role::ocfe3_y::ContinuityForward},
        {&kOcfe4X, role::ocfe4_x::ContinuityBackward}, {&kOcfe4X, role::ocfe4_x::ContinuityForward},
        {&kOcfe4Y, role::ocfe4_y::ContinuityBackward}, {&kOcfe4Y, role::ocfe4_y::ContinuityForward},
    };
    std::set<int> out;
    for (const auto& [block, pos] : rows) out.insert((*block)[pos].number);
    return out;
}

struct Layout {
    std::string name;
    DomainSettings x, y;
};

DomainSettings Dom(const char* method, const char* ebc, int hod, int sections) {
    DomainSettings d;
    d.method = method;
    d.ebc = ebc;
    d.hod = hod;
    d.sections = sections;
    if (sections == 2) {
        d.locations = {0.4};
        d.sectionSpacing = {0.1, 0.05};
    } else if (sections == 3) {
        d.locations = {0.3, 0.55};
        d.sectionSpacing = {0.05, 0.0625, 0.03};
    }
    return d;
}

TEST(Distribution2DCoverage, EquationsDefineTheIndexSetsAndContinuityRowsAreTheExcess) {
    const std::set<int> continuityRules = ContinuityRules();
    const std::set<std::string> defined = {"DDX", "DDY", "D2DX2", "D2DY2", "IDX", "IDY", "IDXDY"};
    const std::map<std::string, std::string> secondOf = {{"DDX", "D2DX2"}, {"DDY", "D2DY2"}};
    int documentedUndefined = 0, continuityRows = 0;
    for (int k = 0; k < kMethodCount; ++k) {
        // The domain's order and the used order of both axes, at most the domain's.
        for (const auto& [hod, used] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 2}}) {
            for (const char* ebc : {"Backward", "Forward"}) {
                const char* xm = kMethods[k];
                const char* ym = kMethods[(k + 4) % kMethodCount];
                const std::string where = std::string("x ") + xm + " / y " + ym + " HOD " + std::to_string(hod) +
                                          " used " + std::to_string(used) + " " + ebc;
                d2test::DistSettings ds;
                ds.usedX = ds.usedY = used;
                ds.integrals = {"idx", "idy", "idxdy"};
                Rig rig(Dom(xm, ebc, hod, 3), Dom(ym, ebc, hod, 2), ds);
                rig.Run();
                const QZ_EquationSystem& sys = rig.system;
                ASSERT_TRUE(sys.Problems().empty()) << where;
                const std::map<std::string, std::set<TermId>> sets = IndexSets(*rig.dist);

                qztest::Coverage c;
                qztest::CheckCoverage(sys, sets, defined, continuityRules, secondOf, where, c);
                if (HasFatalFailure()) return;
                const int continuity = c.continuity;
                // Elements defined twice: the continuity rows, on DDX or DDY,
                // where the node has no second-derivative element.
                EXPECT_EQ(c.excess, continuity) << where;
                if (used == 2) {
                    EXPECT_GT(continuity, 0) << where;
                }
                continuityRows += continuity;

                // Every element is defined, but for the documented ones.
                const std::set<TermId> undefined = qztest::Undefined(sets, defined, c);
                // With a used y order below 2, D2DY2 keeps the x index 0 on the
                // y domain's INTERIOR; with a used order 0, DDX and DDY keep the
                // x index 0 on every y node.
                std::set<TermId> documented;
                if (rig.dist->HIGHESTORDERYDERIVATIVEUSED.v() <= 1)
                    for (int j : rig.y->INTERIOR.v().Ints()) documented.insert({"D2DY2", 0, j});
                for (int j = 0; j <= rig.EndY(); ++j) {
                    if (rig.dist->HIGHESTORDERXDERIVATIVEUSED.v() <= 0) documented.insert({"DDX", 0, j});
                    if (rig.dist->HIGHESTORDERYDERIVATIVEUSED.v() <= 0) documented.insert({"DDY", 0, j});
                }
                EXPECT_EQ(undefined, documented) << where << ": " << undefined.size() << " undefined";
                documentedUndefined += static_cast<int>(documented.size());
                EXPECT_EQ(static_cast<int>(sys.ExpressionCount()) - static_cast<int>(c.rows.size()), continuity) << where;
            }
        }
    }
    EXPECT_GT(documentedUndefined, 0);
    EXPECT_GT(continuityRows, 0);
}

}  // namespace
