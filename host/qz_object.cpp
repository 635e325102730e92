/*
 * Implements the host's object base: a reference count, the identity and dotted full name of a
 * property, and the storing of its value. Every value a type assigns or a user types goes through
 * Store. Store converts the value with the virtual Accept, plus AcceptFromUser for a user's value.
 * It then notes the replaced value in this thread's journal when one is open, adds to the
 * process-wide change count, and calls ValueStored and each dependent. Copy assignment of a
 * property copies its value and sends notices, but leaves identity, journal and count alone.
 * Begin/EndValueJournal bracket work on one thread, and destroying a property drops it from that
 * thread's journal.
 */
#include "host/qz_object.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <unordered_map>

#include "host/qz_address_set.h"
#include "host/qz_container.h"

namespace {
// Store adds to this, relaxed, each time a stored value really changes. A caller compares two
// reads to tell whether a pass changed anything.
std::atomic<std::uint64_t> g_valueChanges{0};

// The value each property had before its first change since the journal began.
// A property that had none and holds the empty value (the most, on a first
// run) is noted by its address alone.
struct ValueJournal {
    struct Before {
        QZ_Value value;
        bool hadValue = false;
    };
    std::unordered_map<const QZ_VarParamProp*, Before> before;
    // Properties that had no value and an empty one at their first change, kept apart from
    // `before` so the common case stores no QZ_Value. The checks in Note keep a property in at
    // most one of the two.
    QZ_AddressSet hadNone;

    // Takes the value that the property's first change replaces (the
    // property is given its new one after): a change copies no value, so
    // that a large set replaced by a small one costs nothing more.
    void Note(const QZ_VarParamProp* property, QZ_Value& value, bool hadValue) {
        // Already noted as having had nothing, so a later change must not replace that note.
        if (hadNone.Contains(property)) return;
        if (hadValue || value.Kind() != QZ_ValueKind::None) {
            // try_emplace makes an entry only for the first change. The swap moves the old value
            // in and leaves the property an empty one, which Store at once swaps for the new
            // value. A refused allocation throws here, before the property is touched.
            const auto [noted, first] = before.try_emplace(property);
            if (!first) return;
            noted->second.value.Swap(value);
            noted->second.hadValue = hadValue;
        } else if (before.count(property) == 0) {
            hadNone.Insert(property);
        }
    }
    void Forget(const QZ_VarParamProp* property) {
        before.erase(property);
        hadNone.Erase(property);
    }
};
// Null when no journal is open on this thread; Store then notes nothing.
thread_local ValueJournal* t_journal = nullptr;
}  // namespace

namespace qzhost {
std::uint64_t ValueChangeCount() { return g_valueChanges.load(); }

bool BeginValueJournal() {
    // Deleting first is what makes Begin restart an open journal. nothrow new turns a refused
    // allocation into false and a null journal.
    delete t_journal;
    t_journal = new (std::nothrow) ValueJournal;
    return t_journal != nullptr;
}

std::size_t EndValueJournal() {
    if (!t_journal) return 0;
    std::size_t changed = 0;
    // Example: a property holding 5 is set to 7, then back to 5. Note kept 5 at the first change,
    // so 5 is compared with 5 and the property is not counted.
    for (const auto& [property, before] : t_journal->before)
        if (before.hadValue != property->HasValue() || !before.value.SameValue(property->AssignedValue())) ++changed;
    const QZ_Value none;
    t_journal->hadNone.ForEach([&](const void* address) {
        const auto* property = static_cast<const QZ_VarParamProp*>(address);
        if (property->HasValue() || !none.SameValue(property->AssignedValue())) ++changed;
    });
    // A second End, with no Begin between, returns 0.
    delete t_journal;
    t_journal = nullptr;
    return changed;
}
}  // namespace qzhost

QZ_PtrVectorObject::QZ_PtrVectorObject() = default;
// The reference count is not copied: a copy starts with none, and assignment keeps the target's
// own count.
QZ_PtrVectorObject::QZ_PtrVectorObject(const QZ_PtrVectorObject&) {}
QZ_PtrVectorObject& QZ_PtrVectorObject::operator=(const QZ_PtrVectorObject&) { return *this; }
QZ_PtrVectorObject::~QZ_PtrVectorObject() = default;
long QZ_PtrVectorObject::AddRef() { return ++m_refs; }
// m_refs starts at 0, so an object never given AddRef is deleted by its first Release, which
// returns 0. The result is clamped so it is never negative.
long QZ_PtrVectorObject::Release() {
    long left = --m_refs;
    if (left <= 0) delete this;
    return left < 0 ? 0 : left;
}

QZ_Update::QZ_Update() = default;
QZ_Update::QZ_Update(const QZ_Update&) = default;
QZ_Update& QZ_Update::operator=(const QZ_Update&) = default;
QZ_Update::~QZ_Update() = default;
void QZ_Update::DependencyChanged(QZ_VarParamProp*) {}
void QZ_Update::DependencyGone(QZ_VarParamProp*) {}

QZ_Containable::QZ_Containable() = default;
// m_registeredOn and m_parent stay null in the copy until Register or SetParent places it.
QZ_Containable::QZ_Containable(const QZ_Containable& o)
    : QZ_Update(o),
      m_direction(o.m_direction),
      m_name(o.m_name),
      m_hostPortType(o.m_hostPortType),
      m_hasDescription(o.m_hasDescription),
      m_final(o.m_final),
      m_exported(o.m_exported) {
    // The texts go with the copy; its dependents are its own.
    if (o.m_rare && (!o.m_rare->description.empty() || !o.m_rare->unit.empty()))
        m_rare.reset(new Rare{o.m_rare->description, o.m_rare->unit, {}});
}
// Copies nothing, so a derived assignment changes only state, never name, texts, registration or
// dependents.
QZ_Containable& QZ_Containable::operator=(const QZ_Containable&) { return *this; }
QZ_Containable::~QZ_Containable() = default;

QZ_Containable::Rare& QZ_Containable::MakeRareParts() {
    if (!m_rare) m_rare = std::make_unique<Rare>();
    return *m_rare;
}

void QZ_Containable::SetName(const char* name) { m_name = QZ_CompactText(name); }

void QZ_Containable::Register(QZ_Container* owner, const char* name, const char* description, const char* unit,
                              int direction, bool final) {
    // Everything that may be refused is made first: a refusal leaves the
    // property as it was.
    QZ_CompactText newName(name);
    std::string newDescription(description ? description : ""), newUnit(unit ? unit : "");
    // A rare part is made only for a non-empty text. One that already exists is overwritten, with
    // empty texts when none are given.
    if (!newDescription.empty() || !newUnit.empty()) MakeRareParts();
    m_name = std::move(newName);
    if (m_rare) {
        m_rare->description = std::move(newDescription);
        m_rare->unit = std::move(newUnit);
    }
    // True whenever a description pointer is passed, even an empty one.
    m_hasDescription = description != nullptr;
    m_direction = direction;
    m_final = final;
    m_registeredOn = owner;
    // A parent set earlier by SetParent is kept; only an unset parent becomes the owner.
    if (!m_parent) m_parent = owner;
    if (owner) owner->AppendProperty(this);
}

std::string QZ_Containable::FullName() const {
    std::string out;
    AppendFullName(out);
    return out;
}

// The names of the parents, then this one's: an array element's "(k)"
// directly, any other name after a dot.
void QZ_Containable::AppendFullName(std::string& out) const {
    // Only text appended by the parents counts toward the dot, so earlier text in a reused buffer
    // adds none. Example: the parents give "D1.SECTION", "(1)" follows directly, and
    // "ELEMENTLENGTH" then comes after a dot.
    const std::size_t start = out.size();
    if (m_parent) m_parent->AppendFullName(out);
    const char* name = Name();
    if (out.size() > start && name[0] != '\0' && name[0] != '(') out += '.';
    out += name;
}

const char* QZ_Containable::KindName() const { return "property"; }

QZ_VarParamProp::QZ_VarParamProp() = default;
QZ_VarParamProp::QZ_VarParamProp(const QZ_VarParamProp& o)
    : QZ_Containable(o), m_hasValue(o.m_hasValue), m_value(o.m_value), m_userGiven(o.m_userGiven) {}
QZ_VarParamProp& QZ_VarParamProp::operator=(const QZ_VarParamProp& o) {
    if (this == &o) return *this;
    QZ_Containable::operator=(o);
    // Tested before the copy, so notices go out only when presence or value differs. This path
    // notes nothing in a journal and adds nothing to the change count.
    bool changed = o.m_hasValue != m_hasValue || !o.m_value.SameValue(m_value);
    m_value = o.m_value;
    m_hasValue = o.m_hasValue;
    m_userGiven = o.m_userGiven;
    if (changed) {
        ValueStored();
        NotifyDependents();
    }
    return *this;
}
QZ_VarParamProp::~QZ_VarParamProp() {
    // Forgotten first, so that this thread's EndValueJournal does not read the property after its
    // destruction.
    if (t_journal) t_journal->Forget(this);
    if (Rare* rare = RareParts())
        for (QZ_Update* d : rare->dependents) d->DependencyGone(this);
}

bool QZ_VarParamProp::Accept(const QZ_Value& in, QZ_Value& out) const {
    out = in;
    return true;
}

bool QZ_VarParamProp::AcceptFromUser(QZ_Value&) const { return true; }

int QZ_VarParamProp::Store(const QZ_Value& value, bool fromUser) {
    QZ_Value converted;
    if (!Accept(value, converted) || (fromUser && !AcceptFromUser(converted))) return -1;
    // A property without a value counts as changed even when it is given the empty value.
    bool changed = !m_hasValue || !converted.SameValue(m_value);
    // Noted before the swap, so the journal takes the old value and not the new one.
    if (changed && t_journal) t_journal->Note(this, m_value, m_hasValue);
    m_value.Swap(converted);
    m_hasValue = true;
    // An unchanged store still returns 0 and sets m_hasValue, but sends no notice and adds no
    // count.
    if (changed) {
        g_valueChanges.fetch_add(1, std::memory_order_relaxed);
        ValueStored();
        NotifyDependents();
    }
    return 0;
}

int QZ_VarParamProp::Assign(const QZ_Value& value) {
    // Returns before anything is converted or stored.
    if (m_userGiven) return 1;
    return Store(value, false);
}

int QZ_VarParamProp::SetUserValue(const QZ_Value& value) {
    // Everything that may be refused (the converted copy, the journal's
    // note) comes before the value is stored: a refusal leaves the property
    // as it was, and the host program gets a failure status.
    int status = -1;
    try {
        status = Store(value, true);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (status == 0) m_userGiven = true;
    return status;
}

void QZ_VarParamProp::ClearUserValue() { m_userGiven = false; }

void QZ_VarParamProp::AddDependent(QZ_Update* dependent) {
    // Null is ignored and a dependent already listed is not added twice. The pointers are held
    // without AddRef.
    if (!dependent) return;
    std::vector<QZ_Update*>& dependents = MakeRareParts().dependents;
    if (std::find(dependents.begin(), dependents.end(), dependent) == dependents.end()) dependents.push_back(dependent);
}

void QZ_VarParamProp::RemoveDependent(QZ_Update* dependent) {
    // Removes every occurrence. Without a rare part there is nothing to remove, and none is made.
    if (Rare* rare = RareParts())
        rare->dependents.erase(std::remove(rare->dependents.begin(), rare->dependents.end(), dependent),
                               rare->dependents.end());
}

void QZ_VarParamProp::NotifyDependents() {
    if (Rare* rare = RareParts())
        for (QZ_Update* d : rare->dependents) d->DependencyChanged(this);
}

QZ_Type::QZ_Type() = default;
QZ_Type::QZ_Type(const QZ_Type&) = default;
QZ_Type& QZ_Type::operator=(const QZ_Type&) = default;
QZ_Type::~QZ_Type() = default;

QZ_VarParamProp* QZ_Type::AddProperty(QZ_Container* owner, const char* name, const char* description, int direction,
                                      bool final) {
    Register(owner, name, description, nullptr, direction, final);
    return this;
}

QZ_VarParamProp* QZ_Type::AddProperty(QZ_Container* owner, const char* name, const char* description,
                                      const char* unitExpression, int direction, bool final) {
    Register(owner, name, description, unitExpression, direction, final);
    return this;
}

const char* QZ_Type::QZ_ContainerId() { return "Type\tHOST"; }
const char* QZ_Type::QZ_DefaultDESCRIPTION() const { return nullptr; }
bool QZ_Type::ContainerDerivesFrom(const char*) { return false; }
