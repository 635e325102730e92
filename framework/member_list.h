// A generated type's member list, written once. The type's header lists its
// property members in layout order in one list macro; from that list come
//   - the member declarations (and so the order of construction and, in
//     reverse, of destruction): QZ_DECLARE_MEMBERS(LIST) in the class body;
//   - a constant table of the members with their registration data:
//     QZ_MEMBER_TABLE(kMembers, CLASS, LIST) in the type's source;
//   - registration (Construct), copy and move assignment and the binding of
//     the arrays to their index sets (SetDims): QZ_DEFINE_MEMBER_OPERATIONS.
//
// Each list entry is M(TYPE, NAME, KIND, INITIALISER...):
//   TYPE         the member's type (an alias where it holds a comma);
//   NAME         the member, which is also its property name;
//   KIND         what the member is to the host, one of
//                  Property(description = none, direction = QZ_DIR_NONE)
//                  Array(description, unit = none)
//                  Array(description, unit, Dimension<position>(setOf))
//                  IndexSet()
//   INITIALISER  the constructor arguments, if any (e.g. `true`).
// The KIND is evaluated only in the table, where the names of qz::members
// are in scope. Dimension<position>(setOf) marks the array's dimension at
// `position` (from 0) as running over a set held elsewhere: `setOf(object)`
// returns that set, or null when it cannot be reached (e.g. a domain's
// INTERIOR through an unlinked reference).
//
// Rules the table encodes:
//   - An array is followed in layout by its generated index sets, one per
//     dimension in order (first index first), leaving out the one dimension
//     that Dimension() may give. It is registered right after them and bound
//     to them in SetDims.
//   - Members register in layout order otherwise; a member with a direction
//     (an input or output control port) is marked not to be exported right
//     after it is added.
//   - Copy assignment copies every member; move assignment moves the
//     library's own member types (references, placeholders, typed arrays,
//     generated types) and copies the host's. Either, from another object,
//     leaves the object to run a structure pass of its own before its
//     expression pass; an object assigned to itself stays as it is.
//   - A placeholder array is bound through its current object; one without a
//     current object, like an array whose outer set cannot be reached, is
//     left unbound.
#pragma once
#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/generated.h"
#include "framework/lib_new.h"
#include "host/qz_object.h"

template <class T>
class QZ_External;
template <class T>
class QZ_Virtual;
template <class T, class T2>
class QZ_ARRAY_I;
template <class T, class T2>
class QZ_ARRAY_II;
template <class T, class T2>
class QZ_ARRAY_III;

namespace qz::members {

enum class Role { Property, Array, IndexSet };

struct PropertyKind {
    static constexpr Role kRole = Role::Property;
    const char* description;
    int direction;
};

struct IndexSetKind {
    static constexpr Role kRole = Role::IndexSet;
};

// A dimension of an array that runs over a set held elsewhere (another
// object's property): its position among the array's dimensions, counted
// from 0, and the function that finds the set from the object (null when it
// cannot be reached).
template <std::size_t Position, class SetOf>
struct OuterDimension {
    static constexpr std::size_t kPosition = Position;
    SetOf setOf;
};

template <class Outer>
struct ArrayKind {
    static constexpr Role kRole = Role::Array;
    const char* description;
    const char* unit;
    Outer outer;  // std::nullptr_t: every dimension is a generated index set
};

constexpr PropertyKind Property(const char* description = nullptr, int direction = QZ_DIR_NONE) {
    return {description, direction};
}
constexpr IndexSetKind IndexSet() { return {}; }
constexpr ArrayKind<std::nullptr_t> Array(const char* description, const char* unit = nullptr) {
    return {description, unit, nullptr};
}
template <std::size_t Position, class SetOf>
constexpr OuterDimension<Position, SetOf> Dimension(SetOf setOf) {
    return {setOf};
}
template <std::size_t Position, class SetOf>
constexpr ArrayKind<OuterDimension<Position, SetOf>> Array(const char* description, const char* unit,
                                                           OuterDimension<Position, SetOf> outer) {
    return {description, unit, outer};
}

// One row of a member table.
template <class C, class T, class Kind>
struct Entry {
    using Type = T;
    static constexpr Role kRole = Kind::kRole;
    T C::*member;
    const char* name;
    Kind kind;
};

template <class C, class T, class Kind>
constexpr Entry<C, T, Kind> MakeEntry(T C::*member, const char* name, Kind kind) {
    return {member, name, kind};
}

// The library's own member types move themselves; the host's copy.
template <class T>
struct IsLibraryTemplate : std::false_type {};
template <class T>
struct IsLibraryTemplate<QZ_External<T>> : std::true_type {};
template <class T>
struct IsLibraryTemplate<QZ_Virtual<T>> : std::true_type {};
template <class T, class T2>
struct IsLibraryTemplate<QZ_ARRAY_I<T, T2>> : std::true_type {};
template <class T, class T2>
struct IsLibraryTemplate<QZ_ARRAY_II<T, T2>> : std::true_type {};
template <class T, class T2>
struct IsLibraryTemplate<QZ_ARRAY_III<T, T2>> : std::true_type {};
template <class T>
inline constexpr bool kMovesItself = IsLibraryTemplate<T>::value || kIsGeneratedType<T>;

template <class Table, std::size_t I>
using EntryAt = std::remove_cvref_t<std::tuple_element_t<I, Table>>;

// How many index sets follow the array at position I.
template <class Table, std::size_t I>
constexpr std::size_t SetsAfter() {
    constexpr std::size_t kCount = std::tuple_size_v<Table>;
    if constexpr (I + 1 < kCount) {
        if constexpr (EntryAt<Table, I + 1>::kRole == Role::IndexSet) return 1 + SetsAfter<Table, I + 1>();
    }
    return 0;
}

template <class C, class E>
void RegisterOne(C& self, const E& e, QZ_Container* owner) {
    auto& m = self.*e.member;
    if constexpr (E::kRole == Role::Property) {
        auto* property = m.AddProperty(owner, e.name, e.kind.description, e.kind.direction, false);
        if (e.kind.direction != QZ_DIR_NONE) property->UnsetIsToBeExported();
    } else if constexpr (E::kRole == Role::IndexSet) {
        m.AddProperty(owner, e.name, nullptr, QZ_DIR_NONE, false);
    } else if constexpr (requires { m.AddProperty(owner, e.name, e.kind.description, e.kind.unit, 0, false); }) {
        if (e.kind.unit) m.AddProperty(owner, e.name, e.kind.description, e.kind.unit, QZ_DIR_NONE, false);
        else m.AddProperty(owner, e.name, e.kind.description, QZ_DIR_NONE, false);
    } else {
        m.AddProperty(owner, e.name, e.kind.description, QZ_DIR_NONE, false);  // a placeholder: no unit
    }
}

template <std::size_t I, class C, class Table, std::size_t... K>
void RegisterArrayAt(C& self, const Table& table, QZ_Container* owner, std::index_sequence<K...>) {
    (RegisterOne(self, std::get<I + 1 + K>(table), owner), ...);
    RegisterOne(self, std::get<I>(table), owner);
}

template <std::size_t I, class C, class Table>
void RegisterAt(C& self, const Table& table, QZ_Container* owner) {
    using E = EntryAt<Table, I>;
    if constexpr (E::kRole == Role::Array) {
        RegisterArrayAt<I>(self, table, owner, std::make_index_sequence<SetsAfter<Table, I>()>{});
    } else if constexpr (E::kRole == Role::Property) {
        RegisterOne(self, std::get<I>(table), owner);
    }  // an index set registers with its array
}

template <class C, class Table, std::size_t... I>
void RegisterEach(C& self, const Table& table, QZ_Container* owner, std::index_sequence<I...>) {
    (RegisterAt<I>(self, table, owner), ...);
}

// Registers every member in declaration order: an array's index sets come
// right before the array.
template <class C, class Table>
void RegisterAll(C& self, const Table& table, QZ_Container* owner) {
    RegisterEach(self, table, owner, std::make_index_sequence<std::tuple_size_v<Table>>{});
}

template <class C, class Table>
void CopyAll(C& self, const C& other, const Table& table) {
    std::apply([&](const auto&... e) { ((self.*e.member = other.*e.member), ...); }, table);
}

template <class C, class E>
void MoveOne(C& self, C& other, const E& e) {
    if constexpr (kMovesItself<typename E::Type>) self.*e.member = std::move(other.*e.member);
    else self.*e.member = other.*e.member;
}

template <class C, class Table>
void MoveAll(C& self, C& other, const Table& table) {
    std::apply([&](const auto&... e) { (MoveOne(self, other, e), ...); }, table);
}

// The array that a member stands for: itself, or a placeholder's current
// object (null when it has none).
template <class A>
A* BindTarget(A& array) {
    return &array;
}
template <class A>
A* BindTarget(QZ_Virtual<A>& placeholder) {
    return placeholder.VirtualLink() ? &*placeholder : nullptr;
}

template <class A, std::size_t N, std::size_t... D>
void SetDims(A& array, const std::array<QZ_Set*, N>& dims, std::index_sequence<D...>) {
    array.SetDim(*dims[D]...);
}

template <std::size_t I, class C, class Table, std::size_t... K>
void BindArrayAt(C& self, const Table& table, std::index_sequence<K...>) {
    const auto& e = std::get<I>(table);
    auto* array = BindTarget(self.*e.member);
    if (!array) return;
    if constexpr (std::is_null_pointer_v<decltype(e.kind.outer)>) {
        array->SetDim(self.*std::get<I + 1 + K>(table).member...);
    } else {
        QZ_Set* outer = e.kind.outer.setOf(self);
        if (!outer) return;
        constexpr std::size_t kGenerated = sizeof...(K);
        constexpr std::size_t kPosition = std::remove_cvref_t<decltype(e.kind.outer)>::kPosition;
        static_assert(kPosition <= kGenerated, "the outer dimension lies beyond the array's dimensions");
        const std::array<QZ_Set*, kGenerated> generated = {&(self.*std::get<I + 1 + K>(table).member)...};
        std::array<QZ_Set*, kGenerated + 1> dims{};
        for (std::size_t d = 0, g = 0; d <= kGenerated; ++d)
            dims[d] = d == kPosition ? outer : generated[g++];
        SetDims(*array, dims, std::make_index_sequence<kGenerated + 1>{});
    }
}

template <class C, class Table, std::size_t... I>
void BindEach(C& self, const Table& table, std::index_sequence<I...>) {
    (
        [&] {
            if constexpr (EntryAt<Table, I>::kRole == Role::Array)
                BindArrayAt<I>(self, table, std::make_index_sequence<SetsAfter<Table, I>()>{});
        }(),
        ...);
}

// Binds every array to its index sets, in layout order.
template <class C, class Table>
void BindAll(C& self, const Table& table) {
    BindEach(self, table, std::make_index_sequence<std::tuple_size_v<Table>>{});
}

}  // namespace qz::members

#define QZ_MEMBER_DECLARATION(TYPE, NAME, KIND, ...) TYPE NAME{__VA_ARGS__};
#define QZ_MEMBER_ENTRY(TYPE, NAME, KIND, ...) qz::members::MakeEntry(&Self::NAME, #NAME, KIND),

// The members of LIST, declared in layout order (in the class body).
#define QZ_DECLARE_MEMBERS(LIST) \
public:                          \
    LIST(QZ_MEMBER_DECLARATION)

// The constant member table VAR of class T (in the type's source).
#define QZ_MEMBER_TABLE(VAR, T, LIST)             \
    constexpr auto VAR = [] {                     \
        using Self = T;                           \
        using namespace qz::members;              \
        return std::tuple{LIST(QZ_MEMBER_ENTRY)}; \
    }();

// Constructor, destructor, both assignments, Construct and SetDims of a type
// T on the host base BASE, from its member table. T has a qz::ArrayBinding
// m_arrayBinding (framework/array_binding.h), in which SetDims binds.
#define QZ_DEFINE_MEMBER_OPERATIONS(T, BASE, TABLE)                                                 \
    T::T(bool construct, QZ_Container* owner) {                                                     \
        m_owner = owner;                                                                            \
        if (construct) Construct();                                                                 \
    }                                                                                               \
    T::~T() = default;                                                                              \
    /* An object assigned to itself stays as it is, its passes included. One that */                \
    /* takes another's state forgets its structure pass before any of it changes, */                \
    /* so that a copy refused part way leaves it forgotten as well. */                              \
    T& T::operator=(const T& o) {                                                                   \
        if (this == &o) return *this;                                                               \
        qz::ForgetStructurePass(*this);                                                             \
        BASE::operator=(o);                                                                         \
        qz::members::CopyAll(*this, o, TABLE);                                                      \
        QZ_COPY_BOOKKEEPING(o)                                                                      \
        return *this;                                                                               \
    }                                                                                               \
    /* The host base offers copy assignment only. */                                                \
    T& T::operator=(T&& o) {                                                                        \
        if (this == &o) return *this;                                                               \
        qz::ForgetStructurePass(*this);                                                             \
        BASE::operator=(o);                                                                         \
        qz::members::MoveAll(*this, o, TABLE);                                                      \
        QZ_COPY_BOOKKEEPING(o)                                                                      \
        return *this;                                                                               \
    }                                                                                               \
    void T::Construct() { qz::members::RegisterAll(*this, TABLE, qz::RegistrationOwner(m_owner, this)); } \
    void T::SetDims() {                                                                             \
        m_arrayBinding.Bind([this] { qz::members::BindAll(*this, TABLE); });                        \
        BASE::SetDims();                                                                            \
    }
