// Under the process's own memory limit (ulimit -v, ulimit -d) every refusal
// for memory names that limit as the one to raise, with a figure that lets
// the run through: one refused before its passes, and one that the system
// or the limit refuses part way, for which the size check noted the figure.
// Each shape's smallest working limit is found by bisection, and the run is
// refused at fractions of it. A figure past the hard limit, which a plain
// `ulimit -v` in the same shell cannot pass, names the hard limit instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/address_sanitizer.h"  // its shadow memory takes more address space than any limit here
#include "tests/host_program_support.h"

#if !defined(_WIN32)

namespace {

using qztest::ProgramRun;

struct Shape {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const Shape& shape, std::ostream* out) { *out << qztest::Shown(shape.args); }

const Shape kShapes[] = {
    {"CFD4_1D", {"dist1d", "--method", "CFD4", "--spacing", "1e-4", "--hod", "2", "--integrals", "idx"}},
    {"BFD1_2D",
     {"dist2d", "--x-spacing", "0.01", "--y-spacing", "0.01", "--x-hod", "2", "--y-hod", "2", "--integrals",
      "idx,idy,idxdy"}},
    {"OCFE3_3D",
     {"dist3d", "--x-method", "OCFE3", "--x-spacing", "0.05", "--y-spacing", "0.05", "--z-spacing", "0.05",
      "--x-hod", "2", "--integrals", "idx"}},
};

struct Limit {
    const char* name;
    const char* option;  // of ulimit
    const char* says;    // in a refusal
};
void PrintTo(const Limit& limit, std::ostream* out) { *out << "ulimit " << limit.option; }

const Limit kLimits[] = {
    {"AddressSpace", "-v", "the process's address-space limit ('ulimit -v') to at least "},
    {"Data", "-d", "the process's data limit ('ulimit -d') to at least "},
};

// Below what the program needs to load its libraries under either limit.
constexpr long kStartKb = 15000;

// The run under `set` ("ulimit -S -v 20000"), in a shell of its own.
ProgramRun RunUnder(const std::string& set, const std::vector<std::string>& args) {
    std::vector<std::string> quiet = {"--quiet"};
    quiet.insert(quiet.end(), args.begin(), args.end());
    return qztest::ProgramInShell(set + " && exec \"$0\" \"$@\"", quiet);
}

// The figure of a refusal that names `limit`, in kilobytes as ulimit takes
// it; 0 where it gives none.
long FigureKb(const std::string& err, const Limit& limit) {
    const std::size_t at = err.find(limit.says);
    return at == std::string::npos ? 0 : std::stol(err.substr(at + std::string(limit.says).size())) * 1024;
}

class ProcessLimitRefusals : public ::testing::TestWithParam<std::tuple<Shape, Limit>> {
protected:
    const Shape& shape() const { return std::get<0>(GetParam()); }
    const Limit& limit() const { return std::get<1>(GetParam()); }
    std::string Soft(long kb) const { return std::string("ulimit -S ") + limit().option + " " + std::to_string(kb); }
    std::string Both(long kb) const { return std::string("ulimit ") + limit().option + " " + std::to_string(kb); }
};

TEST_P(ProcessLimitRefusals, NameTheLimitWithAFigureThatWorks) {
#if defined(QZ_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's shadow memory passes any limit the program could run under";
#endif
    // Refused, with the figure that lets it through.
    const ProgramRun first = RunUnder(Soft(kStartKb), shape().args);
    ASSERT_EQ(first.exitCode, 2) << first.err;
    const long figure = FigureKb(first.err, limit());
    ASSERT_GT(figure, kStartKb) << first.err;
    const ProgramRun raised = RunUnder(Soft(figure), shape().args);
    ASSERT_EQ(raised.exitCode, 0) << figure << " KB\n" << raised.err;

    // The smallest limit it works under, within a fiftieth, from below the
    // least that a refusal before the passes gives.
    const std::size_t least = first.err.find(", at least ");
    long refused = kStartKb;
    if (least != std::string::npos) refused = std::max(refused, (std::stol(first.err.substr(least + 11)) - 1) * 1024);
    long works = figure;
    while (works - refused > works / 50) {
        const long mid = refused + (works - refused) / 2;
        (RunUnder(Soft(mid), shape().args).exitCode == 0 ? works : refused) = mid;
    }

    std::vector<long> figures = {figure};
    for (const double fraction : {0.5, 0.8, 0.95}) {
        const long kb = static_cast<long>(static_cast<double>(works) * fraction);
        SCOPED_TRACE(Soft(kb) + " (" + std::to_string(works) + " KB works)");
        const ProgramRun run = RunUnder(Soft(kb), shape().args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("and that limit is the process's own: raise " + std::string(limit().says)),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("('" + Both(FigureKb(run.err, limit())) + "')"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("--memory-limit"), std::string::npos) << run.err;
        const long given = FigureKb(run.err, limit());
        if (given && std::find(figures.begin(), figures.end(), given) == figures.end()) {
            figures.push_back(given);
            const ProgramRun again = RunUnder(Soft(given), shape().args);
            EXPECT_EQ(again.exitCode, 0) << given << " KB\n" << again.err;
        }
    }

    // The hard limit lowered with it (as a plain ulimit sets both): the
    // command would fail, so the hard limit is named instead, and the figure
    // works once it is raised.
    const long kb = static_cast<long>(static_cast<double>(works) * 0.8);
    const ProgramRun hard = RunUnder(Both(kb), shape().args);
    EXPECT_EQ(hard.exitCode, 2) << hard.err;
    EXPECT_NE(hard.err.find("MB, past its hard limit of " + std::to_string(kb / 1024) +
                            " MB (the hard limit is the one to raise, as root or where it was set)"),
              std::string::npos)
        << hard.err;
    EXPECT_EQ(hard.err.find(std::string("('ulimit ") + limit().option + " "), std::string::npos) << hard.err;
    const long given = FigureKb(hard.err, limit());
    EXPECT_GT(given, kb) << hard.err;
    if (given > kb) {
        const ProgramRun again = RunUnder(Both(given), shape().args);
        EXPECT_EQ(again.exitCode, 0) << given << " KB\n" << again.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProcessLimitRefusals, ::testing::Combine(::testing::ValuesIn(kShapes),
                                                                          ::testing::ValuesIn(kLimits)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace

#endif
