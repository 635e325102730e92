// The shape shared by every generated model, port, stream and structure type:
// constructor (construct flag, owner), Construct, the host's passes and the
// four bookkeeping fields of each class level.
#pragma once
#include <cstdint>
#include <strings.h>
#include <utility>

#include "framework/export.h"
#include "framework/refusal.h"
#include "host/qz_container.h"

namespace qz {

// A generated base (as opposed to a host base) has a Construct of its own.
template <class B>
concept GeneratedBase = requires(B& b) { b.Construct(); };

// The container on which a level registers its members.
inline QZ_Container* RegistrationOwner(QZ_Container* owner, QZ_Container* self) { return owner ? owner : self; }

// Type ids compare without regard to case; a derived type falls back on its
// generated base, never on the host base.
template <class Base, class Self>
bool DerivesFrom(Self& self, const char* ownId, const char* id) {
    if (id && strcasecmp(ownId, id) == 0) return true;
    if constexpr (GeneratedBase<Base>) return self.Base::ContainerDerivesFrom(id);
    return false;
}

// An object that took another's state by its assignment has run no structure
// pass of its own: the group base it holds is not its own, so its expression
// pass waits for one (equations/pass_guard.h, which also learns from the host
// of a copy through a placeholder).
template <class C>
void ForgetStructurePass(C& self) {
    if constexpr (requires { self.m_equationsSetUp; }) self.m_equationsSetUp = false;
}

}  // namespace qz

// Declarations common to every generated type T.
#define QZ_GENERATED_DECLARATIONS(T)                                                            \
public:                                                                                         \
    QZ_LIBRARY_ALLOCATION                                                                       \
    explicit T(bool construct = true, QZ_Container* owner = nullptr);                           \
    ~T() override;                                                                              \
    T& operator=(const T& other);                                                               \
    T& operator=(T&& other);                                                                    \
    T& operator*() { return *this; }                                                            \
    void Construct();                                                                           \
    static const char* QZ_ContainerId();                                                        \
    long ExecuteAssignments0(int a, int b, long status);                                        \
    void SetDims() override;                                                                    \
    const char* QZ_DefaultDESCRIPTION() const override;                                         \
    bool ContainerDerivesFrom(const char* id) override;                                         \
    int JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) override; \
    int Jacobian(double* values, int first, int count) override;                                \
    int Residuals(double* values, int first, int count) override;                               \
    long ExecuteAssignments(int a, int b) override;                                             \
    int SetUpEquations() override;

// The bookkeeping fields of one class level; they follow its members.
#define QZ_GENERATED_BOOKKEEPING        \
public:                                 \
    int m_firstGroup = 0;               \
    std::int64_t m_localEqnCount = 0;   \
    std::int64_t m_localJacCount = 0;   \
    QZ_Container* m_owner = nullptr;

#define QZ_COPY_BOOKKEEPING(o)            \
    m_firstGroup = (o).m_firstGroup;      \
    m_localEqnCount = (o).m_localEqnCount; \
    m_localJacCount = (o).m_localJacCount; \
    m_owner = (o).m_owner;

// Definitions that every generated type shares: type id, description,
// derivation test, residuals, Jacobian and the assignment entry. A set or an
// object that cannot be allocated while the assignments run (a count given
// to the host past its memory limit) ends them with the failure status; the
// next run assigns every value again.
#define QZ_GENERATED_COMMON(T, BASE, ID)                                                           \
    const char* T::QZ_ContainerId() { return ID; }                                                 \
    const char* T::QZ_DefaultDESCRIPTION() const { return QZ_ContainerId(); }                      \
    bool T::ContainerDerivesFrom(const char* id) { return qz::DerivesFrom<BASE>(*this, QZ_ContainerId(), id); } \
    int T::Residuals(double*, int, int) { return 0; }                                              \
    int T::Jacobian(double*, int, int) { return 0; }                                               \
    long T::ExecuteAssignments(int a, int b) {                                                     \
        long status = qz::kRefusedStatus;                                                          \
        qz::Completed([&] { status = ExecuteAssignments0(a, b, 0); });                             \
        return status;                                                                             \
    }

// SetDims and the assignment entry of a type without arrays, index sets and
// assignments of its own.
#define QZ_GENERATED_NO_ASSIGNMENTS(T, BASE)                                                       \
    void T::SetDims() { BASE::SetDims(); }                                                         \
    long T::ExecuteAssignments0(int a, int b, long) { return BASE::ExecuteAssignments(a - 1, b); }

// The two equation passes of a type without equations of its own.
#define QZ_GENERATED_NO_EQUATIONS(T, BASE)                                                         \
    int T::SetUpEquations() {                                                                      \
        int n = BASE::SetUpEquations();                                                            \
        if (n < 0) return n;                                                                       \
        m_firstGroup = QZ_ModelType::m_stLastGroup;                                                \
        m_localEqnCount = 0;                                                                       \
        return SetLocalEqnCount(n);                                                                \
    }                                                                                              \
    int T::JacPattern(std::int64_t*& rowCursor, std::int64_t*& colCursor, QZ_EquationType** eqs) { \
        ResetExpressions();                                                                        \
        int r = BASE::JacPattern(rowCursor, colCursor, eqs);                                       \
        m_localJacCount = 0;                                                                       \
        return r;                                                                                  \
    }

// Passes of a type without arrays, index sets, assignments and equations.
#define QZ_GENERATED_NO_PASSES(T, BASE) \
    QZ_GENERATED_NO_ASSIGNMENTS(T, BASE) \
    QZ_GENERATED_NO_EQUATIONS(T, BASE)

// A derived type that adds nothing but its own type identity and bookkeeping
// level. Its generated base stores the owner and registers nothing; this
// level registers the whole chain once.
#define QZ_DEFINE_IDENTITY_LEVEL(T, BASE, NAME, ID)                     \
    T::T(bool construct, QZ_Container* owner) : BASE(false, owner) {   \
        m_owner = owner;                                                \
        if (construct) Construct();                                     \
    }                                                                   \
    T::~T() = default;                                                  \
    T& T::operator=(const T& o) {                                       \
        BASE::operator=(o);                                             \
        QZ_COPY_BOOKKEEPING(o)                                          \
        return *this;                                                   \
    }                                                                   \
    T& T::operator=(T&& o) {                                            \
        BASE::operator=(std::move(o));                                  \
        QZ_COPY_BOOKKEEPING(o)                                          \
        return *this;                                                   \
    }                                                                   \
    void T::Construct() { BASE::Construct(); }                          \
    QZ_GENERATED_COMMON(T, BASE, ID)                                    \
    QZ_GENERATED_NO_PASSES(T, BASE)                                     \
    QZ_DEFINE_CREATABLE(NAME, T)
