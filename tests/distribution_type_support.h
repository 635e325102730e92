// Shared pieces of the type tests of the distributions over two and three
// axes: the domain layouts they use, and the checks of the registration
// table and of the construct flag and owner.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "generic/generic_model.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "tests/domain_test_support.h"

namespace qztest {

using domaintest::DomainSettings;

inline std::vector<int> Range(int lo, int hi) {
    std::vector<int> r;
    for (int i = lo; i <= hi; ++i) r.push_back(i);
    return r;
}

// Domain layouts of the tests, with what the domain makes of them.
// BFD1, sections {2, 2}, HOD 2: ENDNODE 4, INTERIOR {1, 3}.
inline const DomainSettings kTwoSections{"BFD1", 2, 2.0, 0.5, {}, {}, 2, "", 0};
// BFD1, one section of 3 intervals, HOD 1: ENDNODE 3, INTERIOR {1, 2}.
inline const DomainSettings kThreeNodes{"BFD1", 1, 3.0, 1.0, {}, {}, 0, "", 0};
// OCFE3, two elements of 3 intervals, HOD 2: ENDNODE 6, INTERIOR {1, 2, 4, 5}.
inline const DomainSettings kCollocation{"OCFE3", 1, 1.0, 0.25, {}, {}, 2, "", 0};

struct Registered {
    const char* name;
    const char* description;  // null: none
    const char* unit;
    int direction;
};

// The properties of `table` on `owner`, from position `first`, in table order.
template <std::size_t N>
void ExpectRegistration(const QZ_Container& owner, int first, const Registered (&table)[N]) {
    const int n = static_cast<int>(N);
    ASSERT_EQ(owner.PropertyCount(), first + n);
    for (int i = 0; i < n; ++i) {
        const Registered& e = table[i];
        const QZ_Containable* p = owner.Property(first + i);
        EXPECT_STREQ(p->Name(), e.name);
        EXPECT_EQ(p->HasDescription(), e.description != nullptr) << e.name;
        if (e.description) {
            EXPECT_STREQ(p->Description(), e.description);
        }
        EXPECT_STREQ(p->UnitExpression(), e.unit) << e.name;
        EXPECT_EQ(p->Direction(), e.direction) << e.name;
        EXPECT_EQ(p->IsToBeExported(), e.direction == 0) << e.name << ": ports are not exported";
        EXPECT_FALSE(p->IsFinal()) << e.name;
        EXPECT_EQ(p->RegisteredOn(), &owner) << e.name;
    }
}

// A placeholder assigned from another holds an array of its own, parented
// to it, with an element wherever the other's array has one; the other keeps
// its own.
inline void ExpectOwnCurrentArray(const QZ_VirtualBase& copy, const QZ_VirtualBase& source) {
    const auto* mine = dynamic_cast<const QZ_Matrix*>(copy.VirtualLink());
    const auto* theirs = dynamic_cast<const QZ_Matrix*>(source.VirtualLink());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(mine, theirs);
    EXPECT_EQ(mine->Parent(), &copy);
    EXPECT_EQ(theirs->Parent(), &source);
    const QZ_LongPtrVectorOwnsData& a = mine->ElementVector();
    const QZ_LongPtrVectorOwnsData& b = theirs->ElementVector();
    ASSERT_EQ(a.Elements(), b.Elements());
    for (int i = 0; i < a.Elements(); ++i) {
        ASSERT_EQ(a.At(i) != nullptr, b.At(i) != nullptr) << "slot " << i;
        if (a.At(i)) {
            EXPECT_NE(a.At(i), b.At(i));
            EXPECT_STREQ(a.At(i)->Name(), b.At(i)->Name());
        }
    }
}

// A distribution made with the construct flag off registers nothing, on
// itself or its owner; its later Construct registers `table` on the owner.
template <class Distribution, std::size_t N>
void ExpectConstructFlagAndOwner(const Registered (&table)[N]) {
    QZ_GENERICMODEL* owner = GENERICMODELFactory();
    const int before = owner->PropertyCount();
    {
        Distribution quiet(false, owner);
        EXPECT_EQ(quiet.PropertyCount(), 0);
        EXPECT_EQ(owner->PropertyCount(), before);
        EXPECT_EQ(quiet.m_owner, owner);
        quiet.Construct();  // later: on the owner, not on itself
        EXPECT_EQ(quiet.PropertyCount(), 0);
        ExpectRegistration(*owner, before, table);
    }
    owner->Release();
}

}  // namespace qztest
