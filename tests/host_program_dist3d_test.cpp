// The host program's dist3d command, run as a user runs it: a model of two
// sections on each axis checked exact; every method on each axis, with
// different methods, section layouts, boundary conditions and derivative
// orders on the three axes and all seven integrals, checked on a polynomial
// in x, y and z, until every one of the 418 rules has been judged exact; the
// equation file; and refused settings.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "distribution3d/rules_3d.h"
#include "tests/fresh_folder.h"
#include "tests/host_program_support.h"
#include "tests/method_settings.h"

namespace {

using qztest::NumberAfter;
using qztest::Program;
using qztest::ProgramRun;

using qztest::kMethodCount;
using qztest::kMethods;
const char kAllIntegrals[] = "idx,idy,idz,idxdy,idxdz,idydz,idxdydz";

// The rules of a check's report table whose verdict is "exact".
std::set<int> ExactRules(const std::string& out) {
    std::set<int> exact;
    const std::size_t table = out.find("\nrule        method  axis  defines  instances  exact to");
    if (table == std::string::npos) return exact;
    std::istringstream lines(out.substr(table + 1));
    for (std::string line; std::getline(lines, line);) {
        int rule = 0, instances = 0, degree = 0;
        char verdict[32] = {};
        double residual = 0, relative = 0;
        if (std::sscanf(line.c_str(), "QZ_Eqn%d %*s %*s %*s %d %d %lf %lf %31s", &rule, &instances, &degree, &residual,
                        &relative, verdict) == 6 &&
            std::string(verdict) == "exact")
            exact.insert(rule);
    }
    return exact;
}

TEST(HostProgramDist3D, TwoSectionsOnEachAxisAreExact) {
    std::vector<std::string> args = {"dist3d", "--x-section-location", "2=0.3", "--integrals", kAllIntegrals,
                                     "--check", "2"};
    const char* const methods[] = {"CFD4", "OCFE3", "UBFD4"};
    for (int k = 0; k < 3; ++k) {
        const std::string a = std::string("--") + "xyz"[k] + "-";
        args.insert(args.end(), {a + "method", methods[k], a + "sections", "2", a + "hod", "2", a + "spacing", "0.1"});
    }
    ProgramRun run = Program(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("every rule built for degree 2 is exact"), std::string::npos) << run.out;
}

// Three axis settings that between them reach every rule: unequal spacings
// over two sections with second derivatives and "Backward"; equal spacings
// with second derivatives and "Forward" (the collocation continuity rows of
// that side); three sections with first derivatives only (the rows across
// section boundaries). Each case puts a method on x, another on y and a
// third on z, each axis in another of the three settings; thirty cases give
// every method every setting on every axis.
struct AxisSetting {
    const char* sections;
    const char* hod;
    const char* boundary;
    bool unequal;
};
const AxisSetting kSettings[] = {{"2", "2", "Backward", true}, {"2", "2", "Forward", false}, {"3", "1", "Backward", false}};

std::vector<std::string> CaseArgs(int c) {
    std::vector<std::string> args = {"dist3d"};
    const char* const letters[] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        const AxisSetting& s = kSettings[(c / kMethodCount + k) % 3];
        const std::string a = std::string("--") + letters[k] + "-";
        const char* method = kMethods[(c + 3 * k + 4 * (k / 2)) % kMethodCount];
        args.insert(args.end(), {a + "method", method, a + "sections", s.sections, a + "hod", s.hod, a + "boundary",
                                 s.boundary, a + "spacing", "0.25"});
        if (s.unequal) args.insert(args.end(), {a + "section-location", "2=0.4", a + "section-spacing", "2=0.15"});
    }
    args.insert(args.end(), {"--integrals", kAllIntegrals, "--check", "1"});
    return args;
}

TEST(HostProgramDist3D, EveryRuleOfEveryMethodOnEveryAxisIsExact) {
    std::set<int> exact;
    for (int c = 0; c < 3 * kMethodCount; ++c) {
        const std::vector<std::string> args = CaseArgs(c);
        ProgramRun run = Program(args);
        ASSERT_EQ(run.exitCode, 0) << "case " << c << ": " << run.err << run.out;
        ASSERT_NE(run.out.find("every rule built for degree 1 is exact"), std::string::npos) << run.out;
        for (const char* axis : {"X: ", "Y: ", "Z: "}) EXPECT_NE(run.out.find(axis), std::string::npos) << run.out;
        const std::set<int> here = ExactRules(run.out);
        EXPECT_FALSE(here.empty()) << "case " << c;
        exact.insert(here.begin(), here.end());
    }
    for (int n = 1; n <= qz::d3::kRuleCount3D; ++n) EXPECT_EQ(exact.count(n), 1u) << "rule " << n << " never judged exact";
}

// The equation file: a header naming the three axes, then one line per
// equation, with elements of three indices and the z domain's section terms.
TEST(HostProgramDist3D, EquationFileNamesElementsOfThreeIndices) {
    const qztest::FreshFolder folder;
    const std::string file = folder.In("equations.jsonl");
    ProgramRun run = Program({"dist3d", "--x-method", "CFD2", "--y-method", "BFD1", "--z-method", "OCFE2",
                              "--z-sections", "2", "--z-hod", "2", "--integrals", kAllIntegrals, "--equations", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    EXPECT_NE(header.find("\"z\":{\"method\":\"OCFE2\",\"sections\":2"), std::string::npos) << header;
    long equations = 0;
    bool sawZSection = false, sawTriple = false, sawNodes = false;
    for (std::string line; std::getline(in, line);) {
        sawNodes = sawNodes || line.find("\"kind\":\"nodes\",\"x\":[") != std::string::npos;
        if (line.find("\"kind\":\"equation\"") == std::string::npos) continue;
        ++equations;
        sawZSection = sawZSection || line.find("Z.SECTION(2).ELEMENTLENGTH") != std::string::npos;
        sawTriple = sawTriple || line.find("\"D.IDXDYDZ(1,2,3)\"") != std::string::npos;
    }
    EXPECT_EQ(equations, NumberAfter(header, "equations"));
    EXPECT_GT(equations, 0);
    EXPECT_TRUE(sawZSection);
    EXPECT_TRUE(sawTriple);
    EXPECT_TRUE(sawNodes);
}

struct Refusal {
    std::vector<std::string> args;
    const char* says;
};

TEST(HostProgramDist3D, BadSettingsAreRefusedWithAMessage) {
    const std::vector<Refusal> cases = {
        {{"dist3d", "--integrals", "idx,idxdz,idzdx"},
         "unknown integral \"idzdx\" (valid: idx, idy, idz, idxdy, idxdz, idydz, idxdydz, None)"},
        {{"dist3d", "--z-order", "1", "--z-used-order", "2"},
         "HIGHESTORDERZDERIVATIVEUSED 2 is above HIGHESTORDERZDERIVATIVE 1 (valid: 0 to 1)"},
        {{"dist3d", "--z-method", "CFD3"}, "CFD3"},
        {{"dist3d", "--z-section-spacing", "2"}, "--z-section-spacing"},
        {{"dist3d", "--w-method", "BFD1"}, "unknown option '--w-method'"},
        {{"dist3d", "--z-used-order"}, "--z-used-order needs a value"},
        {{"dist3d", "--check", "9"}, "--check"},
        {{"dist3d", "--z-sections", "2", "--z-section-location", "2=0", "--check", "1"}, "section 1 has length 0"},
#ifndef _WIN32
        // At least 102 MB, about 135 MB at the peak of the passes. On Windows
        // the limit counts the model library's objects alone, which fit.
        {{"--memory-limit", "120", "dist3d", "--x-spacing", "0.02", "--y-spacing", "0.02", "--z-spacing", "0.02"},
         "the distribution's expression pass failed (status -1): refused: the run needs more memory than its limit of "
         "120 MB"},
#endif
    };
    for (const Refusal& c : cases) {
        ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[1];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

// A model whose equation or non-zero count could pass the host's 32 bits is
// refused at once, with its bound, the limit and what to change: 700 node
// intervals on each axis, the library's defaults otherwise. Below the bound,
// the memory limit is what refuses a large model, and its refusal says so.
TEST(HostProgramDist3D, ModelPastTheHostsCountsIsRefusedWithItsBound) {
    const std::string spacing = std::to_string(1.0 / 700);
    ProgramRun run = Program({"dist3d", "--x-spacing", spacing, "--y-spacing", spacing, "--z-spacing", spacing});
    qztest::ExpectHostCountRefusal(run, "a larger --x-spacing, --y-spacing or --z-spacing");

    ProgramRun memory =
        Program({"--memory-limit", "40", "dist3d", "--x-spacing", "0.01", "--y-spacing", "0.01", "--z-spacing", "0.02"});
    EXPECT_EQ(memory.exitCode, 2) << memory.err;
    EXPECT_NE(memory.err.find("needs more memory than its limit of 40 MB"), std::string::npos) << memory.err;
    EXPECT_EQ(memory.err.find("32 bits"), std::string::npos) << memory.err;
}

}  // namespace
