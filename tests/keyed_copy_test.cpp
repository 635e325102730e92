// Copies of arrays with text keys through placeholders, and of multiports:
// after `b = a`, b holds an element at each of a's keys with that element's
// state, whatever the length of the key, what it holds (a quote, a comma) and
// how b spelled the same key in another letter case; b holds no element that
// a lacks; a copied multiport names a's connections and adds to them as a
// does. A copy refused part way onto an array whose keys have their slots
// but no element leaves it the source's keys that it took so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "framework/keyed_array.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/multiport.h"
#include "generic/port_array.h"
#include "host/qz_alloc.h"
#include "host/qz_host.h"

namespace {

// An array of ports keyed by a text and an integer, declared on the keyed
// base as a model library of its own declares its arrays.
class StreamTable : public QZ_BASE_SI {
public:
    QZ_Type* NewElement() override { return qz::NewArrayElement<QZ_GENERICPORT>(); }
};

// The keys that a copies: long ones about the length an index text used to
// carry, one that b holds in another case, and ones that an index text must
// quote.
struct KeyRow {
    const char* what;
    std::string key;
};

const std::vector<KeyRow>& Keys() {
    static const std::vector<KeyRow> rows = {
        {"short", "feed"},
        {"127 characters", std::string(127, 'k')},
        {"128 characters", std::string(128, 'l')},
        {"300 characters", std::string(300, 'm')},
        {"held by b in another case", "Reflux"},
        {"a quote", "side\"draw"},
        {"a comma", "vapour,top"},
    };
    return rows;
}
// What b holds of its own before the copy: the key a holds as "Reflux", and
// one that a lacks.
const char* const kHeldByB[] = {"reflux", "purge"};

std::string ComponentList(const QZ_Type* element) {
    const auto* port = dynamic_cast<const QZ_GENERICPORT*>(element);
    return port ? port->COMPONENTLIST.v() : "(not a port)";
}

void GiveComponentList(QZ_Type* element, const std::string& value) {
    auto* port = dynamic_cast<QZ_GENERICPORT*>(element);
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->COMPONENTLIST.SetUserValue(QZ_Value(value.c_str(), 0u)), 0);
}

// Each element of an array by name, with its component list.
std::string Elements(const QZ_Matrix& array) {
    std::string out;
    const QZ_LongPtrVectorOwnsData& elements = array.ElementVector();
    for (int i = 0; i < elements.Elements(); ++i)
        if (const QZ_Type* e = elements.At(i)) out += std::string(e->Name()) + " = " + ComponentList(e) + '\n';
    return out;
}

// The two arrays: the element of a text key, made when missing.
struct PortArray {
    using Array = QZ_ARRAY_S<QZ_GENERICPORT, QZ_GENERICPORT>;
    static QZ_Type* Find(Array& array, const char* key) { return array.Find(key); }
};
struct OwnTwoKeyArray {
    using Array = StreamTable;
    static QZ_Type* Find(Array& array, const char* key) { return array.Find(key, 2); }
};

template <class Kind>
class KeyedCopy : public ::testing::Test {
protected:
    using Array = typename Kind::Array;

    // a with an element at every key of the table, b with its own.
    void Fill(QZ_Virtual<Array>& a, QZ_Virtual<Array>& b) {
        ASSERT_TRUE(a.MakeDefaultCurrent());
        ASSERT_TRUE(b.MakeDefaultCurrent());
        for (const KeyRow& row : Keys())
            GiveComponentList(Kind::Find(*a, row.key.c_str()), std::string("a's ") + row.what);
        for (const char* key : kHeldByB) GiveComponentList(Kind::Find(*b, key), std::string("b's ") + key);
    }

    std::int64_t m_live = qzhost::GetAllocStats().live();
};

using ArrayKinds = ::testing::Types<PortArray, OwnTwoKeyArray>;
TYPED_TEST_SUITE(KeyedCopy, ArrayKinds);

TYPED_TEST(KeyedCopy, EveryElementOfTheSourceWithItsState) {
    {
        QZ_Virtual<typename TestFixture::Array> a, b;
        this->Fill(a, b);
        const std::string source = Elements(*a);
        b = a;
        EXPECT_EQ(Elements(*a), source) << "the source changed";
        EXPECT_EQ(Elements(*b), source) << "the copy differs from the source";
        for (const KeyRow& row : Keys()) {
            SCOPED_TRACE(row.what);
            QZ_Type* theirs = TypeParam::Find(*a, row.key.c_str());
            QZ_Type* mine = TypeParam::Find(*b, row.key.c_str());
            ASSERT_NE(mine, nullptr);
            EXPECT_NE(mine, theirs);
            EXPECT_STREQ(mine->Name(), theirs->Name()) << "the key's spelling";
            EXPECT_EQ(mine->Parent(), b.VirtualLink());
            EXPECT_EQ(ComponentList(mine), std::string("a's ") + row.what);
        }
        EXPECT_TRUE((*b).KeySet(0) == (*a).KeySet(0));
        EXPECT_EQ(Elements(*b), source) << "a lookup made more";
        // Each keeps its own: a change to the copy stays there.
        GiveComponentList(TypeParam::Find(*b, "reflux"), "b's again");
        EXPECT_EQ(Elements(*a), source);
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), this->m_live);
}

// The ways of refusing a copy memory from the n-th step on: the n-th object
// it makes, or storage (keys, slots) past n times 8 bytes, the least a block
// takes.
struct RefusalRow {
    const char* what;
    void (*refuseFrom)(long n);
};
const RefusalRow kRefusals[] = {
    {"objects", [](long n) { qzhost::SetAllocationBudget(n); }},
    {"bytes",
     [](long n) { qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 8u * static_cast<std::uint64_t>(n)); }},
};

// Whether `copy` goes through with memory refused from the n-th step on;
// refused, it throws std::bad_alloc, which ends here. Memory is given again
// before it returns.
template <class Copy>
bool GoesThrough(const RefusalRow& refusal, long n, Copy&& copy) {
    refusal.refuseFrom(n);
    bool done = false;
    try {
        copy();
        done = true;
    } catch (const std::bad_alloc&) {
    }
    qzhost::SetAllocationBudget(-1);
    qzhost::SetAllocationLimit(0);
    return done;
}

// A copy refused memory at any point throws, leaves the destination whole
// and leaks nothing, onto a destination that holds elements of its own and
// onto one that never held any: its lookups find and add keys, and a copy
// with memory then makes it the source's. For each step until the copy goes
// through.
TYPED_TEST(KeyedCopy, ARefusedCopyThrowsAndCopiesAgain) {
    for (const RefusalRow& refusal : kRefusals)
        for (const bool destinationHeldElements : {true, false}) {
            long refused = 0;
            for (bool done = false; !done; ++refused) {
                SCOPED_TRACE(std::string(refusal.what) + " refused from " + std::to_string(refused) +
                             (destinationHeldElements ? ", onto elements of its own" : ", onto an array that held none"));
                QZ_Virtual<typename TestFixture::Array> a, b;
                this->Fill(a, b);
                if (!destinationHeldElements) {
                    b.SetCurrent(nullptr);
                    ASSERT_TRUE(b.MakeDefaultCurrent());
                }
                done = GoesThrough(refusal, refused, [&] { b = a; });
                if (!done) {
                    // What a copy cut short left: each key of the source found
                    // or added, and one that it lacks.
                    for (const KeyRow& row : Keys()) ASSERT_NE(TypeParam::Find(*b, row.key.c_str()), nullptr);
                    ASSERT_NE(TypeParam::Find(*b, "bypass"), nullptr);
                    b = a;
                }
                EXPECT_EQ(Elements(*b), Elements(*a));
            }
            EXPECT_GT(refused, 3) << refusal.what;
        }
    EXPECT_EQ(qzhost::GetAllocStats().live(), this->m_live) << "leaked";
}

// An array of ports keyed by an integer, declared on the host's one-key base.
class NumberedPorts : public QZ_BASE_I {
public:
    QZ_LIBRARY_ALLOCATION  // released as a class of the library is
    QZ_Type* NewElement() override { return qz::NewArrayElement<QZ_GENERICPORT>(); }
};

std::vector<int> IntegerKeys(const QZ_Matrix& array) {
    std::vector<int> keys;
    for (int i = 0; i < array.KeySet(0).Size(); ++i) keys.push_back(array.KeySet(0).Integer(i));
    return keys;
}

// A copy refused under the byte limit onto an array whose lookups added the
// keys {1, 3, 5} but were refused their elements, so that it holds their
// slots and no element: it gives back its keys that the source, {2, 4, 6},
// lacks, then takes the source's one by one with their slots, and makes the
// elements once it holds them all. Refused, it holds its own keys (refused
// before it began) or the source's taken so far, and no element before it
// holds them all; some refusal leaves it part of them ({2} or {2, 4}). It
// is whole: a copy with memory then makes it the source's. The limit rises
// 8 bytes at a time from what the host holds until the copy goes through.
TEST(KeyedCopyRefused, OntoKeysWithoutElementsLeavesTheSourcesKeysTakenSoFar) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    const std::vector<int> own = {1, 3, 5}, theirs = {2, 4, 6};
    const RefusalRow& bytes = kRefusals[1];
    bool partOfTheirs = false;
    long refused = 0;
    for (bool done = false; !done; ++refused) {
        SCOPED_TRACE("bytes refused from " + std::to_string(refused));
        QZ_Virtual<NumberedPorts> a, b;
        ASSERT_TRUE(a.MakeDefaultCurrent());
        ASSERT_TRUE(b.MakeDefaultCurrent());
        for (const int key : theirs) GiveComponentList((*a).Find(key), "a's " + std::to_string(key));
        {
            const qzhost::AllocationFailure noElements;
            for (const int key : own) ASSERT_EQ((*b).Find(key), nullptr);
        }
        ASSERT_EQ(IntegerKeys(*b), own);
        ASSERT_EQ((*b).ElementVector().Elements(), static_cast<int>(own.size())) << "a slot for each key";
        ASSERT_EQ(Elements(*b), "");

        done = GoesThrough(bytes, refused, [&] { b = a; });
        if (!done) {
            const std::vector<int> keys = IntegerKeys(*b);
            const auto taken = static_cast<std::ptrdiff_t>(std::min(keys.size(), theirs.size()));
            const std::vector<int> takenSoFar(theirs.begin(), theirs.begin() + taken);
            EXPECT_TRUE(keys == own || keys == takenSoFar) << ::testing::PrintToString(keys);
            EXPECT_EQ((*b).ElementVector().Elements(), static_cast<int>(keys.size())) << "a slot for each key";
            if (keys != theirs) {
                EXPECT_EQ(Elements(*b), "") << "elements before all the keys";
            }
            partOfTheirs = partOfTheirs || (keys == takenSoFar && !keys.empty() && keys != theirs);
            b = a;
        }
        EXPECT_EQ(IntegerKeys(*b), theirs);
        EXPECT_EQ(Elements(*b), Elements(*a));
    }
    EXPECT_TRUE(partOfTheirs) << "no refusal came between the source's keys";
    EXPECT_EQ(qzhost::GetAllocStats().live(), live) << "leaked";
}

// A multiport copied through a placeholder or assigned directly.
using Multiport = QZ_QZ_MIGENERICPORT;
struct MultiportCase {
    const char* name;
    void (*assign)(QZ_Virtual<Multiport>& to, QZ_Virtual<Multiport>& from);
};
void PrintTo(const MultiportCase& c, std::ostream* os) { *os << c.name; }

const MultiportCase kMultiportCases[] = {
    {"ThroughThePlaceholder", [](QZ_Virtual<Multiport>& to, QZ_Virtual<Multiport>& from) { to = from; }},
    {"Direct", [](QZ_Virtual<Multiport>& to, QZ_Virtual<Multiport>& from) { *to = *from; }},
    {"DirectMove", [](QZ_Virtual<Multiport>& to, QZ_Virtual<Multiport>& from) { *to = std::move(*from); }},
};

class MultiportCopy : public ::testing::TestWithParam<MultiportCase> {};

TEST_P(MultiportCopy, NamesTheSourcesConnectionsAndAddsToThem) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    {
        QZ_Virtual<Multiport> m1, m2;
        ASSERT_TRUE(m1.MakeDefaultCurrent());
        ASSERT_TRUE(m2.MakeDefaultCurrent());
        for (const KeyRow& row : Keys())
            GiveComponentList((*m1).CreateConnectionPort(row.key.c_str(), 1u), std::string("a's ") + row.what);
        for (const char* key : kHeldByB) GiveComponentList((*m2).CreateConnectionPort(key, 2u), "b's");
        const std::string source = Elements((*m1).CONNECTION);

        GetParam().assign(m2, m1);
        EXPECT_EQ(Elements((*m1).CONNECTION), source) << "the source changed";
        EXPECT_EQ(Elements((*m2).CONNECTION), source) << "the copy's ports";
        EXPECT_TRUE((*m2).ConnectionNames().v() == (*m1).ConnectionNames().v()) << (*m2).ConnectionNames().v().ToText();
        EXPECT_EQ((*m2).PortCount(false), (*m1).PortCount(false));
        for (const KeyRow& row : Keys()) {
            SCOPED_TRACE(row.what);
            QZ_PortType* port = (*m2).FindConnectionPort(row.key.c_str());
            ASSERT_NE(port, nullptr);
            EXPECT_NE(port, (*m1).FindConnectionPort(row.key.c_str()));
            EXPECT_EQ(port->Parent(), &(*m2).CONNECTION);
        }

        // Both add a connection alike.
        for (QZ_Virtual<Multiport>* m : {&m1, &m2}) ASSERT_NE((**m).CreateConnectionPort("c3", 3u), nullptr);
        EXPECT_TRUE((*m2).ConnectionNames().v() == (*m1).ConnectionNames().v()) << (*m2).ConnectionNames().v().ToText();
        EXPECT_EQ((*m2).ConnectionNames().v().Size(), static_cast<int>(Keys().size()) + 1);
        EXPECT_EQ((*m2).CONNECTION.KeySet(0).Size(), (*m2).ConnectionNames().v().Size());
        EXPECT_EQ(Elements((*m2).CONNECTION), Elements((*m1).CONNECTION));
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);
}

// A copy refused memory at any point throws and leaves the destination a
// multiport that takes connections: onto one that has connections of its own
// and one that has none, it then adds connections (one before and one after
// the source's, in their order), and a copy with memory then makes it name
// the source's connections with their ports. Nothing leaks.
TEST_P(MultiportCopy, ARefusedCopyLeavesAMultiportThatTakesConnections) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    for (const RefusalRow& refusal : kRefusals)
        for (const bool destinationConnected : {true, false}) {
            long refused = 0;
            for (bool done = false; !done; ++refused) {
                SCOPED_TRACE(std::string(refusal.what) + " refused from " + std::to_string(refused) +
                             (destinationConnected ? ", onto one with connections" : ", onto one with none"));
                QZ_Virtual<Multiport> m1, m2;
                ASSERT_TRUE(m1.MakeDefaultCurrent());
                ASSERT_TRUE(m2.MakeDefaultCurrent());
                for (const char* name : {"c1", "c2"}) GiveComponentList((*m1).CreateConnectionPort(name, 1u), name);
                if (destinationConnected) GiveComponentList((*m2).CreateConnectionPort("reflux", 2u), "b's");
                done = GoesThrough(refusal, refused, [&] { GetParam().assign(m2, m1); });
                if (!done) {
                    for (const char* name : {"c0", "c3"}) {
                        QZ_PortType* port = (*m2).CreateConnectionPort(name, 3u);
                        ASSERT_NE(port, nullptr) << name;
                        EXPECT_EQ((*m2).FindConnectionPort(name), port) << name;
                    }
                    // Every connection it names has its port when asked.
                    const QZ_SetValue names = (*m2).ConnectionNames().v();
                    for (int i = 0; i < names.Size(); ++i)
                        EXPECT_NE((*m2).FindConnectionPort(names.String(i)), nullptr) << names.String(i);
                    GetParam().assign(m2, m1);
                }
                EXPECT_EQ(Elements((*m2).CONNECTION), Elements((*m1).CONNECTION));
                EXPECT_TRUE((*m2).ConnectionNames().v() == (*m1).ConnectionNames().v())
                    << (*m2).ConnectionNames().v().ToText();
            }
            EXPECT_GT(refused, 2) << refusal.what;
        }
    EXPECT_EQ(qzhost::GetAllocStats().live(), live) << "leaked";
}

INSTANTIATE_TEST_SUITE_P(Ways, MultiportCopy, ::testing::ValuesIn(kMultiportCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
