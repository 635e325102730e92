/*
 * Host side of the library's base classes. Containers find their properties by name. Model types
 * forward each equation call to the equation system current at that moment, and do nothing when
 * none is current. Calls with no other effect are counted in a process-wide pass log for tests to
 * read, and two switches let a test force what SetUpEquations and JacPattern return.
 */
#include "host/qz_container.h"

#include <strings.h>

#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_object_copy.h"

namespace {
qzhost::BasePassLog g_log;
// These switches are shared by every model type and stay set until a test turns them off again.
bool g_forceSetUp = false;
int g_forcedSetUp = 0;
bool g_forceJac = false;
int g_forcedJac = 0;
}  // namespace

namespace qzhost {
BasePassLog& GetBasePassLog() { return g_log; }
void ForceBaseSetUpEquationsResult(bool enable, int result) {
    g_forceSetUp = enable;
    g_forcedSetUp = result;
}
void ForceBaseJacPatternResult(bool enable, int result) {
    g_forceJac = enable;
    g_forcedJac = result;
}
}  // namespace qzhost

QZ_Container::QZ_Container() = default;
// Only the QZ_Type part is copied; members declared in QZ_Container itself are
// default-initialised, not copied.
QZ_Container::QZ_Container(const QZ_Container& o) : QZ_Type(o) {}
QZ_Container& QZ_Container::operator=(const QZ_Container& o) {
    QZ_Type::operator=(o);
    return *this;
}
QZ_Container::~QZ_Container() { qzhost::DropStateReplaced(*this); }

// Names are compared without regard to case, and the first match in insertion order wins when two
// properties share a name.
QZ_Containable* QZ_Container::FindProperty(const char* name) const {
    for (QZ_Containable* p : m_properties)
        if (strcasecmp(p->Name(), name) == 0) return p;
    return nullptr;
}

void QZ_Container::AppendProperty(QZ_Containable* property) { m_properties.push_back(property); }

void QZ_Container::SetDims() {}

long QZ_Container::ExecuteAssignments(int a, int b) {
    ++g_log.assignmentCalls;
    g_log.lastA = a;
    g_log.lastB = b;
    return 0;
}

void QZ_Container::InitialiseInternalIndexSet(QZ_VarParamProp& set, const QZ_Value* value, int) {
    if (!value) return;
    // The change count is read before Assign. If the count is the same afterwards, the set was not
    // laid out anew and the arrays keep their keys.
    const std::uint64_t changes = qzhost::ValueChangeCount();
    set.Assign(*value);
    auto* declared = dynamic_cast<QZ_Set*>(&set);
    if (!declared || qzhost::ValueChangeCount() == changes) return;
    // A set laid out anew takes the arrays over it with it: each gives back
    // the keys, and their elements, that the set no longer holds (those of a
    // larger run before, or of one that was refused), so that the objects
    // hold what they would hold had they been made with these values.
    for (QZ_Containable* property : m_properties) {
        auto* array = dynamic_cast<QZ_Matrix*>(property);
        // A property counts as an array either directly or through a placeholder whose link is an
        // array; any other property is passed over.
        if (auto* placeholder = array ? nullptr : dynamic_cast<QZ_VirtualBase*>(property))
            array = dynamic_cast<QZ_Matrix*>(placeholder->VirtualLink());
        if (array) array->KeepKeysWithin(*declared);
    }
}

QZ_COMPONENTLISTNAME* QZ_Container::ComponentList() { return nullptr; }
QZ_VarParamProp* QZ_Container::IsConnected() { return nullptr; }
const char* QZ_Container::KindName() const { return "container"; }

// This is one value for all model types. It only ever rises, so groups 3 then 1 leave it at 3.
int QZ_ModelType::m_stLastGroup = 0;

QZ_ModelType::QZ_ModelType() = default;
QZ_ModelType::QZ_ModelType(const QZ_ModelType&) = default;
QZ_ModelType& QZ_ModelType::operator=(const QZ_ModelType& o) {
    QZ_Container::operator=(o);
    return *this;
}
QZ_ModelType::~QZ_ModelType() = default;

int QZ_ModelType::SetUpEquations() {
    // A forced result wins even when an equation system is current.
    if (g_forceSetUp) return g_forcedSetUp;
    QZ_EquationSystem* sys = QZ_EquationSystem::Current();
    // With no current system this returns 0, the same as an empty structure.
    return sys ? static_cast<int>(sys->StructureCount()) : 0;
}

int QZ_ModelType::JacPattern(std::int64_t*&, std::int64_t*&, QZ_EquationType**) {
    if (g_forceJac) return g_forcedJac;
    QZ_EquationSystem* sys = QZ_EquationSystem::Current();
    return sys ? static_cast<int>(sys->ExpressionCount()) : 0;
}

int QZ_ModelType::Residuals(double*, int, int) { return 0; }
int QZ_ModelType::Jacobian(double*, int, int) { return 0; }

void QZ_ModelType::SetGroupLimits(int group) {
    if (group > m_stLastGroup) m_stLastGroup = group;
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->OpenEquation(group);
}

void QZ_ModelType::AddNonZero(QZ_VarParam& term) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddNonZero(term);
}

void QZ_ModelType::AddEquation(const char* name, int& counter, int group) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddEquation(name, counter, group);
    // The counter advances whether or not a system is current, so equation numbering stays the
    // same either way.
    ++counter;
}

int QZ_ModelType::SetLocalEqnCount(int count) {
    ++g_log.setLocalEqnCountCalls;
    g_log.lastLocalEqnCount = count;
    return count;
}

void QZ_ModelExtensions::ResetExpressions() {
    ++g_log.resetExpressionCalls;
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->NoteReset();
}

void QZ_ModelExtensions::AddOp(EOp op, int equation) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddOp(op, equation);
}

void QZ_ModelExtensions::AddTerm(double constant, int equation) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddReal(constant, equation);
}

void QZ_ModelExtensions::AddTerm(int constant, int equation) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddInt(constant, equation);
}

void QZ_ModelExtensions::AddTerm(QZ_VarParam& term, std::int64_t*& rowCursor, std::int64_t*& colCursor,
                                 int equation) {
    if (QZ_EquationSystem* sys = QZ_EquationSystem::Current()) sys->AddTerm(term, rowCursor, colCursor, equation);
}

// Defines the four special members of each class. The default constructor runs INIT, and
// assignment forwards to BASE. Every use here passes an empty INIT.
#define QZ_HOST_BASE(T, BASE, INIT)                 \
    T::T() INIT {}                                  \
    T::T(const T&) = default;                       \
    T& T::operator=(const T& o) {                   \
        BASE::operator=(o);                         \
        return *this;                               \
    }                                               \
    T::~T() = default;

QZ_HOST_BASE(QZ_ModelTypeEx, QZ_ModelType, )
QZ_HOST_BASE(QZ_ModelTypeEx2, QZ_ModelTypeEx, )
QZ_HOST_BASE(QZ_PortType, QZ_ModelType, )
QZ_HOST_BASE(QZ_PortTypeEx, QZ_PortType, )
QZ_HOST_BASE(QZ_StructureType, QZ_ModelType, )
QZ_HOST_BASE(QZ_StructureTypeEx, QZ_StructureType, )
#undef QZ_HOST_BASE

QZ_MULTIPORT_BaseType::QZ_MULTIPORT_BaseType() : m_connectionNames(true) {}
QZ_MULTIPORT_BaseType::QZ_MULTIPORT_BaseType(const QZ_MULTIPORT_BaseType&) = default;
QZ_MULTIPORT_BaseType& QZ_MULTIPORT_BaseType::operator=(const QZ_MULTIPORT_BaseType& o) {
    // The names first: a copy refused them leaves the multiport as it was.
    m_connectionNames = o.m_connectionNames;
    QZ_PortType::operator=(o);
    return *this;
}
QZ_MULTIPORT_BaseType::~QZ_MULTIPORT_BaseType() = default;

const char* QZ_ModelTypeEx2::KindName() const { return "model"; }
const char* QZ_StructureType::KindName() const { return "structure"; }
const char* QZ_PortType::KindName() const { return "port"; }

void QZ_PortType::DumpStructure() {}
int QZ_PortType::PortCount(bool) const { return 1; }
// This counts the index down across ports. Index 0 returns this port and leaves the index at -1,
// while index 2 returns null and leaves 1 for the next port to take.
QZ_Type* QZ_PortType::GetPort(int& index, bool) { return --index < 0 ? this : nullptr; }
QZ_PortType* QZ_PortType::CreateConnectionPort(const char*, unsigned int) { return nullptr; }
QZ_PortType* QZ_PortType::FindConnectionPort(const char*) { return nullptr; }

const char* QZ_MULTIPORT_BaseType::QZ_ContainerId() { return "Port MULTIPORT\tHOST"; }
const char* QZ_MULTIPORT_BaseType::QZ_DefaultDESCRIPTION() const { return QZ_ContainerId(); }
// A null id gives false. Otherwise the id must match the whole of QZ_ContainerId(), case aside.
bool QZ_MULTIPORT_BaseType::ContainerDerivesFrom(const char* id) {
    return id && strcasecmp(id, QZ_ContainerId()) == 0;
}
const char* QZ_MULTIPORT_BaseType::KindName() const { return "multiport"; }
