// Procedure call sites in a model: the host's description of a call's
// arguments, the walk of those arguments into a procedure object (a sizing
// pass, then a storing pass), and a host model whose equations are its
// procedure calls.
#pragma once
#include "host/qz_host_api.h"
#include <cstdint>
#include <string>
#include <vector>

#include "host/qz_container.h"
#include "host/qz_equations.h"

class QZ_ProcedureType;
class QZ_DynamicProcExtensions;

namespace qzhost {

// One argument of a call site.
class QZ_HOST_API ProcArg {
public:
    enum Kind { Scalar, Array, Integer, Real, Text };

    static ProcArg Of(QZ_VarParam& element);
    static ProcArg ArrayOf(std::vector<QZ_VarParam*> elements, std::vector<std::int64_t> sizes);
    // A one-dimensional array of the given elements.
    static ProcArg ArrayOf(std::vector<QZ_VarParam*> elements);
    static ProcArg Constant(int value);
    static ProcArg Constant(double value);
    static ProcArg Constant(const char* value);

    ProcArg();
    ProcArg(const ProcArg&);
    ProcArg(ProcArg&&) noexcept;
    ProcArg& operator=(const ProcArg&);
    ProcArg& operator=(ProcArg&&) noexcept;
    ~ProcArg();

    Kind GetKind() const { return m_kind; }

private:
    friend void RunArgumentPasses(QZ_DynamicProcExtensions&, const std::vector<ProcArg>&);
    Kind m_kind = Scalar;
    std::vector<QZ_VarParam*> m_elements;
    std::vector<std::int64_t> m_sizes;
    int m_int = 0;
    double m_real = 0.0;
    std::string m_text;
};

// Walks the arguments into the procedure object twice, each walk ended by
// LastArgument(): first the sizing pass, then the storing pass.
QZ_HOST_API void RunArgumentPasses(QZ_DynamicProcExtensions& procedure, const std::vector<ProcArg>& args);

}  // namespace qzhost

// A host model whose equations are procedure call sites, one group each.
class QZ_HOST_API QZ_ProcedureModel : public QZ_ModelTypeEx2 {
public:
    QZ_ProcedureModel();
    QZ_ProcedureModel(const QZ_ProcedureModel&) = delete;
    QZ_ProcedureModel& operator=(const QZ_ProcedureModel&) = delete;
    ~QZ_ProcedureModel() override;

    // Puts a call site into the model: runs its two argument passes and
    // keeps a reference to the procedure. False when the procedure has no
    // argument interface.
    bool AddCall(QZ_ProcedureType* procedure, const std::vector<qzhost::ProcArg>& args, int tag = 0,
                 const char* text = "");
    int CallCount() const { return static_cast<int>(m_calls.size()); }
    QZ_ProcedureType* Call(int i) const;
    int CallGroup(int i) const;

    // Structure pass: the calls' groups and non-zero counts; returns the
    // running equation count.
    int SetUpEquations() override;
    // Expression pass: the calls' equations; returns the equation counter.
    int JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** equations) override;
    // Non-zeros that the last structure pass counted.
    int NonZeroCount() const { return m_nonZeros; }

private:
    struct CallSite {
        QZ_ProcedureType* procedure;
        int group;
        int tag;
        std::string text;
    };
    std::vector<CallSite> m_calls;
    int m_nonZeros = 0;
};

namespace qzhost {

// Runs the model's structure pass, sizes the cursor arrays for its
// non-zeros, then runs its expression pass, recording into `system`.
struct ProcedurePassResult {
    int equations = 0;    // what SetUpEquations returned
    int counter = 0;      // what JacPattern returned
    int nonZeros = 0;     // what the calls counted
    std::int64_t rowAdvance = 0;  // entries by which the row cursor moved
};
QZ_HOST_API ProcedurePassResult RunProcedureEquationPasses(QZ_ProcedureModel& model, QZ_EquationSystem& system);

}  // namespace qzhost
