/*
 * Implements references, placeholders and global structure references, plus a process-wide
 * registry of named global structures that ignores case. A reference keeps its target by an
 * uncounted pointer, while a placeholder takes a count on its current object and parents that
 * object to itself. Each registry entry is counted when it is registered and released when it is
 * replaced or the registry is cleared. Dereference looks the string value up in the registry on
 * every call and otherwise falls back to a placeholder structure made only once.
 */
#include "host/qz_links.h"

#include <map>
#include <new>
#include <string>
#include <strings.h>

#include "host/qz_object_copy.h"

// A linked object that is not a QZ_Type, or is null, leaves the reference unlinked, because the
// dynamic_cast yields null.
QZ_ExternalBase::QZ_ExternalBase(QZ_Containable* linked) : m_link(dynamic_cast<QZ_Type*>(linked)) {}
QZ_ExternalBase::QZ_ExternalBase(const QZ_ExternalBase& o) : QZ_Containable(o), m_link(o.m_link) {}
QZ_ExternalBase& QZ_ExternalBase::operator=(const QZ_ExternalBase& o) {
    QZ_Containable::operator=(o);
    m_link = o.m_link;
    return *this;
}
QZ_ExternalBase::~QZ_ExternalBase() = default;

QZ_Containable* QZ_ExternalBase::AddProperty(QZ_Container* owner, const char* name, const char* description,
                                             int direction, bool final) {
    Register(owner, name, description, nullptr, direction, final);
    return this;
}

bool QZ_ExternalBase::Link(QZ_Type* target) {
    // A refused target leaves any earlier link in place, and no count is taken on an accepted one.
    if (!target || !target->ContainerDerivesFrom(ExternalTypeName())) return false;
    m_link = target;
    return true;
}

void QZ_ExternalBase::Unlink() { m_link = nullptr; }
const char* QZ_ExternalBase::KindName() const { return "reference"; }

QZ_VirtualBase::QZ_VirtualBase(QZ_Type* current) : QZ_STRINGPARAMETER(false) { SetCurrent(current); }
QZ_VirtualBase& QZ_VirtualBase::operator=(const QZ_VirtualBase& o) {
    if (this == &o) return *this;
    QZ_STRINGPARAMETER::operator=(o);
    // The current object stays this placeholder's own, parented to it: it
    // takes the state of the other's, into one made as the type's default
    // when this placeholder has none yet. Without one there, it is kept.
    if (!o.m_current || o.m_current == m_current) return *this;
    // When this throws, the string value has already been copied but the object state has not.
    if (!m_current && !MakeDefaultCurrent()) throw std::bad_alloc();
    qzhost::CopyObjectState(*m_current, *o.m_current);
    return *this;
}
QZ_VirtualBase::~QZ_VirtualBase() { SetCurrent(nullptr); }

QZ_VarParamProp* QZ_VirtualBase::AddProperty(QZ_Container* owner, const char* name, const char* description,
                                             int direction, bool final) {
    Register(owner, name, description, nullptr, direction, final);
    return this;
}

void QZ_VirtualBase::SetCurrent(QZ_Type* object) {
    if (object == m_current) return;
    if (object) {
        // The new object is counted and parented first, and the old object is released only after
        // m_current no longer points at it.
        object->AddRef();
        object->SetParent(this);
    }
    QZ_Type* old = m_current;
    m_current = object;
    if (old) old->Release();
}

bool QZ_VirtualBase::MakeDefaultCurrent() {
    QZ_Type* object = NewDefaultVirtual();
    if (!object) return false;
    SetCurrent(object);
    return true;
}

const char* QZ_VirtualBase::KindName() const { return "placeholder"; }

namespace {
// With strcasecmp, "Plant" and "PLANT" land in the same map entry.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
std::map<std::string, QZ_ModelType*, CaseLess>& Globals() {
    static std::map<std::string, QZ_ModelType*, CaseLess> globals;
    return globals;
}
}  // namespace

namespace qzhost {
void RegisterGlobalStructure(const char* name, QZ_ModelType* structure) {
    if (!name || !structure) return;
    // The new structure is counted before the old entry is released, so registering the same
    // structure again under its name keeps it alive.
    structure->AddRef();
    QZ_ModelType*& slot = Globals()[name];
    if (slot) slot->Release();
    slot = structure;
}
void ClearGlobalStructures() {
    // No entry is null, because registration refuses a null structure.
    for (auto& entry : Globals()) entry.second->Release();
    Globals().clear();
}
QZ_ModelType* FindGlobalStructure(const char* name) {
    // A null name is looked up as the empty string.
    auto it = Globals().find(name ? name : "");
    return it == Globals().end() ? nullptr : it->second;
}
}  // namespace qzhost

QZ_GlobalStructureRefBase::QZ_GlobalStructureRefBase(QZ_ModelType* structure)
    : QZ_STRINGPARAMETER(false), m_dummy(structure) {
    if (m_dummy) m_dummy->AddRef();
}
// Only the string value is copied, and each side keeps its own placeholder structure.
QZ_GlobalStructureRefBase& QZ_GlobalStructureRefBase::operator=(const QZ_GlobalStructureRefBase& o) {
    QZ_STRINGPARAMETER::operator=(o);
    return *this;
}
QZ_GlobalStructureRefBase::~QZ_GlobalStructureRefBase() {
    if (m_dummy) m_dummy->Release();
}

QZ_ModelType* QZ_GlobalStructureRefBase::Dereference() {
    QZ_ModelType* named = qzhost::FindGlobalStructure(v());
    if (named && CheckCompatibleStructureType(named)) return named;
    // The placeholder structure is made on the first call that needs it and reused by later calls.
    if (!m_dummy) {
        m_dummy = CreateDummyInstance();
        if (m_dummy) m_dummy->AddRef();
    }
    return m_dummy;
}

const char* QZ_GlobalStructureRefBase::KindName() const { return "global structure reference"; }
