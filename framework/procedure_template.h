// The argument and call logic shared by the library's procedure types:
// recording a call site's arguments (sizing pass, storing pass), packing the
// inputs into the host's value buffer, calling the external function when
// something changed, and the equations, residuals and Jacobian of the call.
//
//   Proc    the procedure class, which gives the static description of its
//           function: Dimensions(i), Type(i), IsVariableInput(i) for argument
//           i (inputs first, then outputs), InputArgs(), OutputArgs(),
//           TotalArgs(), ReturnsDerivatives(), ProcedureName(), DLLName();
//   NIn     number of inputs, NOut number of outputs;
//   NDims   total number of array dimensions over all arguments;
//   Base    the host procedure base;
//   Conv    the calling convention asked of the host.
//
// The templates of the library may be instantiated in other modules, so every
// store they own is taken from and given back to the host allocator by name.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/lib_new.h"
#include "host/qz_alloc.h"
#include "host/qz_const_proc_value.h"
#include "host/qz_container.h"
#include "host/qz_params.h"
#include "host/qz_proc_args.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_equation.h"
#include "host/qz_string_set_iter.h"

// Each call site is walked twice through the Argument, SetDimensionSize and Element calls. The
// first walk, with m_sizing true, records offsets, dimension sizes and the word count, and
// LastArgument then finalizes the host's stores. The second walk only registers the element
// variables with SetArgVar. After that, CallFn packs the inputs into the value buffer, calls the
// external function and writes the results back.
template <class Proc, int NIn, int NOut, int NDims, class Base, int Conv>
class QZ_ProcedureTemplate : public Base, public QZ_DynamicProcExtensions {
public:
    // Every per-argument array is sized by kArgs, inputs first and then outputs, and InRange
    // bounds each index against it.
    static constexpr int kArgs = NIn + NOut;

    QZ_ProcedureTemplate();
    QZ_ProcedureTemplate(const QZ_ProcedureTemplate& o);
    QZ_ProcedureTemplate(QZ_ProcedureTemplate&& o);
    QZ_ProcedureTemplate& operator=(const QZ_ProcedureTemplate& o);
    QZ_ProcedureTemplate& operator=(QZ_ProcedureTemplate&& o);
    ~QZ_ProcedureTemplate() override;
    QZ_LIBRARY_ALLOCATION_DECLARED

    Proc* P();
    const Proc* P() const;

    bool ByReference(int i) const;
    int GetIntegerArg(int i) const;
    double GetRealArg(int i) const;
    const char* GetStringArg(int i) const;
    std::int64_t* GetOffsets(int i);
    std::int64_t GetOffset(int i) const;
    void SetOffset(std::int64_t w);

    // Inspection of what the argument passes recorded.
    std::int64_t DimensionSize(int i) const;
    int FirstOutputDim() const;
    std::int64_t WordCount() const;
    bool Sizing() const;
    // False when the call site's arguments did not fit the description.
    bool CallSiteFits() const;
    const std::int64_t* Rows() const;
    const std::int64_t* Cols() const;

    // The argument interface.
    void Argument() override;
    void Argument(QZ_VarParam& p) override;
    void Argument(double value) override;
    void Argument(QZ_IntegerSetIter& it) override;
    void Argument(int value) override;
    void Argument(QZ_StringSetIter& it) override;
    void Argument(const char* value) override;
    void LastArgument() override;
    int NZAndEqnContribution(QZ_StructureTypeEx* structure, int group, int& equationCount) override;
    int NZAndEqnContribution(QZ_ModelTypeEx* model, int group, int& equationCount) override;
    void CreateEquationsAndSetGroup(int group, int tag, std::int64_t*& rows, std::int64_t*& cols, int& counter,
                                    QZ_StructureTypeEx* structure, const char* text, int value) override;
    void CreateEquationsAndSetGroup(int group, int tag, std::int64_t*& rows, std::int64_t*& cols, int& counter,
                                    QZ_ModelTypeEx* model, const char* text, int value) override;
    void SetDimensionSize(std::int64_t size) override;
    void Element(QZ_VarParam& element) override;

    // The procedure's table.
    int Jacobian(double* values, int& count) override;
    int Residuals(double* residuals, int& count) override;
    void InitializeCStrings() override;

    // The call and the packing.
    int CallFn(int callType, bool report);
    bool PackInputVars();
    bool PackOutputVars();
    bool PackVal(int v);
    bool PackVal(double v);
    bool PackVal(const char* v);
    bool PackVarInteger();
    bool PackVarReal();
    bool PackVarString();
    void UnpackInputVars();
    int CreateDerivatives();
    int NegateDerivatives();

private:
    static bool InRange(int i) { return i >= 0 && i < kArgs; }
    void SetArg(bool byReference);
    double* Slot(int arg);
    std::int64_t ElementCountOf(int arg, int dimPos) const;
    void CopyMembers(const QZ_ProcedureTemplate& o);
    void FreeIndexArrays();
    template <class Model>
    void CreateEquations(int group, int tag, std::int64_t*& rows, std::int64_t*& cols, int& counter, Model* model,
                         QZ_ModelExtensions* expressions, const char* text, int value);

    // The product of the sizes given so far for the current array argument. It is reset to 1 when
    // an array argument begins, and SetDimensionSize keeps it at or below 2^28.
    int m_elementCount = 0;
    // The dimensions still expected for the current argument; LastArgument requires it to be 0.
    int m_dimsLeft = 0;
    // The next free index in m_dims while sizing. The packing and unpacking passes reuse it as
    // their read position.
    int m_dimCursor = 0;
    // The index in m_dims where the first output argument's sizes begin; CallFn passes
    // &m_dims[m_firstOutputDim] as the output dimensions.
    int m_firstOutputDim = 0;
    // All sizes for inputs and outputs, in argument order. SetDimensionSize writes an entry only
    // while the cursor is at most NDims.
    std::int64_t m_dims[NDims + 1] = {};
    // The index of the current argument. It is -1 before the first, because SetArg increments
    // before it records.
    int m_arg = -1;
    // The running size of the value buffer in 8-byte words; each argument's offset is the count
    // reached before it.
    int m_words = 0;
    // The word offsets are stored with Base::LanguageBaseIndex() added. GetOffset removes it
    // again.
    std::int64_t m_offsets[kArgs] = {};
    // True during the first walk of the arguments. LastArgument clears it, and afterwards no
    // offsets, sizes or words change.
    bool m_sizing = true;
    // True for variable arguments (Argument() and Argument(QZ_VarParam&)), false for constants.
    // This choice steers packing, unpacking and the Jacobian layout.
    bool m_byReference[kArgs] = {};
    ConstProcValue m_constants[kArgs];
    // 1-based row and column index arrays for the derivatives. CallFn builds them on its first
    // call and this object alone frees them.
    std::int64_t* m_rows = nullptr;
    std::int64_t* m_cols = nullptr;
    // Set by any mismatch with the description in either walk. While it is set, CallFn returns
    // before calling the function.
    bool m_badCallSite = false;
    // CallFn checks this flag to report QZ_PROC_NO_MEMORY instead of QZ_PROC_BAD_CALL_SITE.
    bool m_storesRefused = false;  // the host could not allocate the call site's stores
};

// ---------------------------------------------------------------------------
// Construction and copying

#define QZ_PROC_TEMPLATE template <class Proc, int NIn, int NOut, int NDims, class Base, int Conv>
#define QZ_PROC QZ_ProcedureTemplate<Proc, NIn, NOut, NDims, Base, Conv>

// The constructor starts in the non-Fortran layout. In that layout SetDimensionSize reserves one
// pointer word per string element.
QZ_PROC_TEMPLATE
QZ_PROC::QZ_ProcedureTemplate() : Base(), QZ_DynamicProcExtensions() { Base::SetIsFortran(false); }

// A copy takes every member but the derivative index arrays, which each
// object frees itself: the copy builds its own on its first call.
QZ_PROC_TEMPLATE
QZ_PROC::QZ_ProcedureTemplate(const QZ_ProcedureTemplate& o) : Base(o), QZ_DynamicProcExtensions(o) {
    CopyMembers(o);
}

// The move constructor behaves exactly like the copy. The source keeps its index arrays and frees
// them in its own destructor.
QZ_PROC_TEMPLATE
QZ_PROC::QZ_ProcedureTemplate(QZ_ProcedureTemplate&& o) : Base(o), QZ_DynamicProcExtensions(o) { CopyMembers(o); }

QZ_PROC_TEMPLATE
QZ_PROC& QZ_PROC::operator=(const QZ_ProcedureTemplate& o) {
    // Self-assignment returns at once, so the object's own index arrays are not freed.
    if (this == &o) return *this;
    Base::operator=(o);
    QZ_DynamicProcExtensions::operator=(o);
    // The target's own arrays are freed here because CopyMembers only nulls the pointers; without
    // this they would be lost.
    FreeIndexArrays();
    CopyMembers(o);
    return *this;
}

QZ_PROC_TEMPLATE
QZ_PROC& QZ_PROC::operator=(QZ_ProcedureTemplate&& o) { return *this = static_cast<const QZ_ProcedureTemplate&>(o); }

QZ_PROC_TEMPLATE
QZ_PROC::~QZ_ProcedureTemplate() { FreeIndexArrays(); }

QZ_PROC_TEMPLATE
void QZ_PROC::CopyMembers(const QZ_ProcedureTemplate& o) {
    m_elementCount = o.m_elementCount;
    m_dimsLeft = o.m_dimsLeft;
    m_dimCursor = o.m_dimCursor;
    m_firstOutputDim = o.m_firstOutputDim;
    for (int i = 0; i <= NDims; ++i) m_dims[i] = o.m_dims[i];
    m_arg = o.m_arg;
    m_words = o.m_words;
    for (int i = 0; i < kArgs; ++i) {
        m_offsets[i] = o.m_offsets[i];
        m_byReference[i] = o.m_byReference[i];
        m_constants[i] = o.m_constants[i];
    }
    m_sizing = o.m_sizing;
    // The index arrays are never shared. Each destructor frees its own, so a shared pointer would
    // be freed twice.
    m_rows = m_cols = nullptr;
    m_badCallSite = o.m_badCallSite;
    m_storesRefused = o.m_storesRefused;
}

QZ_PROC_TEMPLATE
void QZ_PROC::FreeIndexArrays() {
    MyFree(m_rows);
    MyFree(m_cols);
    m_rows = m_cols = nullptr;
}

// The allocation operators and the accessors are defined out of the class,
// so none is inline: the model library exports every member of the instance
// that it makes (framework/interpolate.h), and a module that imports it finds
// each member it calls there, however it was built.
QZ_LIBRARY_ALLOCATION_MEMBERS((QZ_PROC_TEMPLATE), QZ_PROC)

// ---------------------------------------------------------------------------
// The arguments recorded

QZ_PROC_TEMPLATE
Proc* QZ_PROC::P() {
    // Proc must derive from this instance for this downcast to be valid.
    return static_cast<Proc*>(this);
}

QZ_PROC_TEMPLATE
const Proc* QZ_PROC::P() const {
    return static_cast<const Proc*>(this);
}

QZ_PROC_TEMPLATE
bool QZ_PROC::ByReference(int i) const {
    return InRange(i) && m_byReference[i];
}

QZ_PROC_TEMPLATE
int QZ_PROC::GetIntegerArg(int i) const {
    return InRange(i) ? m_constants[i].Integer() : 0;
}

QZ_PROC_TEMPLATE
double QZ_PROC::GetRealArg(int i) const {
    return InRange(i) ? m_constants[i].Real() : 0.0;
}

QZ_PROC_TEMPLATE
const char* QZ_PROC::GetStringArg(int i) const {
    return InRange(i) ? m_constants[i].String() : "";
}

QZ_PROC_TEMPLATE
std::int64_t* QZ_PROC::GetOffsets(int i) {
    // Unlike GetOffset, this does no range check, so i must lie in [0, kArgs).
    return &m_offsets[i];
}

QZ_PROC_TEMPLATE
std::int64_t QZ_PROC::GetOffset(int i) const {
    // This returns a 0-based word index. For example, with a base index of 1 a stored 6 gives word
    // 5.
    return InRange(i) ? m_offsets[i] - Base::LanguageBaseIndex() : 0;
}

QZ_PROC_TEMPLATE
void QZ_PROC::SetOffset(std::int64_t w) {
    // The offset goes to the current argument; it is ignored when there is none.
    if (InRange(m_arg)) m_offsets[m_arg] = w + Base::LanguageBaseIndex();
}

QZ_PROC_TEMPLATE
std::int64_t QZ_PROC::DimensionSize(int i) const {
    // Valid indices run from 0 to NDims; any other index reads as 0.
    return i >= 0 && i <= NDims ? m_dims[i] : 0;
}

QZ_PROC_TEMPLATE
int QZ_PROC::FirstOutputDim() const {
    return m_firstOutputDim;
}

QZ_PROC_TEMPLATE
std::int64_t QZ_PROC::WordCount() const {
    return m_words;
}

QZ_PROC_TEMPLATE
bool QZ_PROC::Sizing() const {
    return m_sizing;
}

QZ_PROC_TEMPLATE
bool QZ_PROC::CallSiteFits() const {
    return !m_badCallSite;
}

QZ_PROC_TEMPLATE
const std::int64_t* QZ_PROC::Rows() const {
    return m_rows;
}

QZ_PROC_TEMPLATE
const std::int64_t* QZ_PROC::Cols() const {
    return m_cols;
}

QZ_PROC_TEMPLATE
int QZ_PROC::CreateDerivatives() {
    return Base::HandleDerivatives(false);
}

QZ_PROC_TEMPLATE
int QZ_PROC::NegateDerivatives() {
    return Base::HandleDerivatives(true);
}

// ---------------------------------------------------------------------------
// The argument protocol

QZ_PROC_TEMPLATE
void QZ_PROC::SetArg(bool byReference) {
    // The counter advances even past the last argument. That lets LastArgument's m_arg + 1 !=
    // kArgs test catch surplus arguments.
    m_arg += 1;
    if (!InRange(m_arg)) {
        // More arguments than the procedure takes: nothing is recorded.
        m_badCallSite = true;
        return;
    }
    m_byReference[m_arg] = byReference;
    // The storing walk keeps only the by-reference flag, since layout was fixed in the sizing
    // walk.
    if (!m_sizing) return;
    // The argument starts right after everything recorded before it.
    SetOffset(m_words);
    m_dimsLeft = Proc::Dimensions(m_arg);
    // A scalar takes ceil(TypeSize/8) words: a size of 4 or 8 gives 1 word, and 12 gives 2. An
    // array's words are added once its last size arrives.
    if (m_dimsLeft == 0)
        m_words += (Base::TypeSize(Proc::Type(m_arg)) + 7) / 8;
    else
        m_elementCount = 1;
    // This runs when the first output argument starts, so that output sizes are read from here on.
    if (m_arg == Proc::InputArgs()) m_firstOutputDim = m_dimCursor;
}

QZ_PROC_TEMPLATE
void QZ_PROC::Argument() { SetArg(true); }

QZ_PROC_TEMPLATE
void QZ_PROC::Argument(QZ_VarParam& p) {
    // A by-reference scalar whose element variable is recorded immediately.
    SetArg(true);
    Element(p);
}

// A constant is counted as one input value and stored by value. The count runs in both walks
// because LastArgument resets it between them.
#define QZ_PROC_CONSTANT(VALUE)              \
    SetArg(false);                           \
    if (!InRange(m_arg)) return;             \
    this->m_inputValueCount += 1;            \
    m_constants[m_arg] = VALUE;

QZ_PROC_TEMPLATE
void QZ_PROC::Argument(double value) { QZ_PROC_CONSTANT(value) }
QZ_PROC_TEMPLATE
void QZ_PROC::Argument(int value) { QZ_PROC_CONSTANT(value) }
QZ_PROC_TEMPLATE
void QZ_PROC::Argument(const char* value) { QZ_PROC_CONSTANT(value) }
QZ_PROC_TEMPLATE
void QZ_PROC::Argument(QZ_IntegerSetIter& it) { QZ_PROC_CONSTANT(it.v()) }
QZ_PROC_TEMPLATE
void QZ_PROC::Argument(QZ_StringSetIter& it) { QZ_PROC_CONSTANT(it.v()) }
#undef QZ_PROC_CONSTANT

QZ_PROC_TEMPLATE
void QZ_PROC::SetDimensionSize(std::int64_t size) {
    // Sizes are taken only in the sizing walk.
    if (!m_sizing) return;
    // This rejects a size when m_dims is full, there is no current argument, the argument wants no
    // more sizes, the size is negative, or the element count would pass 2^28. For example, 20000 ×
    // 20000 gives 4e8, which flags the call site.
    if (m_dimCursor > NDims || !InRange(m_arg) || m_dimsLeft <= 0 || size < 0 ||
        static_cast<std::int64_t>(m_elementCount) * size > (std::int64_t{1} << 28)) {
        // A size the description has no room for.
        m_badCallSite = true;
        return;
    }
    m_dims[m_dimCursor] = size;
    m_dimCursor += 1;
    // The cast to int cannot overflow, because the check above limits the product to 2^28.
    m_elementCount *= static_cast<int>(size);
    m_dimsLeft -= 1;
    if (m_dimsLeft == 0) {
        int typeSize = Base::TypeSize(Proc::Type(m_arg));
        // String arrays (type 5, packed by the string calls) in the non-Fortran layout get one
        // extra word per element. InitializeCStrings fills those words with pointers to each
        // element's text.
        if (Proc::Type(m_arg) == 5 && !Base::IsFortran()) m_words += m_elementCount;
        // For example, 3 elements of 4 bytes take (12+7)/8 = 2 words, and 3 elements of 8 bytes
        // take 3 words.
        m_words += (m_elementCount * typeSize + 7) / 8;
    }
}

QZ_PROC_TEMPLATE
void QZ_PROC::Element(QZ_VarParam& e) {
    if (!InRange(m_arg)) {
        m_badCallSite = true;  // an element of no argument the description has
        return;
    }
    // Inputs come first. The storing walk registers input k as var k and output j as var (input
    // count + j), which is the order ArgVar is read in later.
    if (m_arg < Proc::InputArgs()) {
        if (m_sizing) {
            // m_varInputCount is counted only in the sizing walk, and LastArgument does not reset
            // it.
            if (IsSolverVariable(e)) this->m_varInputCount += 1;
        } else if (!Base::SetArgVar(this->m_inputElementCount, e)) {
            m_badCallSite = true;
        }
        this->m_inputElementCount += 1;
        this->m_inputValueCount += 1;
    } else {
        if (!m_sizing && !Base::SetArgVar(this->m_inputElementCount + this->m_outputElementCount, e))
            m_badCallSite = true;
        this->m_outputElementCount += 1;
    }
}

QZ_PROC_TEMPLATE
void QZ_PROC::LastArgument() {
    // The call site must supply exactly kArgs arguments and finish every array's sizes. This check
    // runs after both walks.
    if (m_arg + 1 != kArgs || m_dimsLeft != 0) m_badCallSite = true;
    if (!m_sizing) return;
    // Derivative stores come first, then the value buffer is finalized with the first output's
    // offset and the total word count.
    const int derivatives = CreateDerivatives();
    const int stores = Base::FinalizeConstruction(GetOffset(Proc::InputArgs()), m_words);
    if (derivatives < 0 || stores < 0) m_badCallSite = true;
    // A refused allocation is kept apart so that CallFn can return QZ_PROC_NO_MEMORY.
    if (derivatives == QZ_PROC_NO_MEMORY || stores == QZ_PROC_NO_MEMORY) m_storesRefused = true;
    // The counters restart so that the storing walk counts from zero. m_arg is set to -1 so that
    // SetArg begins at argument 0.
    this->m_inputValueCount = 0;
    this->m_outputElementCount = 0;
    this->m_inputElementCount = 0;
    m_arg = -1;
    m_sizing = false;
}

// ---------------------------------------------------------------------------
// Packing

QZ_PROC_TEMPLATE
double* QZ_PROC::Slot(int arg) {
    // The result is null when there is no buffer or the offset lies outside ValueWords(); every
    // caller treats null as a skip.
    std::int64_t w = GetOffset(arg);
    if (!this->m_valueBuffer || w < 0 || w >= this->ValueWords()) return nullptr;
    return this->m_valueBuffer + w;
}

QZ_PROC_TEMPLATE
bool QZ_PROC::PackVal(int v) {
    double* slot = Slot(m_arg);
    // The argument index advances even without a slot, so later arguments keep their positions.
    m_arg += 1;
    if (!slot) return this->m_callNeeded;
    std::int64_t old;
    // An integer lives in its slot as a 64-bit integer bit pattern, not as a double. memcpy reads
    // and writes it without type punning.
    std::memcpy(&old, slot, sizeof old);
    if (old != v) {
        std::int64_t nv = v;
        std::memcpy(slot, &nv, sizeof nv);
        // m_callNeeded is only ever set here, never cleared. One changed input is enough to make
        // the call.
        this->m_callNeeded = true;
    }
    return this->m_callNeeded;
}

QZ_PROC_TEMPLATE
bool QZ_PROC::PackVal(double v) {
    double* slot = Slot(m_arg);
    m_arg += 1;
    if (!slot) return this->m_callNeeded;
    // A NaN on either side always counts as a change.
    if (std::isnan(*slot) || std::isnan(v) || *slot != v) {
        *slot = v;
        this->m_callNeeded = true;
    }
    return this->m_callNeeded;
}

QZ_PROC_TEMPLATE
bool QZ_PROC::PackVal(const char* v) {
    double* slot = Slot(m_arg);
    m_arg += 1;
    // Strings go to Base::PackStr, and its result is returned as is.
    return Base::PackStr(slot, v);
}

// An array argument is packed whole, using the sizes at m_dimCursor, and the cursor moves past its
// d sizes. A by-reference scalar takes the next element from m_argCursor, bounded by
// ArgVarCount(). A missing element only advances m_arg.
#define QZ_PROC_PACK_VAR(ARRAY_OP, SCALAR_READ)                                        \
    int d = Proc::Dimensions(m_arg);                                                      \
    if (d > 0) {                                                                       \
        double* slot = Slot(m_arg);                                                    \
        m_arg += 1;                                                                    \
        if (m_dimCursor + d > NDims + 1) return this->m_callNeeded;                    \
        ARRAY_OP(slot, d, &m_dims[m_dimCursor]);                                       \
        m_dimCursor += d;                                                              \
        return this->m_callNeeded;                                                     \
    }                                                                                  \
    QZ_VarParam* e = nullptr;                                                          \
    if (this->m_argCursor && this->m_argCursor < this->m_argVars + this->ArgVarCount()) \
        e = *this->m_argCursor++;                                                      \
    if (!e) {                                                                          \
        m_arg += 1;                                                                    \
        return this->m_callNeeded;                                                     \
    }                                                                                  \
    return PackVal(SCALAR_READ(*e));

QZ_PROC_TEMPLATE
bool QZ_PROC::PackVarInteger() {
    // The host's integer value is narrowed to int before comparison.
    auto read = [](const QZ_VarParam& e) { return static_cast<int>(Base::ElementInteger(e)); };
    QZ_PROC_PACK_VAR(Base::PackIntegerArray, read)
}

QZ_PROC_TEMPLATE
bool QZ_PROC::PackVarReal() {
    auto read = [](const QZ_VarParam& e) { return Base::ElementReal(e); };
    QZ_PROC_PACK_VAR(Base::PackRealArray, read)
}

QZ_PROC_TEMPLATE
bool QZ_PROC::PackVarString() {
    auto read = [](const QZ_VarParam& e) { return Base::ElementString(e); };
    QZ_PROC_PACK_VAR(Base::PackStringArray, read)
}
#undef QZ_PROC_PACK_VAR

QZ_PROC_TEMPLATE
bool QZ_PROC::PackInputVars() {
    // Each pass restarts at argument 0, dimension 0 and the first element variable.
    m_dimCursor = 0;
    m_arg = 0;
    this->m_argCursor = this->m_argVars;
    while (m_arg < Proc::InputArgs()) {
        // Codes 2 and 3 use the integer packers, 4 the real and 5 the string. Any other type is
        // skipped but still advances m_arg, so the loop ends.
        switch (Proc::Type(m_arg)) {
            case 2:
            case 3:
                if (ByReference(m_arg)) PackVarInteger();
                else PackVal(GetIntegerArg(m_arg));
                break;
            case 4:
                if (ByReference(m_arg)) PackVarReal();
                else PackVal(GetRealArg(m_arg));
                break;
            case 5:
                if (ByReference(m_arg)) PackVarString();
                else PackVal(GetStringArg(m_arg));
                break;
            default: m_arg += 1; break;
        }
    }
    return this->m_callNeeded;
}

QZ_PROC_TEMPLATE
bool QZ_PROC::PackOutputVars() {
    // Output values occupy consecutive words from the first output's offset, one word each. Their
    // elements continue from wherever PackInputVars left m_argCursor.
    std::int64_t w = GetOffset(Proc::InputArgs());
    for (int j = 0; j < this->m_outputCount; ++j) {
        QZ_VarParam* e = nullptr;
        if (this->m_argCursor && this->m_argCursor < this->m_argVars + this->ArgVarCount()) e = *this->m_argCursor++;
        if (e && w + j >= 0 && w + j < this->ValueWords()) this->m_valueBuffer[w + j] = Base::ElementReal(*e);
    }
    return this->m_callNeeded;
}

QZ_PROC_TEMPLATE
std::int64_t QZ_PROC::ElementCountOf(int arg, int dimPos) const {
    std::int64_t n = 1;
    // A scalar gives 1, and sizes 3 and 4 give 12. A size that would lie past m_dims counts as 0.
    for (int d = 0; d < Proc::Dimensions(arg); ++d) n *= (dimPos + d <= NDims) ? m_dims[dimPos + d] : 0;
    return n;
}

QZ_PROC_TEMPLATE
void QZ_PROC::UnpackInputVars() {
    m_dimCursor = 0;
    m_arg = 0;
    int entry = 0;  // position in m_argVars
    for (int i = 0; i < Proc::InputArgs(); ++i) {
        int d = Proc::Dimensions(i);
        // Constants have no element entries, so only their sizes are skipped.
        if (!ByReference(i)) {
            m_dimCursor += d;
            continue;
        }
        std::int64_t n = ElementCountOf(i, m_dimCursor);
        m_dimCursor += d;
        int type = Proc::Type(i);
        bool numeric = type == 2 || type == 3 || type == 4;
        // entry advances for every element of a by-reference input, even one skipped below, so it
        // stays in step with the SetArgVar order.
        for (std::int64_t e = 0; e < n; ++e, ++entry) {
            if (!Proc::IsVariableInput(i) || !numeric) continue;
            QZ_VarParam* element = this->ArgVar(entry);
            std::int64_t w = GetOffset(i) + e;
            if (!element || !IsSolverVariable(*element) || w < 0 || w >= this->ValueWords()) continue;
            // Integer slots are read as integers and widened to double.
            double now = type == 4 ? this->ValueReal(w) : static_cast<double>(this->ValueInteger(w));
            double was = Base::ElementReal(*element);
            // Equal values are left alone. A NaN on either side counts as changed and is written.
            if (!std::isnan(now) && !std::isnan(was) && now == was) continue;
            if (this->IsDefaultAssignment()) {
                element->Assign(QZ_Value(now, 0x3e000000u));
            } else {
                element->SetNumericValue(now);
            }
            // The update controller, when there is one, hears of each element that changed.
            if (QZ_UpdateController* c = this->UpdateController()) c->ValueChanged(*element);
        }
    }
    m_dimCursor = 0;
    m_arg = 0;
}

QZ_PROC_TEMPLATE
void QZ_PROC::InitializeCStrings() {
    // For each string array input, the first n words of its slot receive pointers to the n
    // fixed-size texts that follow. For example, with n 3 and size 16 the words point to slot+3 at
    // byte offsets 0, 16 and 32.
    int dimPos = 0;
    for (int i = 0; i < Proc::InputArgs(); ++i) {
        int d = Proc::Dimensions(i);
        if (d > 0 && Proc::Type(i) == 5) {
            std::int64_t n = ElementCountOf(i, dimPos);
            double* slot = Slot(i);
            int size = Base::TypeSize(5);
            std::int64_t fieldWords = (static_cast<std::int64_t>(n) * size + 7) / 8;
            // The pointers are written only when the pointer words and the text both fit within
            // ValueWords().
            if (slot && n > 0 && GetOffset(i) + n + fieldWords <= this->ValueWords()) {
                char* text = reinterpret_cast<char*>(slot + n);
                for (std::int64_t e = 0; e < n; ++e) {
                    const char* pointer = text + e * size;
                    std::memcpy(slot + e, &pointer, sizeof pointer);
                }
            }
        }
        dimPos += d;
    }
}

// ---------------------------------------------------------------------------
// The call

QZ_PROC_TEMPLATE
int QZ_PROC::CallFn(int callType, bool report) {
    int status = 0;
    int t = callType;
    // A bad call site never reaches the function.
    if (m_badCallSite) return m_storesRefused ? QZ_PROC_NO_MEMORY : QZ_PROC_BAD_CALL_SITE;
    switch (t) {
        case 0:
        case 3:
            // Call types 0 and 3 become 4 when the procedure returns derivatives.
            if (Proc::ReturnsDerivatives()) t = 4;
            [[fallthrough]];
        case 4:
            if (t == 4) {
                // A type-4 call is skipped only when LastCall(4) holds, AlwaysCall() is off and
                // there are input values. Even then a changed input found by PackInputVars brings
                // the call back. Types 0 and 3 without derivatives always call.
                this->m_callNeeded = !(this->LastCall(4) && !this->AlwaysCall() && this->m_inputValueCount > 0);
            } else {
                this->m_callNeeded = true;
            }
            break;
        case 1:
            // A repeated type-1 call returns 0. Otherwise the derivative store is zeroed before
            // the call.
            if (this->LastCall(1)) return 0;
            for (std::int64_t k = 0; k < this->m_derivativeCount; ++k) this->m_derivatives[k] = 0.0;
            this->m_callNeeded = true;
            break;
        case 2:
            if (this->LastCall(2) || this->LastCall(-1)) return 0;
            this->m_callNeeded = true;
            break;
        default: this->m_callNeeded = true; break;
    }
    // Packing runs even when a call is already needed, so the buffer always holds the current
    // inputs.
    PackInputVars();
    if (!this->m_callNeeded) return status;
    if (this->PresetOutputs()) PackOutputVars();
    // The status word starts at 1 and is judged afterwards by CheckIFailAndOutputs.
    std::int64_t statusWord = 1;
    std::int64_t callType64 = t;
    std::int64_t callInteger64 = this->m_callInteger;
    status = this->EnsureCompatibleDLLLoaded(Conv);
    if (status < 0) return status;
    QZ_ProcComponentList* list = this->ComponentListName();
    // Every return after this point closes the properties call it opens.
    if (list) list->BeginPropertiesCall();
    // Built once: output o, input i gives row o+1, column i+1, in row-major order, and spare
    // entries are 0. For example, 2 outputs and 3 input values give
    // (1,1)(1,2)(1,3)(2,1)(2,2)(2,3). With a count of 8, two (0,0) pairs follow.
    if (!m_rows && this->m_derivativeCount != 0) {
        std::size_t bytes = static_cast<std::size_t>(this->m_derivativeCount) * sizeof(std::int64_t);
        m_rows = static_cast<std::int64_t*>(MyAllocate(bytes));
        m_cols = static_cast<std::int64_t*>(MyAllocate(bytes));
        if (!m_rows || !m_cols) {
            // The call needs both: without them there is nothing to call with.
            FreeIndexArrays();
            if (list) list->EndPropertiesCall();
            return QZ_PROC_NO_MEMORY;
        }
        std::int64_t k = 0;
        for (std::int64_t o = 0; o < this->m_outputElementCount; ++o)
            for (std::int64_t i = 0; i < this->m_inputValueCount && k < this->m_derivativeCount; ++i, ++k) {
                m_rows[k] = o + 1;
                m_cols[k] = i + 1;
            }
        for (; k < this->m_derivativeCount; ++k) m_rows[k] = m_cols[k] = 0;
    }
    auto fn = reinterpret_cast<QZ_ProcedureFunction>(this->GetProcedure13Address(this->m_function));
    if (!fn) {
        if (list) list->EndPropertiesCall();
        return QZ_PROC_NO_FUNCTION;
    }
    std::int64_t spare = 0;
    // The same buffer is passed for inputs and outputs. Input dimensions start at m_dims[0] and
    // output dimensions at m_firstOutputDim, and the offsets split at the first output argument.
    fn(&callType64, this->m_valueBuffer, &m_dims[0], this->m_valueBuffer, &m_dims[m_firstOutputDim], &m_offsets[0],
       &m_offsets[Proc::InputArgs()], &this->m_callWord, this->m_callReals, &callInteger64, &this->m_derivativeCount,
       m_rows, m_cols, &spare, this->m_derivatives, &statusWord);
    if (list) list->EndPropertiesCall();
    status = this->CheckIFailAndOutputs(statusWord, t, report);
    if (status < 0) return status;
    // When LastCall reports 0 or 4, the inputs may be written back. After a type-4 call the
    // derivatives are also negated.
    if (this->LastCall(0) || this->LastCall(4)) {
        if (this->PostsetInputs()) UnpackInputVars();
        if (this->LastCall(4)) NegateDerivatives();
    }
    return status;
}

// ---------------------------------------------------------------------------
// Equations, residuals and Jacobian

QZ_PROC_TEMPLATE
int QZ_PROC::NZAndEqnContribution(QZ_StructureTypeEx* structure, int group, int& equationCount) {
    // Each output element is one equation, with a nonzero for itself and one per solver-variable
    // input. For example, 3 outputs and 2 variable inputs give 3 equations and 9 nonzeros,
    // matching the terms CreateEquations adds.
    structure->SetGroupLimits(group);
    equationCount += static_cast<int>(this->m_outputElementCount);
    return static_cast<int>(this->m_outputElementCount * (this->m_varInputCount + 1));
}

QZ_PROC_TEMPLATE
int QZ_PROC::NZAndEqnContribution(QZ_ModelTypeEx* model, int group, int& equationCount) {
    model->SetGroupLimits(group);
    equationCount += static_cast<int>(this->m_outputElementCount);
    return static_cast<int>(this->m_outputElementCount * (this->m_varInputCount + 1));
}

namespace qz {

// An equation object of the library: the host's procedure equation with the
// library's deleting destructor.
class LibProcedureEquation final : public QZ_ProcedureEquationType {
public:
    using QZ_ProcedureEquationType::QZ_ProcedureEquationType;
    // QZ_LIBRARY_ALLOCATION gives the equation the library's allocation operators, so the store
    // LibNew takes is given back by the same allocator.
    ~LibProcedureEquation() override = default;
    QZ_LIBRARY_ALLOCATION
};

}  // namespace qz

QZ_PROC_TEMPLATE
template <class Model>
void QZ_PROC::CreateEquations(int group, int tag, std::int64_t*& rows, std::int64_t*& cols, int& counter,
                              Model* model, QZ_ModelExtensions* expressions, const char* text, int value) {
    QZ_ModelExtensions fallback;  // the host's expression service keeps no state of its own
    // When the model offers no expression service, the stateless fallback stands in.
    if (!expressions) expressions = &fallback;
    char name[1024] = "[";
    int number = 1;
    // Output elements follow every input element in the ArgVar order.
    std::int64_t outputEntry = this->m_inputElementCount;
    int dimPos = m_firstOutputDim;
    for (int j = 1; j <= Proc::OutputArgs(); ++j) {
        int arg = Proc::InputArgs() + j - 1;
        int d = Proc::Dimensions(arg);
        std::int64_t n = ElementCountOf(arg, dimPos);
        dimPos += d;
        for (std::int64_t l = 1; l <= n; ++l) {
            // An array output's equation is named "[j_l]" and a scalar's "[j]", both 1-based. For
            // example, the third element of output 2 gives "[2_3]".
            if (d > 0)
                std::snprintf(name, sizeof name, "[%d_%lld]", j, static_cast<long long>(l));
            else
                std::snprintf(name, sizeof name, "[%d]", j);
            QZ_EquationType* equation = qz::LibNew<qz::LibProcedureEquation>(
                static_cast<QZ_ProcedureType*>(this), number, tag, static_cast<QZ_ModelType*>(model), text,
                counter, value, name);
            int thisNumber = number++;
            // When LibNew returns null, the equation is still added, by its name alone.
            if (equation)
                model->AddEquation(equation, counter, group);
            else
                model->AddEquation(static_cast<const char*>(name), counter, group);  // by name alone
            // Every term of this equation goes to row counter - 1.
            expressions->AddProcExpression(this, thisNumber, counter - 1, text);
            QZ_VarParam* output = this->ArgVar(outputEntry++);
            if (output) expressions->AddTerm(*output, rows, cols, counter - 1);
            // Each solver-variable input joins every output's equation, which is the +1 per input
            // that NZAndEqnContribution counted.
            for (int i = 0; i < this->m_inputElementCount; ++i) {
                QZ_VarParam* e = this->ArgVar(i);
                if (e && IsSolverVariable(*e)) expressions->AddTerm(*e, rows, cols, counter - 1);
            }
        }
    }
    // The call is registered with the group, with a null procedure when there are no outputs.
    model->AddProcCall(this->m_outputElementCount == 0 ? nullptr : static_cast<QZ_ProcedureType*>(this), group);
}

QZ_PROC_TEMPLATE
void QZ_PROC::CreateEquationsAndSetGroup(int group, int tag, std::int64_t*& rows, std::int64_t*& cols, int& counter,
                                         QZ_StructureTypeEx* structure, const char* text, int value) {
    CreateEquations(group, tag, rows, cols, counter, structure, structure, text, value);
}

QZ_PROC_TEMPLATE
void QZ_PROC::CreateEquationsAndSetGroup(int group, int tag, std::int64_t*& rows, std::int64_t*& cols, int& counter,
                                         QZ_ModelTypeEx* model, const char* text, int value) {
    // dynamic_cast yields null for a model without the expression service, and CreateEquations
    // then uses its fallback.
    CreateEquations(group, tag, rows, cols, counter, model, dynamic_cast<QZ_ModelExtensions*>(model), text, value);
}

QZ_PROC_TEMPLATE
int QZ_PROC::Residuals(double* residuals, int& count) {
    // When the call fails, count still advances past this procedure's rows so that later residuals
    // keep their positions. No values are written.
    int status = CallFn(0, true);
    if (status < 0) {
        count += this->m_outputCount;
        return status;
    }
    std::int64_t w = GetOffset(Proc::InputArgs());
    for (int j = 0; j < this->m_outputCount; ++j) {
        QZ_VarParam* output = this->ArgVar(this->m_inputElementCount + j);
        double value = this->ValueReal(w + j);
        // The residual is the element's value minus the computed value; for example, 5 and 3.5
        // give 1.5. A missing element gives NaN.
        residuals[count] = output ? Base::ElementReal(*output) - value : std::nan("");
        count += 1;
    }
    return status;
}

QZ_PROC_TEMPLATE
int QZ_PROC::Jacobian(double* values, int& count) {
    // The store holds one derivative per input value for each output element, row-major. It is
    // taken once and kept.
    std::int64_t storeSize = this->m_inputValueCount * this->m_outputElementCount;
    if (!this->m_jacobianValues && storeSize > 0) {
        this->m_jacobianValues =
            static_cast<double*>(MyAllocate(static_cast<std::size_t>(storeSize) * sizeof(double)));
        if (this->m_jacobianValues) {
            // A new store holds the derivatives of the last call, when there
            // was one that brought them, so that a request that needs no new
            // call does not read what was never written.
            for (std::int64_t k = 0; k < storeSize; ++k) this->m_jacobianValues[k] = 0.0;
            if (this->LastCall(4)) NegateDerivatives();
        }
    }
    // Type 3 becomes 4 in CallFn when the procedure returns derivatives.
    int status = CallFn(3, true);
    // Without its store the row holds no derivatives: the values are not to
    // be used, and the next request tries to allocate the store again.
    if (!this->m_jacobianValues && storeSize > 0 && status >= 0) status = QZ_PROC_NO_MEMORY;
    // k is not reset per output, so output o reads from o × (input values). A constant takes one
    // position, which assumes constants are scalar.
    std::int64_t k = 0;
    for (int o = 0; o < this->m_outputCount; ++o) {
        // This 1.0 is the derivative of the residual (element minus computed) with respect to the
        // output element itself.
        values[count] = 1.0;
        count += 1;
        int entry = 0;
        int dimPos = 0;
        for (int i = 0; i < Proc::InputArgs(); ++i) {
            int d = Proc::Dimensions(i);
            if (!ByReference(i)) {
                dimPos += d;
                k += 1;
                continue;
            }
            std::int64_t n = ElementCountOf(i, dimPos);
            dimPos += d;
            // Only solver variables produce entries, in the same order that CreateEquations added
            // their terms. For example, a constant then two solver variables give the row 1.0,
            // store[1], store[2].
            for (std::int64_t e = 0; e < n; ++e, ++entry, ++k) {
                QZ_VarParam* element = this->ArgVar(entry);
                if (!element || !IsSolverVariable(*element)) continue;
                bool stored = this->m_jacobianValues && k < storeSize;
                values[count] = stored ? this->m_jacobianValues[k] : 0.0;
                count += 1;
            }
        }
    }
    return status;
}

#undef QZ_PROC
#undef QZ_PROC_TEMPLATE
