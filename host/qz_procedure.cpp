/*
 * Implements the host side of procedure objects: a value buffer of 8-byte words that holds a
 * call's inputs and outputs, a table of argument element pointers walked by a cursor, and the
 * stores for derivatives and Jacobian values. FinalizeConstruction sizes the buffer and the table
 * and resets them, so it has to run before any packing. The Pack functions then advance
 * m_argCursor element by element and rewrite only the words whose value changed, which sets
 * m_callNeeded. CheckIFailAndOutputs records each call's result in m_lastCall, and -1 there marks
 * that the next request must call again. The model services at the end pass procedure calls and
 * equations on to the current equation system, if there is one.
 */
#include "host/qz_procedure.h"

#include <cmath>
#include <cstring>
#include <typeinfo>

#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "host/qz_procedure_equation.h"
#include "host/qz_procedure_library.h"

namespace {

// Each text argument takes 40 bytes, which is five buffer words because (40 + 7) / 8 = 5. Longer
// texts are cut, and shorter ones are padded with zeros.
constexpr int kTextField = 40;

double WordReal(const double* w) { return *w; }
// Integers share the double-sized words bit for bit, copied with memcpy rather than converted, so
// the integer 7 is stored as its own bits and not as 7.0.
std::int64_t WordInteger(const double* w) {
    std::int64_t v;
    std::memcpy(&v, w, sizeof v);
    return v;
}
void SetWordInteger(double* w, std::int64_t v) { std::memcpy(w, &v, sizeof v); }

// Copies `size` bytes over `to` where they differ from it; true when they did.
bool StoreChanged(void* to, const void* from, std::size_t size) {
    // Comparing before copying is what lets the packers report whether an input changed.
    if (std::memcmp(to, from, size) == 0) return false;
    std::memcpy(to, from, size);
    return true;
}

// Writes a text into a zeroed text field, cut to the field's length.
void FillTextField(char (&field)[kTextField], const char* text) {
    // A null text leaves the field all zeros. A 50-character text has only its first 40 bytes
    // copied, so the field then has no terminating zero.
    if (!text) return;
    std::size_t n = std::strlen(text);
    std::memcpy(field, text, n < kTextField ? n : kTextField);
}

// A NaN never counts as the same value, so a NaN input is rewritten and marks a call as needed
// every time.
bool SameReal(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }

// Element count of an argument from its dimension sizes; 0 when a size is
// negative or the product runs past any buffer the host makes.
std::int64_t ElementCount(int dims, const std::int64_t* sizes) {
    // For sizes {3, 4} this gives 12, and a size of 0 gives 0. For {2^21, 2^20}, the check 2^21 >
    // 2^40 / 2^20 fails the bound, so the result is 0 instead of a count above 2^40.
    std::int64_t n = 1;
    for (int d = 0; d < dims; ++d) {
        if (!sizes || sizes[d] < 0) return 0;
        if (sizes[d] != 0 && n > (std::int64_t{1} << 40) / sizes[d]) return 0;
        n *= sizes[d];
    }
    return n;
}

template <class T>
T* TakeArray(std::int64_t n) {
    // A count of zero or less gives null without calling the allocator, and callers treat null as
    // an empty store.
    if (n <= 0) return nullptr;
    return static_cast<T*>(MyAllocate(static_cast<std::size_t>(n) * sizeof(T)));
}

}  // namespace

QZ_ProcComponentList::~QZ_ProcComponentList() = default;
void QZ_ProcComponentList::BeginPropertiesCall() {}
void QZ_ProcComponentList::EndPropertiesCall() {}

QZ_UpdateController::~QZ_UpdateController() = default;
void QZ_UpdateController::ValueChanged(QZ_VarParam&) {}

bool IsSolverVariable(const QZ_VarParam& element) { return element.IsVariable(); }

QZ_DynamicProcExtensions::QZ_DynamicProcExtensions() = default;
QZ_DynamicProcExtensions::QZ_DynamicProcExtensions(const QZ_DynamicProcExtensions&) = default;
QZ_DynamicProcExtensions& QZ_DynamicProcExtensions::operator=(const QZ_DynamicProcExtensions&) = default;
QZ_DynamicProcExtensions::~QZ_DynamicProcExtensions() = default;

// Gives null when the procedure object does not implement the argument interface.
QZ_DynamicProcExtensions* ArgumentInterface(QZ_ProcedureType* procedure) {
    return dynamic_cast<QZ_DynamicProcExtensions*>(procedure);
}

// ---------------------------------------------------------------------------
// QZ_ProcedureType

QZ_ProcedureType::QZ_ProcedureType() { m_callReals = m_callRealStore; }

// m_callReals is pointed at this object's own store first, so the copy never points into the
// source's store.
QZ_ProcedureType::QZ_ProcedureType(const QZ_ProcedureType& o) : QZ_PtrVectorObject(o) {
    m_callReals = m_callRealStore;
    CopyStores(o);
}

QZ_ProcedureType& QZ_ProcedureType::operator=(const QZ_ProcedureType& o) {
    // Without this check, FreeStores would free the very buffers that CopyStores then reads.
    if (this == &o) return *this;
    QZ_PtrVectorObject::operator=(o);
    FreeStores();
    CopyStores(o);
    return *this;
}

QZ_ProcedureType::~QZ_ProcedureType() { FreeStores(); }

// The counts are reset together with the pointers, so the bound checks in ArgVar, ValueReal and
// InBuffer see an empty object.
void QZ_ProcedureType::FreeStores() {
    MyFree(m_valueBuffer);
    MyFree(m_derivatives);
    MyFree(m_jacobianValues);
    MyFree(m_argVars);
    m_valueBuffer = m_derivatives = m_jacobianValues = nullptr;
    m_argVars = m_argCursor = nullptr;
    m_valueWords = m_derivativeCount = m_argVarCapacity = 0;
}

// Every store is copied, never shared: each object frees its own. A store
// that cannot be copied is left out, and its count with it.
void QZ_ProcedureType::CopyStores(const QZ_ProcedureType& o) {
    // An empty source store gives null here and a count of 0.
    if ((m_valueBuffer = TakeArray<double>(o.m_valueWords)))
        std::memcpy(m_valueBuffer, o.m_valueBuffer, static_cast<std::size_t>(o.m_valueWords) * sizeof(double));
    m_valueWords = m_valueBuffer ? o.m_valueWords : 0;
    if ((m_derivatives = TakeArray<double>(o.m_derivativeCount)))
        std::memcpy(m_derivatives, o.m_derivatives, static_cast<std::size_t>(o.m_derivativeCount) * sizeof(double));
    m_derivativeCount = m_derivatives ? o.m_derivativeCount : 0;
    // The Jacobian store is copied only when the source has one, and it is sized by the derivative
    // count just copied, which is 0 if that copy failed.
    if (o.m_jacobianValues && (m_jacobianValues = TakeArray<double>(m_derivativeCount)))
        std::memcpy(m_jacobianValues, o.m_jacobianValues, static_cast<std::size_t>(m_derivativeCount) * sizeof(double));
    if ((m_argVars = TakeArray<QZ_VarParam*>(o.m_argVarCapacity)))
        std::memcpy(m_argVars, o.m_argVars, static_cast<std::size_t>(o.m_argVarCapacity) * sizeof(QZ_VarParam*));
    m_argVarCapacity = m_argVars ? o.m_argVarCapacity : 0;
    // Only the element pointers are copied, so both objects refer to the same argument elements,
    // and the cursor restarts at the copy's first element.
    m_argCursor = m_argVars;
    m_function = o.m_function;
    m_callWord = o.m_callWord;
    std::memcpy(m_callRealStore, o.m_callRealStore, sizeof m_callRealStore);
    m_callInteger = o.m_callInteger;
    m_varInputCount = o.m_varInputCount;
    m_inputElementCount = o.m_inputElementCount;
    m_outputCount = o.m_outputCount;
    m_inputValueCount = o.m_inputValueCount;
    m_outputElementCount = o.m_outputElementCount;
    m_callNeeded = o.m_callNeeded;
    m_outputOffset = o.m_outputOffset;
    // A store that could not be copied makes the copy call again.
    m_lastCall = (m_valueWords == o.m_valueWords && m_derivativeCount == o.m_derivativeCount) ? o.m_lastCall : -1;
    m_mode = o.m_mode;
    m_alwaysCall = o.m_alwaysCall;
    m_isFortran = o.m_isFortran;
    m_presetOutputs = o.m_presetOutputs;
    m_postsetInputs = o.m_postsetInputs;
    m_defaultAssignment = o.m_defaultAssignment;
    m_updateController = o.m_updateController;
    // The count of external calls and the error text are not carried over to the copy.
    m_externalCalls = 0;
    m_lastStatusWord = o.m_lastStatusWord;
    m_lastError.clear();
}

void QZ_ProcedureType::Destroy() { Release(); }
const char* QZ_ProcedureType::Name() { return ProcedureName(); }
QZ_ProcComponentList* QZ_ProcedureType::ComponentListName() { return nullptr; }
int QZ_ProcedureType::Jacobian(double*, int&) { return 0; }
int QZ_ProcedureType::Residuals(double*, int&) { return 0; }
int QZ_ProcedureType::Precall(bool) { return 0; }
int QZ_ProcedureType::Postcall(bool) { return 0; }
// Outputs follow the input elements in the table. With 3 input elements, output 0 is ArgVar(3).
QZ_VarParam* QZ_ProcedureType::OutputVar(int output) {
    if (output < 0 || output >= m_outputCount) return nullptr;
    return ArgVar(m_inputElementCount + output);
}
void QZ_ProcedureType::InitializeCStrings() {}

// The mode is also copied into m_callInteger.
void QZ_ProcedureType::SetMode(bool alwaysCall, int mode) {
    m_alwaysCall = alwaysCall;
    m_mode = mode;
    m_callInteger = mode;
}

void QZ_ProcedureType::SetCallOptions(bool presetOutputs, bool postsetInputs, bool defaultAssignment) {
    m_presetOutputs = presetOutputs;
    m_postsetInputs = postsetInputs;
    m_defaultAssignment = defaultAssignment;
}

// Codes 2 to 4 take one 8-byte word, code 5 takes a 40-byte text field, and every other code gives
// 0.
int QZ_ProcedureType::TypeSize(int typeCode) {
    switch (typeCode) {
        case 2:
        case 3:
        case 4: return 8;
        case 5: return kTextField;
        default: return 0;
    }
}

double QZ_ProcedureType::ValueReal(std::int64_t word) const {
    // A word out of range reads as NaN, which CheckIFailAndOutputs rejects because it is not
    // finite.
    if (word < 0 || word >= m_valueWords) return std::nan("");
    return WordReal(m_valueBuffer + word);
}

std::int64_t QZ_ProcedureType::ValueInteger(std::int64_t word) const {
    if (word < 0 || word >= m_valueWords) return 0;
    return WordInteger(m_valueBuffer + word);
}

QZ_VarParam* QZ_ProcedureType::ArgVar(std::int64_t i) const {
    if (i < 0 || i >= m_argVarCapacity) return nullptr;
    return m_argVars[i];
}

const char* QZ_ProcedureType::LastError() const { return m_lastError.c_str(); }
void QZ_ProcedureType::NoteError(const char* text) { m_lastError = text ? text : ""; }

// Each output can have one entry per input element plus one more. For 2 outputs and 3 input
// elements the bound is 2 × 4 = 8.
int QZ_ProcedureType::JacobianEntryBound() const { return m_outputCount * (1 + m_inputElementCount); }

double QZ_ProcedureType::ElementReal(const QZ_VarParam& element) {
    const QZ_Value& v = element.CurrentValue();
    // Variables and elements with no current value give their numeric value. Real, integer and
    // logical constants are converted, and anything else, such as text, gives NaN.
    if (element.IsVariable() || v.Kind() == QZ_ValueKind::None) return element.NumericValue();
    if (v.Kind() == QZ_ValueKind::Real || v.Kind() == QZ_ValueKind::Integer || v.Kind() == QZ_ValueKind::Logical)
        return v.RealValue();
    return std::nan("");
}

std::int64_t QZ_ProcedureType::ElementInteger(const QZ_VarParam& element) {
    const QZ_Value& v = element.CurrentValue();
    // Integer and logical values are taken directly. Other values go through ElementReal and are
    // truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN, infinities and magnitudes of
    // 9.2e18 or more give 0, because converting them is outside the range of int64.
    if (v.Kind() == QZ_ValueKind::Integer || v.Kind() == QZ_ValueKind::Logical) return v.IntValue();
    double x = ElementReal(element);
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(x);
}

const char* QZ_ProcedureType::ElementString(const QZ_VarParam& element) {
    return element.CurrentValue().TextValue();
}

namespace {
// Takes the next `n` argument elements off the cursor (never past `end`) and,
// when their values fit the buffer, hands each present one to `store` with
// its position in the array.
template <class Store>
void ForEachArgElement(QZ_VarParam**& cursor, QZ_VarParam** end, std::int64_t n, bool fits, Store store) {
    // The cursor advances even when the values do not fit, so the next argument still starts at
    // its own element. The walk stops at `end` or at a null cursor.
    for (std::int64_t e = 0; e < n && cursor && cursor < end; ++e) {
        QZ_VarParam* element = *cursor++;
        if (fits && element) store(e, *element);
    }
}
}  // namespace

bool QZ_ProcedureType::SetArgVar(std::int64_t i, QZ_VarParam& element) {
    if (i < 0 || i >= m_argVarCapacity) return false;
    m_argVars[i] = &element;
    return true;
}

bool QZ_ProcedureType::InBuffer(const double* slot, std::int64_t words) const {
    // The slot may sit exactly at the buffer's end, where only 0 words fit. Otherwise `words` must
    // not exceed the words left after `slot`.
    if (!slot || !m_valueBuffer || words < 0) return false;
    if (slot < m_valueBuffer || slot > m_valueBuffer + m_valueWords) return false;
    return words <= (m_valueBuffer + m_valueWords) - slot;
}

// With dims 2 and sizes {2, 3}, this takes 6 elements off the cursor and fills words slot to slot
// + 5. The result is the accumulated m_callNeeded, which may already be true from earlier
// arguments.
bool QZ_ProcedureType::PackIntegerArray(double* slot, int dims, const std::int64_t* sizes) {
    const std::int64_t n = ElementCount(dims, sizes);
    ForEachArgElement(m_argCursor, m_argVars + m_argVarCapacity, n, InBuffer(slot, n),
                      [&](std::int64_t e, QZ_VarParam& element) {
                          const std::int64_t v = ElementInteger(element);
                          if (WordInteger(slot + e) == v) return;
                          SetWordInteger(slot + e, v);
                          m_callNeeded = true;
                      });
    return m_callNeeded;
}

bool QZ_ProcedureType::PackRealArray(double* slot, int dims, const std::int64_t* sizes) {
    const std::int64_t n = ElementCount(dims, sizes);
    ForEachArgElement(m_argCursor, m_argVars + m_argVarCapacity, n, InBuffer(slot, n),
                      [&](std::int64_t e, QZ_VarParam& element) {
                          const double v = ElementReal(element);
                          // An equal value leaves the word alone, while a changed value or a NaN
                          // rewrites it.
                          if (SameReal(slot[e], v)) return;
                          slot[e] = v;
                          m_callNeeded = true;
                      });
    return m_callNeeded;
}

// The convention is checked before any library load. Every failure here sets m_lastCall to -1 and
// records the reason.
int QZ_ProcedureType::EnsureCompatibleDLLLoaded(int convention) {
    if (convention != kQZProcedureConvention) {
        NoteError("the procedure asks for a calling convention the host does not have");
        m_lastCall = -1;
        return QZ_PROC_INCOMPATIBLE;
    }
    // The library is loaded once and kept in m_function.library, and later calls return OK at
    // once.
    if (m_function.library) return QZ_PROC_OK;
    std::string error;
    // The dynamic type of this object is passed along with the library name.
    m_function.library = qzhost::LoadProcedureLibrary(DLLName(), &typeid(*this), error);
    if (!m_function.library) {
        NoteError(error.c_str());
        m_lastCall = -1;
        return QZ_PROC_NO_LIBRARY;
    }
    return QZ_PROC_OK;
}

void* QZ_ProcedureType::GetProcedure13Address(DLLFunction& function) {
    // The address is looked up once and then cached. A failed lookup leaves it null, so the next
    // call tries again.
    if (function.address) return function.address;
    std::string error;
    function.address = qzhost::FindProcedureFunction(function.library, ProcedureName(), error);
    if (!function.address) {
        NoteError(error.c_str());
        m_lastCall = -1;
    }
    return function.address;
}

int QZ_ProcedureType::CheckIFailAndOutputs(std::int64_t statusWord, int callType, bool report) {
    // Every checked call is counted, the failed ones too.
    ++m_externalCalls;
    m_lastStatusWord = statusWord;
    int status = QZ_PROC_OK;
    std::string why;
    // A non-zero status word fails the call without looking at the outputs. Outputs are checked
    // only on value calls, and derivatives only on value-and-derivative calls. The first value
    // that is not finite stops the check.
    if (statusWord != 0) {
        status = QZ_PROC_CALL_FAILED;
        why = std::string("procedure \"") + ProcedureName() + "\" failed with status " + std::to_string(statusWord);
    } else if (callType == QZ_CALL_VALUES || callType == QZ_CALL_VALUES_AND_DERIVATIVES) {
        for (int j = 0; j < m_outputCount && status == QZ_PROC_OK; ++j) {
            double v = ValueReal(m_outputOffset + j);
            if (!std::isfinite(v)) {
                status = QZ_PROC_BAD_RESULT;
                why = std::string("procedure \"") + ProcedureName() + "\" returned an output that is not a number";
            }
        }
        if (callType == QZ_CALL_VALUES_AND_DERIVATIVES)
            for (std::int64_t k = 0; k < m_derivativeCount && status == QZ_PROC_OK; ++k)
                if (!std::isfinite(m_derivatives[k])) {
                    status = QZ_PROC_BAD_RESULT;
                    why = std::string("procedure \"") + ProcedureName() +
                          "\" returned a derivative that is not a number";
                }
    }
    // A failed call is not a call to rely on: the next request calls again.
    m_lastCall = status == QZ_PROC_OK ? callType : -1;
    // With `report` false, a failure keeps the previous error text, while a success always clears
    // it.
    if (status != QZ_PROC_OK && report) m_lastError = why;
    if (status == QZ_PROC_OK) m_lastError.clear();
    return status;
}

// ---------------------------------------------------------------------------
// QZ_ProcedureType_C

QZ_ProcedureType_C::QZ_ProcedureType_C() = default;
QZ_ProcedureType_C::QZ_ProcedureType_C(const QZ_ProcedureType_C&) = default;
QZ_ProcedureType_C& QZ_ProcedureType_C::operator=(const QZ_ProcedureType_C& o) {
    QZ_ProcedureType::operator=(o);
    return *this;
}
QZ_ProcedureType_C::~QZ_ProcedureType_C() = default;

// Without `negate`, the derivative store is rebuilt zeroed with outputs × input values entries (2
// and 3 give 6). The Jacobian store is freed and not remade here. With `negate`, the Jacobian gets
// the negated derivatives only when both stores exist, and 0.0 - 0.0 gives +0.0 rather than -0.0.
int QZ_ProcedureType_C::HandleDerivatives(bool negate) {
    if (!negate) {
        MyFree(m_derivatives);
        MyFree(m_jacobianValues);
        m_derivatives = m_jacobianValues = nullptr;
        m_derivativeCount = 0;
        std::int64_t n = m_outputElementCount * m_inputValueCount;
        if (n <= 0) return QZ_PROC_OK;
        m_derivatives = TakeArray<double>(n);
        if (!m_derivatives) return QZ_PROC_NO_MEMORY;
        std::memset(m_derivatives, 0, static_cast<std::size_t>(n) * sizeof(double));
        m_derivativeCount = n;
        return QZ_PROC_OK;
    }
    if (m_jacobianValues && m_derivatives)
        for (std::int64_t k = 0; k < m_derivativeCount; ++k) m_jacobianValues[k] = 0.0 - m_derivatives[k];
    return QZ_PROC_OK;
}

// Discards any earlier buffer and argument table and starts over. m_lastCall is set to -1 so the
// first request calls. The buffer is zeroed and the table entries are nulled.
int QZ_ProcedureType_C::FinalizeConstruction(std::int64_t outputOffset, std::int64_t words) {
    MyFree(m_valueBuffer);
    MyFree(m_argVars);
    m_valueBuffer = nullptr;
    m_argVars = m_argCursor = nullptr;
    m_valueWords = m_argVarCapacity = 0;
    m_outputCount = static_cast<int>(m_outputElementCount);
    m_outputOffset = outputOffset;
    m_lastCall = -1;
    int status = QZ_PROC_OK;
    if (words > 0) {
        m_valueBuffer = TakeArray<double>(words);
        if (m_valueBuffer) {
            std::memset(m_valueBuffer, 0, static_cast<std::size_t>(words) * sizeof(double));
            m_valueWords = words;
        } else {
            status = QZ_PROC_NO_MEMORY;
        }
    }
    std::int64_t elements = m_inputElementCount + m_outputElementCount;
    if (elements > 0) {
        m_argVars = TakeArray<QZ_VarParam*>(elements);
        if (m_argVars) {
            for (std::int64_t i = 0; i < elements; ++i) m_argVars[i] = nullptr;
            m_argVarCapacity = elements;
        } else {
            status = QZ_PROC_NO_MEMORY;
        }
    }
    m_argCursor = m_argVars;
    // The outputs must lie inside the buffer.
    if (status == QZ_PROC_OK && (outputOffset < 0 || outputOffset + m_outputCount > m_valueWords))
        status = QZ_PROC_BAD_CALL_SITE;
    if (status == QZ_PROC_NO_MEMORY) NoteError("the procedure's value buffer cannot be allocated");
    return status;
}

bool QZ_ProcedureType_C::PackStr(double* slot, const char* text) {
    // A slot without room for the five words of a field leaves the buffer as it is and returns the
    // existing m_callNeeded.
    if (!InBuffer(slot, (kTextField + 7) / 8)) return m_callNeeded;
    char field[kTextField] = {};
    FillTextField(field, text);
    if (StoreChanged(slot, field, kTextField)) m_callNeeded = true;
    return m_callNeeded;
}

// The layout is n pointer words followed by n 40-byte fields, 6n words in all. For n = 3, pointers
// fill slot to slot + 2 and the fields start at slot + 3, 18 words together. The cursor advances
// even when they do not fit.
bool QZ_ProcedureType_C::PackStringArray(double* slot, int dims, const std::int64_t* sizes) {
    std::int64_t n = ElementCount(dims, sizes);
    std::int64_t fieldWords = (kTextField + 7) / 8;
    QZ_VarParam** end = m_argVars + m_argVarCapacity;
    bool fits = n > 0 && InBuffer(slot, n + n * fieldWords);
    char* fields = reinterpret_cast<char*>(slot + n);
    for (std::int64_t e = 0; e < n && m_argCursor && m_argCursor < end; ++e) {
        QZ_VarParam* element = *m_argCursor++;
        if (!fits) continue;
        char* field = fields + e * kTextField;
        // The table entry points at its field.
        const char* pointer = field;
        // A pointer that differs from the stored one also marks a call as needed.
        if (StoreChanged(slot + e, &pointer, sizeof pointer)) m_callNeeded = true;
        char text[kTextField] = {};
        // A null element leaves the field all zeros.
        if (element) FillTextField(text, ElementString(*element));
        if (StoreChanged(field, text, kTextField)) m_callNeeded = true;
    }
    return m_callNeeded;
}

// ---------------------------------------------------------------------------
// The model services that procedure call sites use.

void QZ_ModelType::AddEquation(QZ_EquationType* equation, int& counter, int group) {
    // A null equation is passed on to the text overload with a null text.
    if (!equation) {
        AddEquation(static_cast<const char*>(nullptr), counter, group);
        return;
    }
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) {
        sys->AdoptEquation(equation, counter, group);
    } else {
        // Nobody records it: the host still takes it, and lets it go.
        equation->AddRef();
        equation->Release();
    }
    // The counter advances in both branches, so numbering goes on whether or not an equation
    // system is current.
    ++counter;
}

// The text argument is not used, and nothing happens without a current equation system.
void QZ_ModelExtensions::AddProcExpression(QZ_ProcedureType* procedure, int number, int equation, const char*) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddProcExpression(procedure, number, equation);
}

void QZ_ModelTypeEx::AddProcCall(QZ_ProcedureType* procedure, int group) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddProcCall(procedure, group);
}

void QZ_StructureTypeEx::AddProcCall(QZ_ProcedureType* procedure, int group) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddProcCall(procedure, group);
}
