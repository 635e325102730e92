// The interpolation procedure type driven by the host: the two argument
// passes, the equations, residuals and Jacobian, the call protocol, and the
// host's evaluation of the call's equation against INTERP and finite
// differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/interpolate.h"
#include "host/qz_alloc.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_library.h"
#include "host/qz_procedure_model.h"
#include "tests/fresh_folder.h"

using qzhost::ProcArg;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A call site INTERPOLATE(x, A, B, mode) with y as its output: x, A, B are
// solver variables unless asked otherwise, mode a constant.
struct CallSite {
    std::deque<QZ_REALVARIABLE> vars;
    std::deque<QZ_REALPARAMETER> params;
    QZ_VarParam* x = nullptr;
    std::vector<QZ_VarParam*> a, b;
    QZ_REALVARIABLE* y = nullptr;
    int mode = 0;
    QZProc_INTERPOLATE* proc = nullptr;

    CallSite(std::vector<double> av, std::vector<double> bv, double xv, int m = 0, bool xIsParameter = false,
             bool alwaysCall = false)
        : mode(m) {
        if (xIsParameter) {
            params.emplace_back(true);
            params.back().SetUserValue(QZ_Value(xv, 0u));
            x = &params.back();
        } else {
            x = NewVar(xv);
        }
        for (double v : av) a.push_back(NewVar(v));
        for (double v : bv) b.push_back(NewVar(v));
        y = NewVar(0.0);
        proc = static_cast<QZProc_INTERPOLATE*>(QZProc_INTERPOLATEFactory(alwaysCall, 0));
    }
    ~CallSite() {
        if (proc) proc->Release();
    }
    QZ_REALVARIABLE* NewVar(double v) {
        vars.emplace_back(true);
        vars.back().SetNumericValue(v);
        return &vars.back();
    }
    std::vector<ProcArg> Args() const {
        return {ProcArg::Of(*x), ProcArg::ArrayOf(a), ProcArg::ArrayOf(b), ProcArg::Constant(mode), ProcArg::Of(*y)};
    }
    void RunPasses() { qzhost::RunArgumentPasses(*proc, Args()); }

    static void Set(QZ_VarParam* v, double value) { v->SetNumericValue(value); }
    std::vector<double> Values(const std::vector<QZ_VarParam*>& vs) const {
        std::vector<double> out;
        for (QZ_VarParam* v : vs) out.push_back(v->NumericValue());
        return out;
    }
    // The value INTERP should give, by a plain walk (inside the table or
    // extrapolating in mode 0).
    double Expected() const {
        std::vector<double> av = Values(a), bv = Values(b);
        double xv = x->IsVariable() ? x->NumericValue() : static_cast<QZ_REALPARAMETER*>(x)->v();
        std::size_t i = 0;
        while (i + 2 < av.size() && xv >= av[i + 1]) ++i;
        return bv[i] + (xv - av[i]) * (bv[i + 1] - bv[i]) / (av[i + 1] - av[i]);
    }
};

TEST(InterpolateDescription, StaticTablesOfINTERP) {
    EXPECT_STREQ(QZProc_INTERPOLATE(false, 0).ProcedureName(), "INTERP");
    EXPECT_STREQ(QZProc_INTERPOLATE(false, 0).DLLName(), "QZSysLib");
    const int dims[] = {0, 1, 1, 0, 0}, types[] = {4, 4, 4, 2, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(QZProc_INTERPOLATE::Dimensions(i), dims[i]) << i;
        EXPECT_EQ(QZProc_INTERPOLATE::Type(i), types[i]) << i;
        EXPECT_FALSE(QZProc_INTERPOLATE::IsVariableInput(i)) << i;
    }
    EXPECT_EQ(QZProc_INTERPOLATE::Type(5), 0);  // no sixth argument
    EXPECT_EQ(QZProc_INTERPOLATE::InputArgs(), 4);
    EXPECT_EQ(QZProc_INTERPOLATE::OutputArgs(), 1);
    EXPECT_EQ(QZProc_INTERPOLATE::TotalArgs(), 5);
    EXPECT_TRUE(QZProc_INTERPOLATE::ReturnsDerivatives());
}

TEST(InterpolateDescription, FactoryHandsOutOneReferenceAndTheHostMode) {
    auto* p = static_cast<QZProc_INTERPOLATE*>(QZProc_INTERPOLATEFactory(true, 3));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->RefCount(), 1);
    EXPECT_TRUE(p->AlwaysCall());
    EXPECT_EQ(p->Mode(), 3);
    EXPECT_TRUE(p->Sizing());
    EXPECT_FALSE(p->IsFortran());
    p->Release();
}

// The sizing pass lays out the buffer: offsets 0, 1, 1 + p, 1 + p + q and
// 2 + p + q, sizes p and q, the outputs' sizes from entry 2, 3 + p + q words.
TEST(InterpolateArguments, SizingPassLaysOutTablesOfAnySize) {
    struct Case {
        int p, q;
    } cases[] = {{3, 4}, {2, 2}, {5, 1}, {0, 0}, {1, 6}};
    for (const Case& c : cases) {
        CallSite s(std::vector<double>(static_cast<std::size_t>(c.p), 1.0),
                   std::vector<double>(static_cast<std::size_t>(c.q), 1.0), 0.5);
        s.RunPasses();
        QZProc_INTERPOLATE& p = *s.proc;
        SCOPED_TRACE(::testing::Message() << "p=" << c.p << " q=" << c.q);
        EXPECT_FALSE(p.Sizing());
        EXPECT_TRUE(p.CallSiteFits());
        const std::int64_t offsets[] = {0, 1, 1 + c.p, 1 + c.p + c.q, 2 + c.p + c.q};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.GetOffset(i), offsets[i]) << "argument " << i;
        EXPECT_EQ(p.DimensionSize(0), c.p);
        EXPECT_EQ(p.DimensionSize(1), c.q);
        EXPECT_EQ(p.FirstOutputDim(), 2);
        EXPECT_EQ(p.WordCount(), 3 + c.p + c.q);
        EXPECT_EQ(p.ValueWords(), 3 + c.p + c.q);
        EXPECT_EQ(p.OutputOffset(), 2 + c.p + c.q);
        // The storing pass counts again what the sizing pass counted.
        EXPECT_EQ(p.InputValueCount(), 2 + c.p + c.q);
        EXPECT_EQ(p.InputElementCount(), 1 + c.p + c.q);
        EXPECT_EQ(p.OutputElementCount(), 1);
        EXPECT_EQ(p.OutputCount(), 1);
        EXPECT_EQ(p.VarInputCount(), 1 + c.p + c.q);
        EXPECT_EQ(p.DerivativeCount(), 2 + c.p + c.q);
        EXPECT_EQ(p.ArgVarCount(), 2 + c.p + c.q);
        EXPECT_EQ(p.ArgVar(0), s.x);
        EXPECT_EQ(p.ArgVar(1 + c.p + c.q), s.y);
        EXPECT_FALSE(p.ByReference(3));
        EXPECT_EQ(p.GetIntegerArg(3), 0);
    }
}

// A constant takes an input value (and a derivative column) but no element.
TEST(InterpolateArguments, ConstantTakesAValueButNoElement) {
    CallSite s({0, 1, 2}, {0, 1, 4}, 0.0, 1);
    std::vector<ProcArg> args = {ProcArg::Constant(0.5), ProcArg::ArrayOf(s.a), ProcArg::ArrayOf(s.b),
                                 ProcArg::Constant(1), ProcArg::Of(*s.y)};
    qzhost::RunArgumentPasses(*s.proc, args);
    EXPECT_EQ(s.proc->InputValueCount(), 8);
    EXPECT_EQ(s.proc->InputElementCount(), 6);
    EXPECT_EQ(s.proc->ArgVarCount(), 7);
    EXPECT_EQ(s.proc->ArgVar(0), s.a[0]);
    EXPECT_FALSE(s.proc->ByReference(0));
    EXPECT_DOUBLE_EQ(s.proc->GetRealArg(0), 0.5);
    EXPECT_EQ(s.proc->GetIntegerArg(3), 1);
    int count = 0;
    double r[1] = {kNaN};
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_DOUBLE_EQ(r[0], 0.0 - 0.5);
}

// A call site that brings more arguments or sizes than INTERP takes is
// recorded no further than the description reaches and is refused.
TEST(InterpolateArguments, CallSiteOutsideTheDescriptionIsRefused) {
    CallSite s({0, 1}, {0, 1}, 0.5);
    std::vector<ProcArg> tooMany = s.Args();
    tooMany.push_back(ProcArg::Constant(2.0));
    tooMany.push_back(ProcArg::ArrayOf({s.a[0]}, {1, 1, 1}));
    qzhost::RunArgumentPasses(*s.proc, tooMany);
    EXPECT_FALSE(s.proc->CallSiteFits());
    int count = 0;
    double r[1] = {7.0};
    EXPECT_EQ(s.proc->Residuals(r, count), QZ_PROC_BAD_CALL_SITE);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(r[0], 7.0);

    CallSite t({0, 1}, {0, 1}, 0.5);
    std::vector<ProcArg> tooFew = {ProcArg::Of(*t.x), ProcArg::ArrayOf(t.a)};
    qzhost::RunArgumentPasses(*t.proc, tooFew);
    EXPECT_FALSE(t.proc->CallSiteFits());

    CallSite u({0, 1}, {0, 1}, 0.5);
    std::vector<ProcArg> extraDims = {ProcArg::Of(*u.x), ProcArg::ArrayOf(u.a, {2, 1}), ProcArg::ArrayOf(u.b),
                                      ProcArg::Constant(0), ProcArg::Of(*u.y)};
    qzhost::RunArgumentPasses(*u.proc, extraDims);
    EXPECT_FALSE(u.proc->CallSiteFits());
}

// Structure and expressions of the call: one equation "[1]" per output with
// the output and every solver-variable input element as its terms.
TEST(InterpolateEquations, NineTermsWhenEveryElementIsAVariableEightWithAParameter) {
    struct Case {
        bool xIsParameter;
        int terms;
    } cases[] = {{false, 9}, {true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xIsParameter ? "x a parameter" : "x a variable");
        CallSite s({0, 1, 2}, {0, 1, 2, 3}, 0.5, 0, c.xIsParameter);
        QZ_ProcedureModel model;
        ASSERT_TRUE(model.AddCall(s.proc, s.Args(), 7, "INTERPOLATE"));
        QZ_EquationSystem sys;
        int lastGroup = QZ_ModelType::m_stLastGroup;
        auto passes = qzhost::RunProcedureEquationPasses(model, sys);
        EXPECT_EQ(passes.equations, 1);
        EXPECT_EQ(passes.nonZeros, c.terms);
        EXPECT_EQ(passes.counter, 1);
        EXPECT_EQ(passes.rowAdvance, c.terms);
        EXPECT_TRUE(sys.Problems().empty()) << sys.Problems().front();
        ASSERT_EQ(sys.ExpressionCount(), 1u);
        EXPECT_STREQ(sys.Name(0), "[1]");
        EXPECT_EQ(sys.Group(0), lastGroup + 1);
        EXPECT_EQ(sys.StructureCount(), 1u);
        auto [begin, end] = sys.Tokens(0);
        ASSERT_EQ(end - begin, 1 + c.terms);
        EXPECT_EQ(begin->kind(), QZ_ExprToken::Proc);
        EXPECT_EQ(sys.Term(begin[1].index()), s.y);  // the output first
        int number = 0;
        EXPECT_EQ(sys.ProcedureOf(0, &number), s.proc);
        EXPECT_EQ(number, 1);
        ASSERT_EQ(sys.ProcCallCount(), 1u);
        EXPECT_EQ(sys.ProcCall(0), s.proc);
        ASSERT_EQ(sys.AdoptedEquationCount(), 1u);
        auto* eq = dynamic_cast<QZ_ProcedureEquationType*>(sys.AdoptedEquation(0));
        ASSERT_NE(eq, nullptr);
        EXPECT_EQ(eq->Tag(), 7);
        EXPECT_EQ(eq->Index(), 0);
        EXPECT_STREQ(eq->Text(), "INTERPOLATE");
        for (std::int64_t k = 0; k < c.terms; ++k) EXPECT_EQ(sys.Rows()[static_cast<std::size_t>(k)], 0);

        // p = 3 and q = 4 make INTERP refuse the call, so the Jacobian writes
        // its entries from a store that no call filled: 1.0, then zeros.
        std::vector<double> values(16, 99.0);
        int count = 0;
        EXPECT_EQ(s.proc->Jacobian(values.data(), count), QZ_PROC_CALL_FAILED);
        EXPECT_EQ(count, c.terms);
        EXPECT_EQ(values[0], 1.0);
        for (int k = 1; k < c.terms; ++k) EXPECT_EQ(values[static_cast<std::size_t>(k)], 0.0);
        EXPECT_EQ(values[static_cast<std::size_t>(c.terms)], 99.0);
        // The derivative index arrays of the call: row 1, columns 1 to 9.
        ASSERT_NE(s.proc->Rows(), nullptr);
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(s.proc->Rows()[k], 1);
            EXPECT_EQ(s.proc->Cols()[k], k + 1);
        }
    }
}

// With tables INTERP accepts, the Jacobian row is 1.0 and the negated
// derivatives of the store for each solver variable, the constant's entry
// (and a parameter's) skipped.
TEST(InterpolateEquations, JacobianTakesTheStoreEntriesOfTheVariables) {
    for (bool xIsParameter : {false, true}) {
        CallSite s({0, 1, 3, 4}, {2, 4, 0, 1}, 2.0, 0, xIsParameter);
        s.RunPasses();
        std::vector<double> values(12, 99.0);
        int count = 0;
        ASSERT_EQ(s.proc->Jacobian(values.data(), count), 0);
        const double* store = s.proc->JacobianValues();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(count, xIsParameter ? 9 : 10);
        EXPECT_EQ(values[0], 1.0);
        int first = xIsParameter ? 1 : 0;
        for (int k = first; k < 9; ++k) EXPECT_EQ(values[static_cast<std::size_t>(1 + k - first)], store[k]) << k;
        EXPECT_EQ(store[9], 0.0);   // the constant mode
        EXPECT_EQ(store[0], 2.0);   // -(dy/dx) on the segment from (1, 4) to (3, 0)
        EXPECT_EQ(store[6], -0.5);  // -(dy/dB(2)), t = 0.5
        for (int k = 0; k < 10; ++k) EXPECT_EQ(store[k], -s.proc->Derivatives()[k]);
    }
}

TEST(InterpolateResiduals, FailedCallAdvancesCountAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<double> a, b;
        double x;
        int status;
    } cases[] = {
        {"tables of different sizes", {0, 1, 2}, {0, 1, 2, 3}, 0.5, QZ_PROC_CALL_FAILED},
        {"first table not increasing", {0, 2, 1}, {0, 1, 2}, 0.5, QZ_PROC_CALL_FAILED},
        {"x not a number", {0, 1}, {0, 1}, kNaN, QZ_PROC_CALL_FAILED},
    };
    for (const Case& c : cases) {
        CallSite s(c.a, c.b, c.x);
        s.RunPasses();
        double r[3] = {5.0, 6.0, 7.0};
        int count = 1;
        EXPECT_EQ(s.proc->Residuals(r, count), c.status) << c.what;
        EXPECT_EQ(count, 2) << c.what;
        EXPECT_EQ(r[0], 5.0);
        EXPECT_EQ(r[1], 6.0) << c.what;
        EXPECT_EQ(r[2], 7.0);
        EXPECT_NE(std::string(s.proc->LastError()), "") << c.what;
        // A failed call is not remembered as done: the next request calls again.
        std::uint64_t calls = s.proc->ExternalCallCount();
        EXPECT_EQ(s.proc->Residuals(r, count), c.status) << c.what;
        EXPECT_EQ(s.proc->ExternalCallCount(), calls + 1) << c.what;
    }
}

TEST(InterpolateCalls, UnchangedInputsCallOnceAndAChangeCallsAgain) {
    CallSite s({0, 1, 3, 4}, {2, 4, 0, 1}, 0.5);
    s.RunPasses();
    s.Set(s.y, 10.0);
    double r[1];
    int count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_DOUBLE_EQ(r[0], 10.0 - 3.0);
    count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 1u) << "unchanged inputs";
    // The output is no input: changing it calls nothing.
    s.Set(s.y, 11.0);
    count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 1u);
    EXPECT_DOUBLE_EQ(r[0], 11.0 - 3.0);
    // One element of an array input.
    s.Set(s.b[0], 3.0);
    count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 2u);
    EXPECT_DOUBLE_EQ(r[0], 11.0 - 3.5);
    // A Jacobian request with unchanged inputs needs no call either, and
    // still gets the derivatives of the last one.
    std::vector<double> values(10, 99.0);
    count = 0;
    ASSERT_EQ(s.proc->Jacobian(values.data(), count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 2u);
    EXPECT_EQ(count, 10);
    EXPECT_DOUBLE_EQ(values[1], -1.0);  // -(dy/dx), slope 1 between (0, 3) and (1, 4)
    EXPECT_DOUBLE_EQ(values[6], -0.5);  // -(dy/dB(1)), t = 0.5
    // A real input that becomes not a number is a change, and so is it again.
    s.Set(s.x, kNaN);
    count = 0;
    EXPECT_LT(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 3u);
    count = 0;
    EXPECT_LT(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 4u);
    s.Set(s.x, 0.5);
    count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 5u);
    EXPECT_DOUBLE_EQ(r[0], 11.0 - 3.5);
}

TEST(InterpolateCalls, AlwaysCallReachesINTERPEveryTime) {
    CallSite s({0, 1}, {0, 2}, 0.25, 0, false, /*alwaysCall=*/true);
    s.RunPasses();
    double r[1];
    std::vector<double> values(6);
    for (int i = 1; i <= 3; ++i) {
        int count = 0;
        ASSERT_EQ(s.proc->Residuals(r, count), 0);
        count = 0;
        ASSERT_EQ(s.proc->Jacobian(values.data(), count), 0);
        EXPECT_EQ(s.proc->ExternalCallCount(), static_cast<std::uint64_t>(2 * i));
    }
}

TEST(InterpolateCalls, PrecallZeroesDerivativesOnceAndThenReturnsWithoutPacking) {
    CallSite s({0, 1, 2}, {0, 1, 4}, 0.5);
    s.RunPasses();
    std::vector<double> values(8);
    int count = 0;
    ASSERT_EQ(s.proc->Jacobian(values.data(), count), 0);
    EXPECT_NE(s.proc->Derivatives()[0], 0.0);
    EXPECT_EQ(s.proc->Precall(true), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 2u);
    EXPECT_EQ(s.proc->LastCallType(), QZ_CALL_PRECALL);
    for (std::int64_t k = 0; k < s.proc->DerivativeCount(); ++k) EXPECT_EQ(s.proc->Derivatives()[k], 0.0) << k;
    // A second pre-call returns at once: x's new value is not even packed.
    s.Set(s.x, 1.5);
    EXPECT_EQ(s.proc->Precall(true), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 2u);
    EXPECT_EQ(s.proc->ValueReal(0), 0.5);
    // The next value request does call, with the new x.
    double r[1];
    count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_EQ(s.proc->ExternalCallCount(), 3u);
    EXPECT_DOUBLE_EQ(r[0], 0.0 - 2.5);
}

// A procedure whose library or function is not there fails with a status
// that says which, and calls nothing.
class MissingLibrary : public QZProc_INTERPOLATE {
public:
    MissingLibrary(const char* lib, const char* fn) : m_lib(lib), m_fn(fn) {}
    const char* DLLName() override { return m_lib; }
    const char* ProcedureName() override { return m_fn; }

private:
    const char* m_lib;
    const char* m_fn;
};

TEST(InterpolateLoading, MissingLibraryOrFunctionGivesAFailureStatus) {
    struct Case {
        const char* lib;
        const char* fn;
        int status;
        const char* said;
    } cases[] = {
        {"QZNoSuchLib", "INTERP", QZ_PROC_NO_LIBRARY, "QZNoSuchLib"},
        {"../QZSysLib", "INTERP", QZ_PROC_NO_LIBRARY, "not a plain name"},
        {"QZSysLib", "NOSUCHFUNCTION", QZ_PROC_NO_FUNCTION, "NOSUCHFUNCTION"},
    };
    for (const Case& c : cases) {
        CallSite s({0, 1}, {0, 1}, 0.5);
        MissingLibrary proc(c.lib, c.fn);
        qzhost::RunArgumentPasses(proc, s.Args());
        double r[1] = {3.0};
        int count = 0;
        EXPECT_EQ(proc.Residuals(r, count), c.status) << c.lib << " " << c.fn;
        EXPECT_EQ(count, 1);
        EXPECT_EQ(r[0], 3.0);
        EXPECT_NE(std::string(proc.LastError()).find(c.said), std::string::npos) << proc.LastError();
        EXPECT_EQ(proc.ExternalCallCount(), 0u);
        EXPECT_EQ(proc.LastCallType(), -1);
    }
}

TEST(InterpolateLoading, LibraryIsLookedForInKnownFoldersOnly) {
    const std::string host = qzhost::ModuleFolder(reinterpret_cast<const void*>(&qzhost::ModuleFolder));
    ASSERT_FALSE(host.empty());
    EXPECT_TRUE(qzhost::IsAbsolutePath(host)) << host;
    const std::string file = qzhost::ProcedureLibraryFileName("QZSysLib");  // QZSysLib.so, QZSysLib.dll
    const qztest::FreshFolder folder;  // an absolute folder that exists
    const std::string temp = folder.Path();
    struct Case {
        const char* env;  // QZ_PROCEDURE_PATH, or null for unset
        bool taken;
    } cases[] = {{nullptr, false}, {temp.c_str(), true}, {"relative/folder", false}, {"/no/such/folder", false}};
    for (const Case& c : cases) {
        qzhost::SetEnvironmentValue("QZ_PROCEDURE_PATH", c.env);
        auto candidates = qzhost::ProcedureLibraryCandidates("QZSysLib", nullptr);
        ASSERT_GE(candidates.size(), 2u);
        EXPECT_EQ(candidates.front() == temp + "/" + file, c.taken) << (c.env ? c.env : "unset");
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), host + file), candidates.end());
        EXPECT_EQ(candidates.back(), file);  // the loader's own search last
    }
    qzhost::SetEnvironmentValue("QZ_PROCEDURE_PATH", nullptr);
    EXPECT_TRUE(qzhost::ProcedureLibraryCandidates("a/b", nullptr).empty());
    EXPECT_TRUE(qzhost::ProcedureLibraryCandidates("", nullptr).empty());
    EXPECT_TRUE(qzhost::ProcedureLibraryCandidates("QZ.SysLib", nullptr).empty());
}

// The index arrays need memory; when the host has none the call fails with
// a status instead of calling INTERP with no arrays, and a later call works.
TEST(InterpolateMends, UnallocatableIndexArraysFailTheCall) {
    CallSite s({0, 1}, {0, 1}, 0.5);
    s.RunPasses();
    double r[1] = {4.0};
    int count = 0;
    {
        qzhost::AllocationFailure refuse(0);
        EXPECT_EQ(s.proc->Residuals(r, count), QZ_PROC_NO_MEMORY);
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(r[0], 4.0);
    EXPECT_EQ(s.proc->Rows(), nullptr);
    EXPECT_EQ(s.proc->ExternalCallCount(), 0u);
    count = 0;
    EXPECT_EQ(s.proc->Residuals(r, count), 0);
    EXPECT_DOUBLE_EQ(r[0], 0.0 - 0.5);
}

// A copy never shares the index arrays with its source: each frees its own,
// and each works after the other is gone.
TEST(InterpolateMends, CopyTakesItsOwnIndexArrays) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    {
    CallSite s({0, 1, 2}, {0, 1, 4}, 1.5);
    s.RunPasses();
    double r[1];
    int count = 0;
    ASSERT_EQ(s.proc->Residuals(r, count), 0);
    ASSERT_NE(s.proc->Rows(), nullptr);
    {
        QZProc_INTERPOLATE* copy = qz::LibNew<QZProc_INTERPOLATE>(*s.proc);
        ASSERT_NE(copy, nullptr);
        copy->AddRef();
        EXPECT_EQ(copy->Rows(), nullptr);
        QZProc_INTERPOLATE assigned(false, 0);
        assigned = *s.proc;
        EXPECT_EQ(assigned.Rows(), nullptr);
        EXPECT_NE(assigned.ValueBuffer(), s.proc->ValueBuffer());
        s.proc->Release();  // the source goes first
        s.proc = nullptr;
        s.Set(s.x, 0.5);
        for (QZProc_INTERPOLATE* p : {copy, &assigned}) {
            count = 0;
            ASSERT_EQ(p->Residuals(r, count), 0);
            EXPECT_DOUBLE_EQ(r[0], 0.0 - 0.5);
            ASSERT_NE(p->Rows(), nullptr);
            EXPECT_EQ(p->Cols()[7], 8);
        }
        EXPECT_NE(copy->Rows(), assigned.Rows());
        copy->Release();
    }
    }
    // The source and both copies gave back everything they took.
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);
}

// The equation that the host records evaluates, through the procedure
// object, to y - INTERP(x, A, B, mode), and its Jacobian row to the partial
// derivatives of that residual, checked against central differences.
TEST(InterpolateHost, ResidualAndJacobianAgreeWithINTERPAndFiniteDifferences) {
    struct Case {
        double x;
        int mode;
        bool xIsParameter;
    } cases[] = {{0.4, 0, false}, {2.2, 0, false}, {4.3, 0, false}, {-0.8, 0, false}, {2.9, 1, false},
                 {1.7, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x=" << c.x << " mode=" << c.mode);
        CallSite s({0.0, 1.0, 2.5, 4.0, 5.0}, {1.0, 3.0, -1.0, 0.5, 2.0}, c.x, c.mode, c.xIsParameter);
        s.Set(s.y, 0.75);
        QZ_ProcedureModel model;
        ASSERT_TRUE(model.AddCall(s.proc, s.Args()));
        QZ_EquationSystem sys;
        qzhost::RunProcedureEquationPasses(model, sys);
        ASSERT_EQ(sys.ExpressionCount(), 1u);
        EXPECT_NEAR(sys.Residual(0), 0.75 - s.Expected(), 1e-12);

        std::vector<std::pair<std::int64_t, double>> row;
        sys.JacobianRow(0, row);
        ASSERT_EQ(row.size(), c.xIsParameter ? 11u : 12u);
        for (auto [term, value] : row) {
            QZ_VarParam* v = sys.Term(term);
            ASSERT_TRUE(v->IsVariable());
            const double h = 1e-6, v0 = v->NumericValue();
            v->SetNumericValue(v0 + h);
            double up = sys.Residual(0);
            v->SetNumericValue(v0 - h);
            double down = sys.Residual(0);
            v->SetNumericValue(v0);
            EXPECT_NEAR(value, (up - down) / (2 * h), 1e-6) << v->FullName() << " term " << term;
        }
        EXPECT_EQ(row.front().first, sys.TermIndex(*s.y));
        EXPECT_EQ(row.front().second, 1.0);
        EXPECT_NEAR(sys.Residual(0), 0.75 - s.Expected(), 1e-12) << "the inputs are back";
    }
}

TEST(InterpolateHost, FailedCallEvaluatesToNotANumber) {
    CallSite s({0, 1}, {0, 1}, 0.5);
    QZ_ProcedureModel model;
    ASSERT_TRUE(model.AddCall(s.proc, s.Args()));
    QZ_EquationSystem sys;
    qzhost::RunProcedureEquationPasses(model, sys);
    s.Set(s.a[1], -1.0);  // no longer increasing
    EXPECT_TRUE(std::isnan(sys.Residual(0)));
    std::vector<std::pair<std::int64_t, double>> row;
    sys.JacobianRow(0, row);
    ASSERT_EQ(row.size(), 6u);
    for (auto& e : row) EXPECT_TRUE(std::isnan(e.second));
    s.Set(s.a[1], 1.0);
    EXPECT_DOUBLE_EQ(sys.Residual(0), 0.0 - 0.5);
}

// When the equation object cannot be allocated the equation is still added
// by name, so that the structure and the expressions stay in step.
TEST(InterpolateMends, EquationWithoutItsObjectKeepsThePassesInStep) {
    CallSite s({0, 1}, {0, 1}, 0.5);
    QZ_ProcedureModel model;
    ASSERT_TRUE(model.AddCall(s.proc, s.Args()));
    QZ_EquationSystem sys;
    QZ_EquationSystem::SetCurrent(&sys);
    int eqs = model.SetUpEquations();
    sys.PrepareCursors(static_cast<std::size_t>(model.NonZeroCount()));
    std::int64_t* row = sys.RowCursor();
    std::int64_t* col = sys.ColCursor();
    int counter;
    {
        qzhost::AllocationFailure refuse(0);
        counter = model.JacPattern(row, col, nullptr);
    }
    QZ_EquationSystem::SetCurrent(nullptr);
    EXPECT_EQ(eqs, 1);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(sys.AdoptedEquationCount(), 0u);
    EXPECT_STREQ(sys.Name(0), "[1]");
    EXPECT_EQ(row - sys.RowCursor(), 6);
    EXPECT_DOUBLE_EQ(sys.Residual(0), -0.5);
}

}  // namespace
