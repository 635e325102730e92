// Procedures of the host: an external function of a procedure library used as
// a function of the modelling language. One procedure object serves one call
// site. The host walks the call's arguments into it (qz_proc_args.h); the
// object packs its inputs into the value buffer laid out here, calls the
// external function when something changed, and the host checks the result.
//
// The value buffer is an array of 64-bit words: reals are stored as doubles,
// integers as 64-bit integers, each argument at its word offset. The
// external function of a procedure library has the signature
// QZ_ProcedureFunction; the derivative store holds, for entry k, the
// derivative of output m_rows[k] with respect to input value m_cols[k] (both
// from 1), laid out densely: k = output * input values + input value.
#pragma once
#include "host/qz_host_api.h"
#include <cstdint>
#include <string>

#include "host/qz_object.h"
#include "host/qz_proc_args.h"

class QZ_VarParam;

// Status results of the procedure services (negative on failure).
enum QZ_ProcStatus : int {
    QZ_PROC_OK = 0,
    QZ_PROC_NO_LIBRARY = -1,    // the procedure library cannot be found or loaded
    QZ_PROC_NO_FUNCTION = -2,   // the library has no function of the procedure's name
    QZ_PROC_NO_MEMORY = -3,     // a store of the call cannot be allocated
    QZ_PROC_CALL_FAILED = -4,   // the external function reported a failure
    QZ_PROC_BAD_RESULT = -5,    // an output or derivative is not a finite number
    QZ_PROC_BAD_CALL_SITE = -6, // the call site's arguments do not fit the procedure
    QZ_PROC_INCOMPATIBLE = -7,  // the procedure asks for a calling convention the host lacks
};

// Call types handed to the external function.
enum QZ_ProcCallType : int {
    QZ_CALL_VALUES = 0,
    QZ_CALL_PRECALL = 1,
    QZ_CALL_POSTCALL = 2,
    QZ_CALL_DERIVATIVES = 3,
    QZ_CALL_VALUES_AND_DERIVATIVES = 4,
};

// The calling convention of the external functions (the argument list that
// QZ_ProcedureFunction describes).
inline constexpr int kQZProcedureConvention = 4;

using QZ_ProcedureFunction = void (*)(std::int64_t* callType, double* inputs, std::int64_t* inputDims,
                                      double* outputs, std::int64_t* outputDims, std::int64_t* inputOffsets,
                                      std::int64_t* outputOffsets, std::int64_t* callWord, double* callReals,
                                      std::int64_t* callInteger, std::int64_t* derivativeCount,
                                      std::int64_t* rows, std::int64_t* cols, std::int64_t* spare,
                                      double* derivatives, std::int64_t* status);

// The host's record of an external function: the library it lives in and its
// address, both found on first use.
struct DLLFunction {
    void* library = nullptr;
    void* address = nullptr;
};

// A component list that takes part in procedure calls.
class QZ_HOST_API QZ_ProcComponentList {
public:
    virtual ~QZ_ProcComponentList();
    virtual void BeginPropertiesCall();
    virtual void EndPropertiesCall();
};

// Told when a procedure writes a value back into a variable.
class QZ_HOST_API QZ_UpdateController {
public:
    virtual ~QZ_UpdateController();
    virtual void ValueChanged(QZ_VarParam& element);
};

// Whether an argument element is one of the solver's unknowns.
QZ_HOST_API bool IsSolverVariable(const QZ_VarParam& element);

class QZ_HOST_API QZ_ProcedureType : public QZ_PtrVectorObject {
public:
    QZ_ProcedureType();
    QZ_ProcedureType(const QZ_ProcedureType&);
    QZ_ProcedureType& operator=(const QZ_ProcedureType&);
    ~QZ_ProcedureType() override;

    virtual void Destroy();  // gives up the host's reference
    virtual const char* Name();
    virtual const char* ProcedureName() = 0;
    virtual const char* DLLName() = 0;
    virtual QZ_ProcComponentList* ComponentListName();
    virtual int Jacobian(double* values, int& count);
    virtual int Residuals(double* residuals, int& count);
    virtual int Precall(bool report);
    virtual int Postcall(bool report);
    virtual QZ_VarParam* OutputVar(int output);
    virtual void InitializeCStrings();

    // What the host was told at creation: whether every request reaches the
    // external function, and a mode word of the host's own.
    void SetMode(bool alwaysCall, int mode);
    bool AlwaysCall() const { return m_alwaysCall; }
    void SetAlwaysCall(bool always) { m_alwaysCall = always; }
    int Mode() const { return m_mode; }
    bool IsFortran() const { return m_isFortran; }

    // The type of the last call that succeeded; -1 when there was none since
    // the object was made or since a call failed.
    bool LastCall(int callType) const { return m_lastCall == callType; }
    int LastCallType() const { return m_lastCall; }

    // Whether outputs are packed before a call, inputs written back after it,
    // and written back as an assignment rather than as the current value.
    bool PresetOutputs() const { return m_presetOutputs; }
    bool PostsetInputs() const { return m_postsetInputs; }
    bool IsDefaultAssignment() const { return m_defaultAssignment; }
    void SetCallOptions(bool presetOutputs, bool postsetInputs, bool defaultAssignment);
    QZ_UpdateController* UpdateController() const { return m_updateController; }
    void SetUpdateController(QZ_UpdateController* controller) { m_updateController = controller; }

    // Bytes per element of a type code: 2 and 3 integer, 4 real, 5 text.
    static int TypeSize(int typeCode);

    // Packs the elements of an array argument from m_argCursor on (advancing
    // it) into the words from `slot`; sets m_callNeeded when one changed.
    // Elements or words that are not there are left alone.
    bool PackIntegerArray(double* slot, int dims, const std::int64_t* sizes);
    bool PackRealArray(double* slot, int dims, const std::int64_t* sizes);

    // Loads the procedure library DLLName() (once per process), "QZSysLib.so"
    // for "QZSysLib": from the folder named by QZ_PROCEDURE_PATH when set, the
    // folder of the module that defines this object's type, the folder of the
    // host runtime, then the loader's own search. 0 or QZ_PROC_NO_LIBRARY,
    // QZ_PROC_INCOMPATIBLE.
    int EnsureCompatibleDLLLoaded(int convention);
    // The external function ProcedureName() of the loaded library, or null
    // (with LastError() telling why).
    void* GetProcedure13Address(DLLFunction& function);
    // Reads the status word (0 is success) and the outputs after a call of
    // `callType`; records the call. 0, or QZ_PROC_CALL_FAILED or
    // QZ_PROC_BAD_RESULT. With `report` the reason goes to LastError().
    int CheckIFailAndOutputs(std::int64_t statusWord, int callType, bool report);

    // Inspection.
    std::int64_t ValueWords() const { return m_valueWords; }
    const double* ValueBuffer() const { return m_valueBuffer; }
    double ValueReal(std::int64_t word) const;
    std::int64_t ValueInteger(std::int64_t word) const;
    std::int64_t OutputOffset() const { return m_outputOffset; }
    std::int64_t DerivativeCount() const { return m_derivativeCount; }
    const double* Derivatives() const { return m_derivatives; }
    const double* JacobianValues() const { return m_jacobianValues; }
    std::int64_t InputValueCount() const { return m_inputValueCount; }
    std::int64_t OutputElementCount() const { return m_outputElementCount; }
    int InputElementCount() const { return m_inputElementCount; }
    int VarInputCount() const { return m_varInputCount; }
    int OutputCount() const { return m_outputCount; }
    std::int64_t ArgVarCount() const { return m_argVarCapacity; }
    QZ_VarParam* ArgVar(std::int64_t i) const;
    std::uint64_t ExternalCallCount() const { return m_externalCalls; }
    // The status word that the external function left at its last call.
    std::int64_t LastStatusWord() const { return m_lastStatusWord; }
    const char* LastError() const;

    // The most values that one Residuals or Jacobian request writes.
    int ResidualEntryBound() const { return m_outputCount; }
    int JacobianEntryBound() const;

protected:
    // Reading argument elements.
    static double ElementReal(const QZ_VarParam& element);
    static std::int64_t ElementInteger(const QZ_VarParam& element);
    static const char* ElementString(const QZ_VarParam& element);
    // Stores into entry i of m_argVars when the host sized it that far.
    bool SetArgVar(std::int64_t i, QZ_VarParam& element);
    void SetIsFortran(bool fortran) { m_isFortran = fortran; }
    void NoteError(const char* text);
    // True when `slot` .. slot + words lies inside the value buffer.
    bool InBuffer(const double* slot, std::int64_t words) const;

    double* m_valueBuffer = nullptr;
    double* m_derivatives = nullptr;
    std::int64_t m_derivativeCount = 0;
    // Owned by the host base; taken from and given back to the host
    // allocator (MyAllocate, MyFree), whoever allocates it.
    double* m_jacobianValues = nullptr;
    DLLFunction m_function;
    std::int64_t m_callWord = 0;
    double* m_callReals = nullptr;
    int m_callInteger = 0;
    int m_varInputCount = 0;
    int m_inputElementCount = 0;
    int m_outputCount = 0;
    std::int64_t m_inputValueCount = 0;
    std::int64_t m_outputElementCount = 0;
    QZ_VarParam** m_argVars = nullptr;
    QZ_VarParam** m_argCursor = nullptr;
    bool m_callNeeded = false;

private:
    friend class QZ_ProcedureType_C;
    void FreeStores();
    void CopyStores(const QZ_ProcedureType& o);

    std::int64_t m_valueWords = 0;
    std::int64_t m_outputOffset = 0;
    std::int64_t m_argVarCapacity = 0;
    double m_callRealStore[4] = {0.0, 0.0, 0.0, 0.0};
    int m_lastCall = -1;
    int m_mode = 0;
    bool m_alwaysCall = false;
    bool m_isFortran = false;
    bool m_presetOutputs = false;
    bool m_postsetInputs = false;
    bool m_defaultAssignment = true;
    QZ_UpdateController* m_updateController = nullptr;
    std::uint64_t m_externalCalls = 0;
    std::int64_t m_lastStatusWord = 0;
    std::string m_lastError;
};

// A procedure whose external function follows the C conventions: word
// offsets from 0 and text arrays passed as tables of pointers.
class QZ_HOST_API QZ_ProcedureType_C : public QZ_ProcedureType {
public:
    QZ_ProcedureType_C();
    QZ_ProcedureType_C(const QZ_ProcedureType_C&);
    QZ_ProcedureType_C& operator=(const QZ_ProcedureType_C&);
    ~QZ_ProcedureType_C() override;

    static std::int64_t LanguageBaseIndex() { return 0; }

    // false: makes the derivative store, one zeroed entry per output element
    // and input value (m_derivativeCount, m_derivatives). true: fills the
    // Jacobian store, when there is one, with the negated derivatives (the
    // residual is output minus the function's value).
    int HandleDerivatives(bool negate);
    // After the sizing pass: sizes the value buffer (`words` words, the
    // outputs from word `outputOffset`) and the element table for the counts
    // taken, and sets m_outputCount. 0 or QZ_PROC_NO_MEMORY.
    int FinalizeConstruction(std::int64_t outputOffset, std::int64_t words);

    // A text into a field of TypeSize(5) bytes at `slot` (cut to fit, the
    // rest zero); true when the field changed.
    bool PackStr(double* slot, const char* text);
    // A text array: a table of pointers at `slot`, one per element, then the
    // fields they point to.
    bool PackStringArray(double* slot, int dims, const std::int64_t* sizes);
};

// The argument interface of a procedure object, or null.
QZ_HOST_API QZ_DynamicProcExtensions* ArgumentInterface(QZ_ProcedureType* procedure);
