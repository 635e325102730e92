// Which elements the equations of the three-dimensional distribution define
// and read, against the index sets that its assignment pass gives the
// arrays. On layouts whose domain order is at least the used order:
// - every equation defines (its first term) and reads only elements of the
//   index sets;
// - every element of the derivative and integral index sets is defined,
//   except the documented ones: with a used y (z) order of 1, D2DY2 (D2DZ2)
//   keeps the elements {0} x IY x [0 : EZ] ({0} x [0 : EY] x IZ) that no
//   equation defines, since the x set of every array is the one the order
//   scales;
// - the equations outnumber the elements by exactly the derivative-continuity
//   rows: each a second row for a DDX, DDY or DDZ element at a shared node,
//   where that node has no second-derivative element.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "distribution3d/block_roles_3d.h"
#include "tests/coverage_check.h"
#include "tests/distribution3d_test_support.h"
#include "tests/method_settings.h"
#include "tests/passes_in_step.h"

namespace {

using d3test::Rig;
using d3test::TermId;
using domaintest::DomainSettings;
namespace role = qz::d3::role;

using qztest::kMethodCount;
using qztest::kMethods;

std::set<TermId> Product(const char* array, const SUValue& a, const SUValue& b, const SUValue& c) {
    std::set<TermId> out;
    for (int i : a.Ints())
        for (int j : b.Ints())
            for (int k : c.Ints()) out.insert({array, i, j, k});
    return out;
}

// The index set of every array, as the distribution holds them.
std::map<std::string, std::set<TermId>> IndexSets(QZ_DISTRIBUTION3D& d) {
    std::map<std::string, std::set<TermId>> s;
#define QZ_SETS(A) s[#A] = Product(#A, d.QZ_##A##_SET1.v(), d.QZ_##A##_SET2.v(), d.QZ_##A##_SET3.v());
    QZ_SETS(VALUE) QZ_SETS(DDX) QZ_SETS(DDY) QZ_SETS(DDZ) QZ_SETS(D2DX2) QZ_SETS(IDX) QZ_SETS(IDY) QZ_SETS(IDZ)
    QZ_SETS(IDXDY) QZ_SETS(IDXDZ) QZ_SETS(IDYDZ) QZ_SETS(IDXDYDZ)
#undef QZ_SETS
    s["D2DY2"] = Product("D2DY2", d.QZ_D2DY2_SET1.v(), (*d.YDOMAIN).INTERIOR.v(), d.QZ_D2DY2_SET3.v());
    s["D2DZ2"] = Product("D2DZ2", d.QZ_D2DZ2_SET1.v(), d.QZ_D2DZ2_SET2.v(), (*d.ZDOMAIN).INTERIOR.v());
    return s;
}

// The rule numbers of the derivative-continuity rows, through the blocks.
std::set<int> ContinuityRules() {
    using namespace qz::d3;
    const auto all = blocks();
    const std::size_t fd[] = {role::bfd1::Continuity, role::bfd2::Continuity, role::ffd1::Continuity,
                              role::ffd2::Continuity, role::cfd2::Continuity, role::cfd4::Continuity,
                              role::ubfd4::Continuity};
    const std::pair<std::size_t, std::size_t> ocfe[] = {
        {role::ocfe2::ContinuityBackward, role::ocfe2::ContinuityForward},
        {role::ocfe3::ContinuityBackward, role::ocfe3::ContinuityForward},
        {role::ocfe4::ContinuityBackward, role::ocfe4::ContinuityForward}};
    std::set<int> out;
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t m = 0; m < 7; ++m) out.insert((*all[1 + 3 * m + a])[fd[m]].number);
        for (std::size_t m = 0; m < 3; ++m) {
            out.insert((*all[22 + 3 * m + a])[ocfe[m].first].number);
            out.insert((*all[22 + 3 * m + a])[ocfe[m].second].number);
        }
    }
    return out;
}

DomainSettings Dom(const char* method, const char* ebc, int hod, int kind) {
    DomainSettings d;
    d.method = method;
    d.ebc = ebc;
    d.hod = hod;
    if (kind == 0) {
        d.spacing = 0.25;
    } else if (kind == 1) {
        d.sections = 2;
        d.spacing = 0.125;
    } else {
        d.sections = 2;
        d.locations = {0.5};
        d.sectionSpacing = {0.125, 0.1};
    }
    return d;
}

TEST(Distribution3DCoverage, EquationsDefineTheIndexSetsAndContinuityRowsAreTheExcess) {
    const std::set<int> continuityRules = ContinuityRules();
    ASSERT_EQ(continuityRules.size(), 39u);
    const std::set<std::string> defined = {"DDX",   "DDY", "DDZ", "D2DX2", "D2DY2", "D2DZ2", "IDX",
                                           "IDY",   "IDZ", "IDXDY", "IDXDZ", "IDYDZ", "IDXDYDZ"};
    const std::map<std::string, std::string> secondOf = {{"DDX", "D2DX2"}, {"DDY", "D2DY2"}, {"DDZ", "D2DZ2"}};
    int documentedUndefined = 0, continuityRows = 0;
    for (int k = 0; k < kMethodCount; ++k)
        for (int hod : {1, 2})
            for (const char* ebc : {"Backward", "Forward"}) {
                const char* m[3] = {kMethods[k], kMethods[(k + 4) % kMethodCount], kMethods[(k + 7) % kMethodCount]};
                const std::string where = std::string("x ") + m[0] + " / y " + m[1] + " / z " + m[2] + " HOD " +
                                          std::to_string(hod) + " " + ebc;
                d3test::DistSettings ds;
                ds.integrals = d3test::kAllIntegrals;
                Rig rig(Dom(m[0], ebc, hod, 2), Dom(m[1], ebc, hod, 1), Dom(m[2], ebc, hod, (k % 2) * 2), ds);
                rig.Run();
                const QZ_EquationSystem& sys = rig.system;
                ASSERT_TRUE(sys.Problems().empty()) << where;
                const std::map<std::string, std::set<TermId>> sets = IndexSets(*rig.dist);

                qztest::Coverage c;
                qztest::CheckCoverage(sys, sets, defined, continuityRules, secondOf, where, c);
                if (HasFatalFailure()) return;
                const int continuity = c.continuity;
                // Elements defined twice: the continuity rows, on a first
                // derivative where the node has no second-derivative element.
                EXPECT_EQ(c.excess, continuity) << where;
                if (hod == 2) {
                    EXPECT_GT(continuity, 0) << where;
                }
                continuityRows += continuity;

                // Every element is defined, but for the documented ones.
                const std::set<TermId> undefined = qztest::Undefined(sets, defined, c);
                std::set<TermId> documented;
                QZ_DISTRIBUTION3D& d = *rig.dist;
                if (d.HIGHESTORDERYDERIVATIVEUSED.v() == 1)
                    for (int j : rig.y->INTERIOR.v().Ints())
                        for (int kz = 0; kz <= rig.End(2); ++kz) documented.insert({"D2DY2", 0, j, kz});
                if (d.HIGHESTORDERZDERIVATIVEUSED.v() == 1)
                    for (int j = 0; j <= rig.End(1); ++j)
                        for (int kz : rig.z->INTERIOR.v().Ints()) documented.insert({"D2DZ2", 0, j, kz});
                EXPECT_EQ(undefined, documented) << where << ": " << undefined.size() << " undefined";
                documentedUndefined += static_cast<int>(documented.size());
                EXPECT_EQ(static_cast<int>(sys.ExpressionCount()) - static_cast<int>(c.rows.size()), continuity) << where;
            }
    EXPECT_GT(documentedUndefined, 0);
    EXPECT_GT(continuityRows, 0);
}

}  // namespace
