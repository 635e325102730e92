// Multiports and their port arrays: the ports a multiport shows the host, the
// ports it makes for connections, and what it hands back to the allocator.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "generic/multiport.h"
#include "host/qz_host.h"

namespace {

// The element port type of a multiport.
template <class P>
P PortOfImpl(QZ_MULTIPORT<P>*);
template <class M>
using PortOf = decltype(PortOfImpl(static_cast<M*>(nullptr)));

static_assert(std::is_same_v<PortOf<QZ_QZ_MICONTROLPORT>, QZ_CONTROLPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MOCONTROLPORT>, QZ_CONTROLPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MIOCONTROLPORT>, QZ_CONTROLPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MIGENERICPORT>, QZ_GENERICPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MOGENERICPORT>, QZ_GENERICPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MIOGENERICPORT>, QZ_GENERICPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MICONNECTIONPORT>, QZ_CONNECTIONPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MOCONNECTIONPORT>, QZ_CONNECTIONPORT>);
static_assert(std::is_same_v<PortOf<QZ_QZ_MIOCONNECTIONPORT>, QZ_CONNECTIONPORT>);
// A multiport is made by its default constructor only (a placeholder's
// default), never as a generated type.
static_assert(!std::is_constructible_v<QZ_QZ_MIGENERICPORT, bool, QZ_Container*>);
static_assert(!std::is_copy_constructible_v<QZ_QZ_MIGENERICPORT>);

template <class M>
class Multiport : public ::testing::Test {
protected:
    using Port = PortOf<M>;
    std::int64_t m_live = qzhost::GetAllocStats().live();
};

using Variants = ::testing::Types<QZ_QZ_MICONTROLPORT, QZ_QZ_MOCONTROLPORT, QZ_QZ_MIOCONTROLPORT,
                                  QZ_QZ_MIGENERICPORT, QZ_QZ_MOGENERICPORT, QZ_QZ_MIOGENERICPORT,
                                  QZ_QZ_MICONNECTIONPORT, QZ_QZ_MOCONNECTIONPORT, QZ_QZ_MIOCONNECTIONPORT>;
TYPED_TEST_SUITE(Multiport, Variants);

TYPED_TEST(Multiport, RegistersItsConnectionArrayOnItselfAndBindsItToTheNameSet) {
    TypeParam mp;
    ASSERT_EQ(mp.PropertyCount(), 1);
    EXPECT_EQ(mp.Property(0), &mp.CONNECTION);
    EXPECT_STREQ(mp.CONNECTION.Name(), "CONNECTION");
    EXPECT_STREQ(mp.CONNECTION.Description(), "Active Multiport connections");
    EXPECT_EQ(mp.CONNECTION.Direction(), QZ_DIR_NONE);
    EXPECT_FALSE(mp.CONNECTION.IsFinal());
    EXPECT_EQ(mp.CONNECTION.RegisteredOn(), &mp);
    ASSERT_EQ(mp.CONNECTION.DeclaredSetCount(), 1);
    EXPECT_EQ(mp.CONNECTION.DeclaredSet(0), &mp.ConnectionNames());

    // Its identity towards the host is the multiport base's.
    EXPECT_TRUE(mp.ContainerDerivesFrom(QZ_MULTIPORT_BaseType::QZ_ContainerId()));
    EXPECT_STREQ(mp.QZ_DefaultDESCRIPTION(), QZ_MULTIPORT_BaseType::QZ_ContainerId());
    EXPECT_FALSE(mp.ContainerDerivesFrom(TestFixture::Port::QZ_ContainerId()));
}

TYPED_TEST(Multiport, WithoutConnectionsItShowsOnlyItself) {
    TypeParam mp;
    EXPECT_EQ(mp.PortCount(true), 1);
    EXPECT_EQ(mp.PortCount(false), 1);
    int index = 0;
    EXPECT_EQ(mp.GetPort(index, true), &mp);
    EXPECT_EQ(index, -1);
    index = 1;
    EXPECT_EQ(mp.GetPort(index, true), nullptr);
}

TYPED_TEST(Multiport, EachConnectionGetsAPortOfItsOwn) {
    using Port = typename TestFixture::Port;
    {
        TypeParam mp;
        QZ_PortType* beta = mp.CreateConnectionPort("beta", 3u);
        QZ_PortType* alpha = mp.CreateConnectionPort("alpha", 5u);
        ASSERT_NE(alpha, nullptr);
        ASSERT_NE(beta, nullptr);
        EXPECT_NE(alpha, beta);
        EXPECT_NE(dynamic_cast<Port*>(alpha), nullptr);
        EXPECT_NE(dynamic_cast<Port*>(beta), nullptr);
        EXPECT_EQ(alpha->Parent(), &mp.CONNECTION);

        // The name set holds both, and the last value carries the flags.
        const QZ_SetValue& names = mp.ConnectionNames().v();
        EXPECT_EQ(names.Size(), 2);
        EXPECT_TRUE(names >= "alpha");
        EXPECT_TRUE(names >= "beta");
        EXPECT_EQ(mp.ConnectionNames().AssignedValue().Flag(), 5u);

        EXPECT_EQ(mp.CONNECTION.PortCount(false), 2);
        EXPECT_EQ(mp.PortCount(false), 3);
        EXPECT_EQ(mp.PortCount(true), 3);

        // Index 0 is the multiport; the rest come in the array's key order.
        int index = 1;
        EXPECT_EQ(mp.GetPort(index, true), alpha);
        EXPECT_EQ(index, -1);
        index = 2;
        EXPECT_EQ(mp.GetPort(index, true), beta);
        index = 3;
        EXPECT_EQ(mp.GetPort(index, true), nullptr);

        // Finding, or creating a name again, yields the same port and adds no name.
        EXPECT_EQ(mp.FindConnectionPort("beta"), beta);
        EXPECT_EQ(mp.FindConnectionPort("BETA"), beta);
        EXPECT_EQ(mp.CreateConnectionPort("beta", 5u), beta);
        EXPECT_EQ(mp.ConnectionNames().v().Size(), 2);
        EXPECT_EQ(&mp.CONNECTION("alpha"), alpha);
    }
    // Every port made went back to the host allocator with the multiport.
    EXPECT_EQ(qzhost::GetAllocStats().live(), this->m_live);
}

TYPED_TEST(Multiport, TheArrayFollowsDirectionAndExportOnEveryCall) {
    TypeParam mp;
    mp.SetDirection(QZ_DIR_INPUT);
    mp.HostPortType(7);
    mp.CreateConnectionPort("a", 0u);
    EXPECT_EQ(mp.CONNECTION.Direction(), QZ_DIR_INPUT);
    EXPECT_TRUE(mp.CONNECTION.IsToBeExported());
    EXPECT_EQ(mp.CONNECTION.HostPortType(), 7);

    mp.SetDirection(QZ_DIR_OUTPUT);
    mp.HostPortType(9);
    mp.CreateConnectionPort("b", 0u);
    EXPECT_EQ(mp.CONNECTION.Direction(), QZ_DIR_OUTPUT);
    EXPECT_EQ(mp.CONNECTION.HostPortType(), 9);

    // A multiport that is not exported hides its array instead of giving it
    // its host port type.
    TypeParam hidden;
    hidden.HostPortType(7);
    hidden.UnsetIsToBeExported();
    hidden.CreateConnectionPort("a", 0u);
    EXPECT_FALSE(hidden.CONNECTION.IsToBeExported());
    EXPECT_EQ(hidden.CONNECTION.HostPortType(), 0);
}

TYPED_TEST(Multiport, APortThatCannotBeMadeComesBackNull) {
    TypeParam mp;
    {
        qzhost::AllocationFailure refuse;
        EXPECT_EQ(mp.CreateConnectionPort("late", 0u), nullptr);
        EXPECT_EQ(mp.CONNECTION.NewElement(), nullptr);
    }
    // The name was taken all the same; the port is made when next asked for.
    EXPECT_TRUE(mp.ConnectionNames().v() >= "late");
    EXPECT_EQ(mp.PortCount(false), 1);
    QZ_PortType* late = mp.FindConnectionPort("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(mp.PortCount(false), 2);
}

TYPED_TEST(Multiport, AConnectionWithoutANameTakesNoPlace) {
    TypeParam mp;
    mp.CreateConnectionPort("a", 0u);
    EXPECT_EQ(mp.CreateConnectionPort(nullptr, 0u), nullptr);
    EXPECT_EQ(mp.FindConnectionPort(nullptr), nullptr);
    EXPECT_EQ(mp.ConnectionNames().v().Size(), 1);
    EXPECT_EQ(mp.PortCount(false), 2);
}

TEST(GenericMultiport, PortsRegisterTheirThreePropertiesOnThemselves) {
    QZ_QZ_MIOGENERICPORT mp;
    auto* port = dynamic_cast<QZ_GENERICPORT*>(mp.CreateConnectionPort("feed", 0u));
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->PropertyCount(), 3);
    const char* names[] = {"ISCONNECTED", "ISLINKED", "COMPONENTLIST"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(port->Property(i)->Name(), names[i]);
        EXPECT_EQ(port->Property(i)->RegisteredOn(), port);
    }
    EXPECT_EQ(port->IsConnected(), &port->ISCONNECTED);
    // Nothing of the port reached the multiport.
    EXPECT_EQ(mp.PropertyCount(), 1);
}

TEST(PortArray, ElementsAreNewPortsOnThemselvesWithoutAReference) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    QZ_ARRAY_S<QZ_GENERICPORT, QZ_GENERICPORT> ports;
    QZ_Type* a = ports.NewElement();
    QZ_Type* b = ports.NewElement();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->RefCount(), 0);
    auto* port = dynamic_cast<QZ_GENERICPORT*>(a);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->PropertyCount(), 3);
    EXPECT_EQ(port->m_owner, nullptr);
    a->AddRef();
    a->Release();
    b->AddRef();
    b->Release();
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);
}

TEST(MultiportMemory, AMultiportAndItsPortsGoBackToTheHostAllocator) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    auto* mp = new QZ_QZ_MICONNECTIONPORT;
    mp->AddRef();
    mp->CreateConnectionPort("a", 0u);
    mp->CreateConnectionPort("b", 0u);
    EXPECT_EQ(qzhost::GetAllocStats().live() - live, 3);
    mp->Release();
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);
}

}  // namespace
