#include "host/qz_matrix.h"

#include "host/qz_array_growth.h"
#include "host/qz_driver.h"
#include "host/qz_found_element.h"
#include "host/qz_object_copy.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

qzhost::found::FoundElement qzhost::found::g_found;

QZ_Matrix::QZ_Matrix() = default;
QZ_Matrix::QZ_Matrix(int keyCount, QZ_SetValue* keySets) : m_keyCount(keyCount), m_keySets(keySets) {}
QZ_Matrix::QZ_Matrix(const QZ_Matrix& o) : QZ_Type(o), m_keyCount(o.m_keyCount) {}
QZ_Matrix& QZ_Matrix::operator=(const QZ_Matrix& o) {
    QZ_Type::operator=(o);
    // A keyed array takes the other's keys next: what it held before the
    // pass is not known from then on, and it keeps what it holds.
    LeaveGrowth();
    return *this;
}
QZ_Matrix::~QZ_Matrix() {
    LeaveGrowth();
    CancelDependenceOnDeclaredSets();
    m_elements.Clear();
}

const char* QZ_Matrix::QZ_ContainerId() { return "Array MATRIX\tHOST"; }

int QZ_Matrix::NewElements() { return 0; }
void QZ_Matrix::CreateMissingArrayElement(const char*) {}

int QZ_Matrix::PortCount(bool all) const {
    int count = 0;
    for (int i = 0; i < m_elements.Elements(); ++i)
        if (auto* port = dynamic_cast<QZ_PortType*>(m_elements.At(i))) count += port->PortCount(all);
    return count;
}

QZ_Type* QZ_Matrix::GetPort(int& index, bool all) {
    for (int i = 0; i < m_elements.Elements(); ++i) {
        auto* port = dynamic_cast<QZ_PortType*>(m_elements.At(i));
        if (!port) continue;
        if (QZ_Type* found = port->GetPort(index, all)) return found;
    }
    return nullptr;
}

void QZ_Matrix::CancelDependenceOnDeclaredSets() {
    for (int k = 0; k < m_declaredCount; ++k)
        if (m_declaredSets[k]) m_declaredSets[k]->RemoveDependent(this);
    std::fill(std::begin(m_declaredSets), std::end(m_declaredSets), nullptr);
    m_declaredCount = 0;
}

void QZ_Matrix::DeclareSet(int k, QZ_Set& set) {
    // The set learns of the array first: when that is refused (it may
    // allocate), the array does not keep a set that would not tell it of
    // its end.
    set.AddDependent(this);
    m_declaredSets[k] = &set;
    if (k + 1 > m_declaredCount) m_declaredCount = k + 1;
}

void QZ_Matrix::KeepKeysWithin(const QZ_Set& declared) {
    for (int k = 0; k < m_declaredCount && k < m_keyCount; ++k)
        if (m_declaredSets[k] == &declared) KeepKeysIn(k, declared.v());
}

void QZ_Matrix::KeepKeysIn(int k, const QZ_SetValue& within) {
    QZ_SetValue& keys = m_keySets[k];
    if (keys.Type() != within.Type()) return;
    const bool text = keys.Type() == QZ_SET_STRING;
    const auto held = [&](int pos) { return text ? within >= keys.String(pos) : within >= keys.Integer(pos); };
    // The keys that stay move to the front of the key's positions, in their
    // order, with their slots; then the key set and the grid drop the rest.
    const bool laidOut = m_elements.KeyCount() == m_keyCount;
    const int size = keys.Size();
    int kept = 0;
    // The keys that the array held before it grew in the pass that runs
    // stay together among those kept.
    int keptBefore = 0, keptHeld = 0;
    for (int pos = 0; pos < size; ++pos) {
        if (!held(pos)) continue;
        if (laidOut && pos != kept) m_elements.SwapKeys(k, pos, kept);
        ++kept;
        if (pos < m_heldFrom[k]) ++keptBefore;
        else if (pos < m_heldFrom[k] + m_held[k]) ++keptHeld;
    }
    if (kept == size) return;
    m_heldFrom[k] = keptBefore;
    m_held[k] = keptHeld;
    keys.KeepMembersOf(within);
    if (laidOut) m_elements.KeepFirstKeys(k, kept);
}

bool QZ_Matrix::KeysAlike(const QZ_Matrix& o) const {
    if (o.m_keyCount != m_keyCount) return false;
    for (int k = 0; k < m_keyCount; ++k)
        if (m_keySets[k].Type() != o.m_keySets[k].Type()) return false;
    return true;
}

bool QZ_Matrix::GridOverKeys() const {
    if (m_elements.KeyCount() != m_keyCount) return false;
    for (int k = 0; k < m_keyCount; ++k)
        if (m_elements.KeySize(k) != m_keySets[k].Size()) return false;
    return true;
}

void QZ_Matrix::TakeElementsOf(const QZ_Matrix& o) {
    if (&o == this || !KeysAlike(o)) return;
    // The keys first: the other's, in its spelling, each at the position it
    // has there, so that a slot here is at the offset of the other's.
    if (GridOverKeys()) {
        // Each key goes in with its slots: a refusal leaves a grid over the
        // keys held.
        for (int k = 0; k < m_keyCount; ++k) KeepKeysIn(k, o.m_keySets[k]);
        for (int k = 0; k < m_keyCount; ++k) TakeKeysOf(k, o.m_keySets[k]);
    } else {
        // No grid over the keys (a new array, or a keyed one whose keys came
        // without their grid): no element is held.
        // The other's keys and their grid are made beside and taken in one
        // step, so that a refusal leaves the array as it was.
        QZ_SetValue keys[QZ_LongPtrVectorOwnsData::kMaxKeys];
        QZ_LongPtrVectorOwnsData grid;
        CopyKeysAndGridOf(o, keys, grid);
        TakeKeysAndGrid(keys, grid);
    }
    if (!GridOverKeys()) return;  // no grid: no elements
    const QZ_LongPtrVectorOwnsData& theirs = o.m_elements;
    const bool theyHoldElements = o.GridOverKeys();
    for (int offset = 0; offset < m_elements.Elements(); ++offset) {
        const QZ_Type* element = theyHoldElements ? theirs.At(offset) : nullptr;
        QZ_Type* mine = m_elements.At(offset);
        if (!element) {
            if (mine) m_elements.Put(offset, nullptr);
            continue;
        }
        // The element's name, from its keys, as the array's lookup names it.
        AddIndexOfSlot(*this, offset);
        if (!mine) {
            m_offset = offset;
            mine = AddElement();
            if (!mine) throw std::bad_alloc();
        } else {
            // One held at a key spelt otherwise takes the key's new spelling.
            const std::string name = "(" + m_indexString + ")";
            m_indexString.clear();
            if (name != mine->Name()) mine->SetName(name.c_str());
        }
        qzhost::CopyObjectState(*mine, *element);
    }
}

void QZ_Matrix::TakeKeysOf(int k, const QZ_SetValue& theirs) {
    QZ_SetValue& keys = m_keySets[k];
    const bool text = keys.Type() == QZ_SET_STRING;
    for (int pos = 0; pos < theirs.Size(); ++pos) {
        int at = 0;
        if (text ? keys.SetContains(theirs.String(pos), at) : keys.SetContains(theirs.Integer(pos), at)) {
            if (text && std::strcmp(keys.String(at), theirs.String(pos)) != 0)
                keys.SetSpellingAtOffset(theirs.String(pos), at);
            continue;
        }
        // Room for the new key's slots first, as a lookup makes it: a refusal
        // leaves the keys and the slots matching.
        const bool laidOut = m_elements.KeyCount() == m_keyCount;
        if (laidOut) m_elements.MakeRoomForKey(k, ExpectedKeys(k));
        if (text) keys.SetAddAtOffset(theirs.String(pos), at);
        else keys.SetAddAtOffset(theirs.Integer(pos), at);
        KeyAdded(k, at);
        if (laidOut) m_elements.InsertKey(k, at);
    }
}

void QZ_Matrix::CopyKeysAndGridOf(const QZ_Matrix& o, QZ_SetValue* keys, QZ_LongPtrVectorOwnsData& grid) const {
    int sizes[QZ_LongPtrVectorOwnsData::kMaxKeys] = {};
    for (int k = 0; k < m_keyCount; ++k) {
        keys[k] = o.m_keySets[k];
        sizes[k] = keys[k].Size();
    }
    if (o.GridOverKeys()) grid.LayOut(m_keyCount, sizes);
}

void QZ_Matrix::TakeKeysAndGrid(QZ_SetValue* keys, QZ_LongPtrVectorOwnsData& grid) noexcept {
    // What the array held before a pass is not known from then on.
    LeaveGrowth();
    for (int k = 0; k < m_keyCount; ++k) static_cast<SUValue&>(m_keySets[k]) = std::move(keys[k]);
    m_elements.Swap(grid);
}

void QZ_Matrix::TakeCopyOf(const QZ_Matrix& o) {
    if (&o == this || !KeysAlike(o)) return;
    // The copy is built here, with its own elements, and changes places with
    // what the array holds once it is whole; what the array held goes with
    // these locals, as does a copy cut short.
    QZ_SetValue keys[QZ_LongPtrVectorOwnsData::kMaxKeys];
    QZ_LongPtrVectorOwnsData elements;
    CopyKeysAndGridOf(o, keys, elements);
    const QZ_LongPtrVectorOwnsData& theirs = o.m_elements;
    for (int offset = 0; offset < elements.Elements(); ++offset) {
        const QZ_Type* element = theirs.At(offset);
        if (!element) continue;
        QZ_Type* mine = NewElement();
        if (!mine) throw std::bad_alloc();
        elements.Put(offset, mine);
        AddIndexOfSlot(o, offset);
        const std::string name = "(" + m_indexString + ")";
        m_indexString.clear();
        mine->SetName(name.c_str());
        mine->SetParent(this);
        // A model element with the default objects of its placeholders,
        // as every element the array makes.
        if (QZ_Container* model = mine->AsContainer(); model && !qzhost::MakeDefaults(*model))
            throw std::bad_alloc();
        qzhost::CopyObjectState(*mine, *element);
    }
    TakeKeysAndGrid(keys, elements);
}

void QZ_Matrix::AddIndexOfSlot(const QZ_Matrix& o, int offset) {
    int positions[QZ_LongPtrVectorOwnsData::kMaxKeys] = {};
    for (int k = o.m_keyCount - 1; k >= 0; --k) {
        const int size = o.m_keySets[k].Size();
        positions[k] = offset % size;
        offset /= size;
    }
    for (int k = 0; k < o.m_keyCount; ++k) {
        const QZ_SetValue& keys = o.m_keySets[k];
        if (keys.Type() == QZ_SET_STRING) AddIndexToString(keys.String(positions[k]), k);
        else AddIndexToString(keys.Integer(positions[k]), k);
    }
}

void QZ_Matrix::KeyAdded(int k, int pos) {
    const qzhost::ArrayGrowth* record = qzhost::ArrayGrowth::Open();
    if (!record) return;
    if (m_growthRecord != record->m_id) {
        // Joined with the sizes as they are, the new key among them: it was
        // not held.
        JoinGrowth();
        --m_held[k];
    }
    if (pos <= m_heldFrom[k]) ++m_heldFrom[k];
    else if (pos < m_heldFrom[k] + m_held[k]) ++m_held[k];
}

bool QZ_Matrix::JoinGrowth() {
    qzhost::ArrayGrowth* record = qzhost::ArrayGrowth::Open();
    if (!record) return false;
    if (m_growthRecord == record->m_id) return true;
    m_growthRecord = record->m_id;
    m_grownBefore = nullptr;
    m_grownAfter = record->m_grown;
    if (m_grownAfter) m_grownAfter->m_grownBefore = this;
    record->m_grown = this;
    for (int k = 0; k < m_keyCount; ++k) {
        m_heldFrom[k] = 0;
        m_held[k] = m_keySets[k].Size();
    }
    m_madeAtHeldKeys = false;
    return true;
}

void QZ_Matrix::LeaveGrowth() {
    // Only the record in charge has arrays; one that closed left its number
    // behind in them.
    qzhost::ArrayGrowth* record = qzhost::ArrayGrowth::InCharge();
    if (!record || m_growthRecord != record->m_id) return;
    if (m_grownBefore) m_grownBefore->m_grownAfter = m_grownAfter;
    else record->m_grown = m_grownAfter;
    if (m_grownAfter) m_grownAfter->m_grownBefore = m_grownBefore;
    m_grownBefore = m_grownAfter = nullptr;
    m_growthRecord = 0;
}

bool QZ_Matrix::AtHeldKeys(int offset) const {
    for (int k = m_keyCount - 1; k >= 0; --k) {
        const int size = m_keySets[k].Size();
        const int pos = size > 0 ? offset % size : 0;
        offset = size > 0 ? offset / size : 0;
        if (pos < m_heldFrom[k] || pos >= m_heldFrom[k] + m_held[k]) return false;
    }
    return true;
}

void QZ_Matrix::GiveBackGrowth() {
    const auto* record = qzhost::ArrayGrowth::InCharge();
    // The elements made at the keys held, whose slots held nothing before.
    const bool laidOut = m_elements.KeyCount() == m_keyCount;
    if (m_madeAtHeldKeys && laidOut && record)
        m_elements.GiveBackWithin(
            m_heldFrom, m_held,
            [](const QZ_Type* element, const void* context) {
                return static_cast<const qzhost::ArrayGrowth*>(context)->MadeAtHeldKeys(element);
            },
            record);
    m_madeAtHeldKeys = false;
    // The keys added, with their slots and elements: the held ones move to
    // the front and the key set and the grid drop the rest, as KeepKeysIn
    // drops the keys a set no longer holds.
    for (int k = 0; k < m_keyCount; ++k) {
        QZ_SetValue& keys = m_keySets[k];
        const int size = keys.Size();
        const int from = std::clamp(m_heldFrom[k], 0, size);
        const int held = std::clamp(m_held[k], 0, size - from);
        if (from == 0 && held == size) continue;
        if (laidOut && from != 0)
            for (int i = 0; i < held; ++i) m_elements.SwapKeys(k, from + i, i);
        keys.KeepPositions(from, held);
        if (laidOut) m_elements.KeepFirstKeys(k, held);
    }
}

int QZ_Matrix::ExpectedKeys(int k) const {
    const QZ_Set* set = DeclaredSet(k);
    return set ? set->v().Size() : 0;
}

void QZ_Matrix::DependencyGone(QZ_VarParamProp* source) {
    for (QZ_Set*& s : m_declaredSets)
        if (s == source) s = nullptr;
}

const char* QZ_Matrix::KindName() const { return "array"; }

QZ_Type* QZ_Matrix::AddElement() {
    QZ_Type* element = NewElement();
    std::string name = "(" + m_indexString + ")";
    m_indexString.clear();
    if (!element) return nullptr;
    // Held here until the slot holds it: an element that does not get there
    // (no slot for it, a name that could not be stored) is given back.
    element->AddRef();
    struct Hold {
        QZ_Type* element;
        ~Hold() { element->Release(); }
    } hold{element};
    if (m_offset < 0 || m_offset >= m_elements.Elements()) return nullptr;  // the offset is off the grid
    // An element made in a pass at keys the array held before it is noted,
    // so that a pass that fails for want of memory can give it back; one
    // that cannot be noted is not made.
    if (JoinGrowth() && AtHeldKeys(m_offset)) {
        try {
            qzhost::ArrayGrowth::Open()->m_elementsAtHeldKeys.push_back(reinterpret_cast<std::uintptr_t>(element));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        m_madeAtHeldKeys = true;
    }
    element->SetName(name.c_str());
    element->SetParent(this);
    m_elements.Put(m_offset, element);
    // An element that is a model is complete only with the default objects of
    // its placeholders, as every instance the host makes. One that cannot get
    // them all is not kept: its slot stays empty and it is given back.
    if (QZ_Container* model = element->AsContainer(); model && !qzhost::MakeDefaults(*model)) {
        m_elements.Put(m_offset, nullptr);
        return nullptr;
    }
    return element;
}

void QZ_Matrix::AddIndexToString(int key, int position) {
    if (position == 0) m_indexString.clear();
    else m_indexString += ',';
    m_indexString += std::to_string(key);
}

void QZ_Matrix::AddIndexToString(const char* key, int position) {
    if (position == 0) m_indexString.clear();
    else m_indexString += ',';
    // Quoted, a quote inside doubled, so that the name reads back to the key.
    m_indexString += '"';
    for (const char* c = key ? key : ""; *c; ++c) {
        if (*c == '"') m_indexString += '"';
        m_indexString += *c;
    }
    m_indexString += '"';
}

namespace {
// The closing quote of the quoted key that starts at `open`: the next quote
// of its kind that is not doubled (a doubled one stands for the quote
// itself). Null when there is none.
const char* ClosingQuote(const char* open) {
    const char* close = open + 1;
    while ((close = std::strchr(close, *open)) && close[1] == *open) close += 2;
    return close;
}

// The key text between text and the delimiter, without surrounding blanks. A
// key that starts with a quote runs to the matching quote, so a quoted text
// key may hold the delimiters and, doubled, its quote; only blanks may stand
// between its closing quote and the delimiter.
bool KeySpan(const char*& text, char delimiter, const char*& begin, const char*& end) {
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* stop = nullptr;
    if (*p == '"' || *p == '\'') {
        const char* close = ClosingQuote(p);
        if (!close) return false;
        stop = close + 1;
        while (*stop && std::isspace(static_cast<unsigned char>(*stop))) ++stop;
        if (*stop != delimiter) return false;
    } else {
        stop = std::strchr(p, delimiter);
        if (!stop) return false;
    }
    begin = p;
    end = stop;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
    text = stop + 1;
    return begin < end;
}
}  // namespace

bool QZ_Matrix::ReadIndex(const char*& text, int& key, char delimiter) {
    const char *begin, *end;
    const char* cursor = text;
    if (!KeySpan(cursor, delimiter, begin, end)) return false;
    std::string digits(begin, end);
    char* stop = nullptr;
    const long long value = std::strtoll(digits.c_str(), &stop, 10);  // long is 32 bits on Windows
    if (*stop != '\0' || value < INT_MIN || value > INT_MAX) return false;
    key = static_cast<int>(value);
    text = cursor;
    return true;
}

bool QZ_Matrix::ReadIndex(const char*& text, char* buffer, std::size_t capacity, char delimiter) {
    const char *begin, *end;
    const char* cursor = text;
    if (!buffer || capacity == 0 || !KeySpan(cursor, delimiter, begin, end)) return false;
    char quote = '\0';
    if (end - begin >= 2 && (*begin == '"' || *begin == '\'') && end[-1] == *begin) {
        quote = *begin++;
        --end;
    }
    std::size_t length = 0;
    for (const char* c = begin; c < end; ++c) {
        if (length + 1 >= capacity) return false;
        buffer[length++] = *c;
        if (*c == quote) ++c;  // a doubled quote stands for one
    }
    buffer[length] = '\0';
    text = cursor;
    return true;
}

// ---- one-key arrays ---------------------------------------------------------

#define QZ_ONE_KEY_LIFECYCLE(T, KIND)                                   \
    T::T() : m_key(KIND) { BindKeySets(1, &m_key); }                    \
    T::T(const T& o) : QZ_Matrix(o), m_key(KIND) { BindKeySets(1, &m_key); } \
    T::T(T&& o) : QZ_Matrix(o), m_key(KIND) { BindKeySets(1, &m_key); }  \
    T& T::operator=(const T& o) {                                       \
        QZ_Matrix::operator=(o);                                        \
        return *this;                                                   \
    }                                                                   \
    T& T::operator=(T&& o) { return *this = static_cast<const T&>(o); } \
    T::~T() = default;                                                  \
    void T::SetDim(QZ_Set& set) {                                       \
        CancelDependenceOnDeclaredSets();                               \
        DeclareSet(0, set);                                             \
    }

QZ_ONE_KEY_LIFECYCLE(QZ_BASE_I, QZ_SET_INTEGER)
QZ_ONE_KEY_LIFECYCLE(QZ_BASE_S, QZ_SET_STRING)
#undef QZ_ONE_KEY_LIFECYCLE

QZ_Type* QZ_Matrix::Found(std::size_t place, QZ_Type* element) {
    if (element) qzhost::found::Note(element, m_elements.TermSlotAtPlace(place));
    return element;
}

namespace {
// A new key of a one-key array, with its empty slot. Room for the slot is
// made before the key goes in, so a refusal leaves the keys and the slots
// matching. Kept out of the lookup, which finds the key nearly always.
template <class Key>
[[gnu::noinline]] void InsertKey(QZ_SetValue& keys, QZ_LongPtrVectorOwnsData& elements, Key key, int pos,
                                 int expected) {
    if (elements.KeyCount() == 0) {
        const int none = 0;
        elements.LayOut(1, &none);
    }
    elements.MakeRoomForKey(0, expected);
    keys.SetAddAtOffset(key, pos);
    elements.InsertKey(0, pos);
}
}  // namespace

template <class Key>
QZ_Type* QZ_Matrix::FindOneKey(QZ_SetValue& keys, Key key) {
    int pos = 0;
    if (!keys.SetContains(key, pos)) {
        InsertKey(keys, m_elements, key, pos, ExpectedKeys(0));
        KeyAdded(0, pos);
    }
    m_offset = pos;
    // One key: the place of a slot is its offset.
    const auto place = static_cast<std::size_t>(pos);
    QZ_Type* e = m_elements.AtPlace(place);
    if (!e) {
        AddIndexToString(key, 0);
        e = AddElement();
    }
    return Found(place, e);
}

template <class Key>
int QZ_Matrix::NewOneKeyElements(const QZ_SetValue& keys, Key (QZ_SetValue::*keyAt)(int) const) {
    int count = 0;
    for (int i = 0; i < keys.Size(); ++i) {
        if (m_elements.At(i)) continue;
        m_offset = i;
        AddIndexToString((keys.*keyAt)(i), 0);
        if (AddElement()) ++count;
    }
    return count;
}

QZ_Type* QZ_BASE_I::Find(int key) { return FindOneKey(m_key, key); }

QZ_Type* QZ_BASE_S::Find(const char* key) { return key ? FindOneKey(m_key, key) : nullptr; }

int QZ_BASE_I::NewElements() { return NewOneKeyElements(m_key, &QZ_SetValue::Integer); }

int QZ_BASE_S::NewElements() { return NewOneKeyElements(m_key, &QZ_SetValue::String); }

void QZ_BASE_I::CreateMissingArrayElement(const char* text) {
    int key = 0;
    if (ReadIndex(text, key, ')')) Find(key);
}

void QZ_BASE_S::CreateMissingArrayElement(const char* text) {
    char key[128];
    if (ReadIndex(text, key, sizeof key, ')')) Find(key);
}

// ---- the growth record of a pass ---------------------------------------------

namespace qzhost {
namespace {
ArrayGrowth* g_inCharge = nullptr;
std::uint64_t g_lastRecord = 0;
}  // namespace

ArrayGrowth::ArrayGrowth() {
    if (g_inCharge) return;
    m_inCharge = true;
    m_id = ++g_lastRecord;
    m_refusedAtOpen = GetAllocStats().refused;
    g_inCharge = this;
}

ArrayGrowth::~ArrayGrowth() {
    if (m_inCharge) g_inCharge = nullptr;
}

ArrayGrowth* ArrayGrowth::Open() { return g_inCharge && !g_inCharge->m_givingBack ? g_inCharge : nullptr; }

ArrayGrowth* ArrayGrowth::InCharge() { return g_inCharge; }

void ArrayGrowth::Ended(long status) {
    if (m_inCharge && status < 0 && GetAllocStats().refused > m_refusedAtOpen) GiveBack();
}

bool ArrayGrowth::MadeAtHeldKeys(const QZ_Type* element) const {
    return std::binary_search(m_elementsAtHeldKeys.begin(), m_elementsAtHeldKeys.end(),
                              reinterpret_cast<std::uintptr_t>(element));
}

void ArrayGrowth::GiveBack() {
    // Nothing joins while the arrays give back; an array that goes with an
    // element of another leaves the record as it goes.
    m_givingBack = true;
    std::sort(m_elementsAtHeldKeys.begin(), m_elementsAtHeldKeys.end());
    while (QZ_Matrix* array = m_grown) {
        array->GiveBackGrowth();
        array->LeaveGrowth();
    }
    m_elementsAtHeldKeys.clear();
    m_givingBack = false;
}

}  // namespace qzhost
