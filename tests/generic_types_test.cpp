// The generic models, ports, streams, structures, control signals and
// connections: what they register and where, their identity, the passes they
// take part in and what they give back to the host allocator.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "generic/connection.h"
#include "generic/connection_port.h"
#include "generic/control_port.h"
#include "generic/control_signal.h"
#include "generic/generic_connection.h"
#include "generic/generic_control_signal.h"
#include "generic/generic_model.h"
#include "generic/generic_port.h"
#include "generic/generic_stream.h"
#include "generic/generic_structure.h"
#include "generic/global_structure_ref.h"
#include "host/qz_host.h"

namespace {

// What a registered property should look like.
struct Prop {
    // Compared with EXPECT_STREQ against the registered property's name, so only the text counts,
    // not the pointer.
    const char* name;
    // One of the host's QZ_DIR_ values; in these tables only the signal, unconnectable and
    // SOURCE/DEST members have a direction other than QZ_DIR_NONE.
    int direction;
    bool exported;
    // Expected host port type; only the connection's SOURCE and DEST carry a non-zero one here.
    int hostPortType;
};

// Listed in registration order, because ExpectProperties compares index by index: a swap of two
// members fails the test even if both are present.
const std::vector<Prop> kModelProps = {
    {"USERNOTES", QZ_DIR_NONE, true, 0},
    {"COMPONENTLIST", QZ_DIR_NONE, true, 0},
    {"INPUTSIGNAL", QZ_DIR_INPUT, false, 0},
    {"OUTPUTSIGNAL", QZ_DIR_OUTPUT, false, 0},
};
// The stream's list is the model's with the two unconnectable members placed between COMPONENTLIST
// and the signals.
const std::vector<Prop> kStreamProps = {
    {"USERNOTES", QZ_DIR_NONE, true, 0},
    {"COMPONENTLIST", QZ_DIR_NONE, true, 0},
    {"QZ_UNCONNECTABLEINPUT", QZ_DIR_INPUT, false, 0},
    {"QZ_UNCONNECTABLEOUTPUT", QZ_DIR_OUTPUT, false, 0},
    {"INPUTSIGNAL", QZ_DIR_INPUT, false, 0},
    {"OUTPUTSIGNAL", QZ_DIR_OUTPUT, false, 0},
};
// A structure registers no signals, only the two exported members.
const std::vector<Prop> kStructureProps = {
    {"USERNOTES", QZ_DIR_NONE, true, 0},
    {"COMPONENTLIST", QZ_DIR_NONE, true, 0},
};
// The control signal's ports are not exported; the connection's keep their
// export and take host port type 4.
const std::vector<Prop> kControlSignalProps = {
    {"USERNOTES", QZ_DIR_NONE, true, 0},
    {"SOURCE", QZ_DIR_INPUT, false, 0},
    {"DEST", QZ_DIR_OUTPUT, false, 0},
};
// CONNECTION uses this same list, so both levels of a derived connection together register exactly
// these three members.
const std::vector<Prop> kConnectionProps = {
    {"USERNOTES", QZ_DIR_NONE, true, 0},
    {"SOURCE", QZ_DIR_INPUT, true, 4},
    {"DEST", QZ_DIR_OUTPUT, true, 4},
};
// Unlike the models, a generic port registers no USERNOTES and starts with the two connection
// flags.
const std::vector<Prop> kGenericPortProps = {
    {"ISCONNECTED", QZ_DIR_NONE, true, 0},
    {"ISLINKED", QZ_DIR_NONE, true, 0},
    {"COMPONENTLIST", QZ_DIR_NONE, true, 0},
};

// Checks that `on` holds exactly `props`, in order, each registered on `expectedOwner`; the owner
// differs from `on` only when a type was constructed with an owner.
void ExpectProperties(const QZ_Container& on, const QZ_Container* expectedOwner, const std::vector<Prop>& props) {
    // ASSERT_EQ returns from this function on a count mismatch, so the loop below never indexes
    // `props` past its end.
    ASSERT_EQ(on.PropertyCount(), static_cast<int>(props.size()));
    for (int i = 0; i < on.PropertyCount(); ++i) {
        const QZ_Containable* p = on.Property(i);
        const Prop& want = props[static_cast<std::size_t>(i)];
        // Names the member in any failure raised inside this iteration.
        SCOPED_TRACE(want.name);
        EXPECT_STREQ(p->Name(), want.name);
        EXPECT_FALSE(p->HasDescription());
        EXPECT_EQ(p->Direction(), want.direction);
        EXPECT_FALSE(p->IsFinal());
        EXPECT_EQ(p->IsToBeExported(), want.exported);
        EXPECT_EQ(p->HostPortType(), want.hostPortType);
        EXPECT_EQ(p->RegisteredOn(), expectedOwner);
    }
}

// One row per creatable type: its name, a factory call returning the object as its host base, and
// the property list it must register.
struct CreatableCase {
    const char* type;
    QZ_ModelType* (*make)();
    const std::vector<Prop>* props;
    int levels;  // generated class levels: 2 for the derived types
};

// CONTROLSIGNAL and CONNECTION reuse their generic base's list; the derived level adds no members,
// only the second level counted in `levels`.
const CreatableCase kCreatables[] = {
    {"GENERICMODEL", [] { return static_cast<QZ_ModelType*>(GENERICMODELFactory()); }, &kModelProps, 1},
    {"GENERICSTREAM", [] { return static_cast<QZ_ModelType*>(GENERICSTREAMFactory()); }, &kStreamProps, 1},
    {"GENERICSTRUCTURE", [] { return static_cast<QZ_ModelType*>(GENERICSTRUCTUREFactory()); }, &kStructureProps, 1},
    {"GENERICCONTROLSIGNAL", [] { return static_cast<QZ_ModelType*>(GENERICCONTROLSIGNALFactory()); },
     &kControlSignalProps, 1},
    {"CONTROLSIGNAL", [] { return static_cast<QZ_ModelType*>(CONTROLSIGNALFactory()); }, &kControlSignalProps, 2},
    {"GENERICCONNECTION", [] { return static_cast<QZ_ModelType*>(GENERICCONNECTIONFactory()); }, &kConnectionProps,
     1},
    {"CONNECTION", [] { return static_cast<QZ_ModelType*>(CONNECTIONFactory()); }, &kConnectionProps, 2},
};

// Lets gtest print a case by its type name instead of its bytes in failure messages.
void PrintTo(const CreatableCase& c, std::ostream* os) { *os << c.type; }

class GenericCreatable : public ::testing::TestWithParam<CreatableCase> {};

// Two factory calls must give distinct objects, each registering on itself; the factory hands over
// one reference, which Release gives back.
TEST_P(GenericCreatable, FactoryObjectRegistersOnItselfOnceInDeclarationOrder) {
    const CreatableCase& c = GetParam();
    QZ_ModelType* a = c.make();
    QZ_ModelType* b = c.make();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->RefCount(), 1);
    ExpectProperties(*a, a, *c.props);
    ExpectProperties(*b, b, *c.props);
    a->Release();
    b->Release();
}

// The host base's assignment run is reached once; each generated level lowers the first argument
// by one on the way down: for GENERICMODEL 10 arrives as 9, for CONNECTION as 8.
TEST_P(GenericCreatable, AssignmentPassLowersTheFirstArgumentOncePerLevel) {
    const CreatableCase& c = GetParam();
    QZ_ModelType* m = c.make();
    ASSERT_NE(m, nullptr);
    qzhost::BasePassLog& log = qzhost::GetBasePassLog();
    const int callsBefore = log.assignmentCalls;
    EXPECT_EQ(m->ExecuteAssignments(10, 3), 0);
    EXPECT_EQ(log.assignmentCalls - callsBefore, 1);  // the host base runs once, from the deepest level
    EXPECT_EQ(log.lastA, 10 - c.levels);
    EXPECT_EQ(log.lastB, 3);
    m->Release();
}

// Forces the host base's results and counts how often each level reaches the host's bookkeeping
// calls.
TEST_P(GenericCreatable, PassesWithoutEquationsReportOncePerLevel) {
    const CreatableCase& c = GetParam();
    QZ_ModelType* m = c.make();
    ASSERT_NE(m, nullptr);
    qzhost::BasePassLog& log = qzhost::GetBasePassLog();

    // On success every level records the local equation count: a derived type makes two calls,
    // each with 7.
    qzhost::ForceBaseSetUpEquationsResult(true, 7);
    const int countsBefore = log.setLocalEqnCountCalls;
    EXPECT_EQ(m->SetUpEquations(), 7);
    EXPECT_EQ(log.setLocalEqnCountCalls - countsBefore, c.levels);
    EXPECT_EQ(log.lastLocalEqnCount, 7);

    // A negative result reaches the caller unchanged and no level records a count.
    qzhost::ForceBaseSetUpEquationsResult(true, -3);
    const int countsBeforeFailure = log.setLocalEqnCountCalls;
    EXPECT_EQ(m->SetUpEquations(), -3);
    EXPECT_EQ(log.setLocalEqnCountCalls, countsBeforeFailure);
    // Restores the host base's own behaviour so later tests are not affected.
    qzhost::ForceBaseSetUpEquationsResult(false);

    // The expression pass returns the forced count, leaves both cursors where they stood and
    // resets expressions once per level.
    qzhost::ForceBaseJacPatternResult(true, 5);
    const int resetsBefore = log.resetExpressionCalls;
    std::int64_t rows[1] = {0}, cols[1] = {0};
    std::int64_t* row = rows;
    std::int64_t* col = cols;
    EXPECT_EQ(m->JacPattern(row, col, nullptr), 5);
    EXPECT_EQ(row, rows);
    EXPECT_EQ(col, cols);
    EXPECT_EQ(log.resetExpressionCalls - resetsBefore, c.levels);
    qzhost::ForceBaseJacPatternResult(false);

    // Residuals and Jacobian of a type without equations return 0 and write nothing; `value` keeps
    // 42.
    double value = 42.0;
    EXPECT_EQ(m->Residuals(&value, 0, 1), 0);
    EXPECT_EQ(m->Jacobian(nullptr, 3, 9), 0);
    EXPECT_EQ(value, 42.0);
    m->Release();
}

// Creating raises the host allocator's live count; one Release must bring it back exactly to the
// starting value.
TEST_P(GenericCreatable, EveryAllocationGoesBackToTheHost) {
    const CreatableCase& c = GetParam();
    const std::int64_t live = qzhost::GetAllocStats().live();
    QZ_ModelType* m = c.make();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(qzhost::GetAllocStats().live(), live);
    m->Release();
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);
}

TEST_P(GenericCreatable, RefusedAllocationGivesNullAndConstructsNothing) {
    const CreatableCase& c = GetParam();
    const qzhost::AllocStats before = qzhost::GetAllocStats();
    {
        // While `refuse` is alive the host allocator refuses; the factory must return null without
        // constructing.
        qzhost::AllocationFailure refuse;
        EXPECT_EQ(c.make(), nullptr);
    }
    const qzhost::AllocStats after = qzhost::GetAllocStats();
    // Exactly one allocation was attempted and refused, and none succeeded.
    EXPECT_EQ(after.refused - before.refused, 1u);
    EXPECT_EQ(after.allocations, before.allocations);
    EXPECT_EQ(after.live(), before.live());
}

// Test names are taken from each case's type, so a failure names the factory.
INSTANTIATE_TEST_SUITE_P(Factories, GenericCreatable, ::testing::ValuesIn(kCreatables),
                         [](const ::testing::TestParamInfo<CreatableCase>& info) { return info.param.type; });

// Constructed with an owner, a type registers every member on the owner and
// nothing on itself; a derived type does so from both levels.
template <class T>
void ExpectRegistersOnOwner(const std::vector<Prop>& props) {
    // Constructed with the construct flag set and an owner, the object registers its members on
    // the owner only.
    QZ_Container owner;
    T object(true, &owner);
    EXPECT_EQ(object.PropertyCount(), 0);
    EXPECT_EQ(object.m_owner, &owner);
    ExpectProperties(owner, &owner, props);
}

TEST(GenericRegistration, AnOwnerReceivesTheProperties) {
    {
        SCOPED_TRACE("GENERICMODEL");
        ExpectRegistersOnOwner<QZ_GENERICMODEL>(kModelProps);
    }
    {
        SCOPED_TRACE("GENERICSTREAM");
        ExpectRegistersOnOwner<QZ_GENERICSTREAM>(kStreamProps);
    }
    {
        SCOPED_TRACE("GENERICSTRUCTURE");
        ExpectRegistersOnOwner<QZ_GENERICSTRUCTURE>(kStructureProps);
    }
    {
        SCOPED_TRACE("CONTROLSIGNAL");
        ExpectRegistersOnOwner<QZ_CONTROLSIGNAL>(kControlSignalProps);
    }
    {
        SCOPED_TRACE("CONNECTION");
        ExpectRegistersOnOwner<QZ_CONNECTION>(kConnectionProps);
    }
    {
        SCOPED_TRACE("GENERICPORT");
        ExpectRegistersOnOwner<QZ_GENERICPORT>(kGenericPortProps);
    }
}

// With the flag false the constructor records the owner at both class levels but registers nothing
// until Construct is called.
TEST(GenericRegistration, DerivedTypeWithoutConstructFlagRegistersOnlyWhenAsked) {
    QZ_Container owner;
    QZ_CONNECTION connection(false, &owner);
    EXPECT_EQ(owner.PropertyCount(), 0);
    EXPECT_EQ(connection.PropertyCount(), 0);
    EXPECT_EQ(connection.m_owner, &owner);
    // The generic base keeps an m_owner of its own; both copies must point at the owner.
    EXPECT_EQ(connection.QZ_GENERICCONNECTION::m_owner, &owner);
    connection.Construct();
    ExpectProperties(owner, &owner, kConnectionProps);
}

// Control and connection ports register no properties; only the generic port does, and its two
// flags start false.
TEST(GenericRegistration, PortsDeclareOnlyWhatTheirTypeHas) {
    QZ_CONTROLPORT control;
    QZ_CONNECTIONPORT connection;
    QZ_GENERICPORT generic;
    EXPECT_EQ(control.PropertyCount(), 0);
    EXPECT_EQ(connection.PropertyCount(), 0);
    ExpectProperties(generic, &generic, kGenericPortProps);
    EXPECT_FALSE(generic.ISCONNECTED.v());
    EXPECT_FALSE(generic.ISLINKED.v());
}

// The accessors return the registered members themselves, the same pointers that a lookup by name
// finds.
TEST(GenericRegistration, ComponentListAndIsConnectedAreTheRegisteredMembers) {
    QZ_GENERICPORT port;
    EXPECT_EQ(port.ComponentList(), port.FindProperty("COMPONENTLIST"));
    EXPECT_EQ(port.IsConnected(), port.FindProperty("ISCONNECTED"));
    // Through the host's view of a container.
    QZ_Container& asContainer = port;
    // Called through a QZ_Container reference, so the override on the port is what answers.
    EXPECT_EQ(asContainer.IsConnected(), &port.ISCONNECTED);

    QZ_GENERICSTREAM stream;
    EXPECT_EQ(stream.ComponentList(), stream.FindProperty("COMPONENTLIST"));
    QZ_GENERICSTRUCTURE structure;
    EXPECT_EQ(structure.ComponentList(), structure.FindProperty("COMPONENTLIST"));

    // Types that declare neither keep the host's answers.
    QZ_CONTROLPORT control;
    QZ_CONNECTIONPORT connection;
    QZ_CONTROLSIGNAL signal;
    // These types do not override the accessors, and the host's versions answer null.
    EXPECT_EQ(control.IsConnected(), nullptr);
    EXPECT_EQ(connection.IsConnected(), nullptr);
    EXPECT_EQ(signal.ComponentList(), nullptr);
}

// ---- identity --------------------------------------------------------------

struct IdCase;
// Declared ahead because OnNewObject, whose address IdCase stores, calls it before its definition.
void ExpectIdentity(QZ_Type& object, const IdCase& c);

// One type's identity: `run` builds an object of it and checks it against this case.
struct IdCase {
    const char* what;
    void (*run)(const IdCase&);
    const char* ownId;
    std::vector<const char*> accepted;  // besides the own id
    std::vector<const char*> refused;
};

// A default-constructed object of T checked against the case.
template <class T>
void OnNewObject(const IdCase& c) {
    T object;
    ExpectIdentity(object, c);
}

// The own id must be the description and must be accepted in its written case, in all lower case
// and in all upper case.
void ExpectIdentity(QZ_Type& object, const IdCase& c) {
    EXPECT_STREQ(object.QZ_DefaultDESCRIPTION(), c.ownId);
    EXPECT_TRUE(object.ContainerDerivesFrom(c.ownId));

    std::string lower = c.ownId, upper = c.ownId;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(object.ContainerDerivesFrom(lower.c_str()));
    EXPECT_TRUE(object.ContainerDerivesFrom(upper.c_str()));

    // Without the tab and the version tag the id is another text.
    std::string bare = c.ownId;
    // Every id in kIds holds a tab before its version tag; cutting there leaves a text that must
    // be refused.
    bare.resize(bare.find('\t'));
    EXPECT_FALSE(object.ContainerDerivesFrom(bare.c_str()));

    for (const char* id : c.accepted) EXPECT_TRUE(object.ContainerDerivesFrom(id)) << id;
    for (const char* id : c.refused) EXPECT_FALSE(object.ContainerDerivesFrom(id)) << id;
    // The host bases are never asked.
    EXPECT_FALSE(object.ContainerDerivesFrom(QZ_MULTIPORT_BaseType::QZ_ContainerId()));
    // A null id is refused rather than compared.
    EXPECT_FALSE(object.ContainerDerivesFrom(nullptr));
}

// Each derived type accepts its generic base's id in any case; a generic type refuses the types
// derived from it, and sibling types refuse each other.
const IdCase kIds[] = {
    {"controlport", &OnNewObject<QZ_CONTROLPORT>, "Port CONTROLPORT\tV12", {},
     {"Port CONNECTIONPORT\tV12", "Port GENERICPORT\tV12"}},
    {"connectionport", &OnNewObject<QZ_CONNECTIONPORT>, "Port CONNECTIONPORT\tV12", {},
     {"Port CONTROLPORT\tV12", "Port GENERICPORT\tV12"}},
    {"genericport", &OnNewObject<QZ_GENERICPORT>, "Port GENERICPORT\tV12", {},
     {"Port CONTROLPORT\tV12", "Port CONNECTIONPORT\tV12"}},
    {"genericstream", &OnNewObject<QZ_GENERICSTREAM>, "Stream GENERICSTREAM\tV12", {},
     {"Model GENERICMODEL\tV12"}},
    {"genericstructure", &OnNewObject<QZ_GENERICSTRUCTURE>, "Structure GENERICSTRUCTURE\tV12", {},
     {"Model GENERICSTRUCTURE\tV12"}},
    {"genericcontrolsignal", &OnNewObject<QZ_GENERICCONTROLSIGNAL>, "Model GENERICCONTROLSIGNAL\tV12", {},
     {"Model CONTROLSIGNAL\tV12", "Model GENERICCONNECTION\tV12"}},
    {"controlsignal", &OnNewObject<QZ_CONTROLSIGNAL>, "Model CONTROLSIGNAL\tV12",
     {"Model GENERICCONTROLSIGNAL\tV12", "model genericcontrolsignal\tv12"},
     {"Model CONNECTION\tV12", "Model GENERICCONNECTION\tV12"}},
    {"genericconnection", &OnNewObject<QZ_GENERICCONNECTION>, "Model GENERICCONNECTION\tV12", {},
     {"Model CONNECTION\tV12", "Model GENERICCONTROLSIGNAL\tV12"}},
    {"connection", &OnNewObject<QZ_CONNECTION>, "Model CONNECTION\tV12",
     {"Model GENERICCONNECTION\tV12", "MODEL GENERICCONNECTION\tV12"},
     {"Model CONTROLSIGNAL\tV12", "Model GENERICCONTROLSIGNAL\tV12"}},
};

// Lets gtest print a case by its type name in failure messages.
void PrintTo(const IdCase& c, std::ostream* os) { *os << c.what; }

class GenericIdentity : public ::testing::TestWithParam<IdCase> {};

// Runs the case's own `run`, so each row builds an object of its own type.
TEST_P(GenericIdentity, DerivesFromItsOwnIdAndItsGeneratedBasesIgnoringCase) { GetParam().run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Types, GenericIdentity, ::testing::ValuesIn(kIds),
                         [](const ::testing::TestParamInfo<IdCase>& info) { return info.param.what; });

// ---- bookkeeping of a derived type -------------------------------------------

TEST(GenericBookkeeping, DerivedStructurePassKeepsBothLevelsOrLeavesThemOnFailure) {
    // Each level of the derived signal holds its own bookkeeping fields, set here to distinct
    // values.
    QZ_CONTROLSIGNAL signal;
    signal.m_firstGroup = 11;
    signal.m_localEqnCount = 12;
    signal.QZ_GENERICCONTROLSIGNAL::m_firstGroup = 21;
    signal.QZ_GENERICCONTROLSIGNAL::m_localEqnCount = 22;

    // A failed structure pass leaves the fields of both levels unchanged.
    qzhost::ForceBaseSetUpEquationsResult(true, -3);
    EXPECT_EQ(signal.SetUpEquations(), -3);
    qzhost::ForceBaseSetUpEquationsResult(false);
    EXPECT_EQ(signal.m_firstGroup, 11);
    EXPECT_EQ(signal.m_localEqnCount, 12);
    EXPECT_EQ(signal.QZ_GENERICCONTROLSIGNAL::m_firstGroup, 21);
    EXPECT_EQ(signal.QZ_GENERICCONTROLSIGNAL::m_localEqnCount, 22);

    // m_stLastGroup is static and shared by every model, so it is saved here and restored at the
    // end.
    const int lastGroup = QZ_ModelType::m_stLastGroup;
    QZ_ModelType::m_stLastGroup = 40;
    // On success both levels take the shared last group, 40, as their first group and reset their
    // equation count to 0.
    qzhost::ForceBaseSetUpEquationsResult(true, 7);
    EXPECT_EQ(signal.SetUpEquations(), 7);
    qzhost::ForceBaseSetUpEquationsResult(false);
    EXPECT_EQ(signal.m_firstGroup, 40);
    EXPECT_EQ(signal.m_localEqnCount, 0);
    EXPECT_EQ(signal.QZ_GENERICCONTROLSIGNAL::m_firstGroup, 40);
    EXPECT_EQ(signal.QZ_GENERICCONTROLSIGNAL::m_localEqnCount, 0);
    QZ_ModelType::m_stLastGroup = lastGroup;
}

// Assignment copies the bookkeeping fields of both levels, owner included.
TEST(GenericBookkeeping, AssignmentCopiesBothLevelsIncludingTheOwner) {
    QZ_Container owner;
    QZ_CONNECTION source(true, &owner);
    source.m_firstGroup = 3;
    source.m_localJacCount = 4;
    source.QZ_GENERICCONNECTION::m_firstGroup = 5;
    source.QZ_GENERICCONNECTION::m_localEqnCount = 6;

    // Copy runs first so it reads the source intact; the move comes after, on the second
    // iteration.
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        QZ_CONNECTION target;
        if (move)
            target = std::move(source);
        else
            target = source;
        EXPECT_EQ(target.m_owner, &owner);
        EXPECT_EQ(target.m_firstGroup, 3);
        EXPECT_EQ(target.m_localJacCount, 4);
        EXPECT_EQ(target.QZ_GENERICCONNECTION::m_owner, &owner);
        EXPECT_EQ(target.QZ_GENERICCONNECTION::m_firstGroup, 5);
        EXPECT_EQ(target.QZ_GENERICCONNECTION::m_localEqnCount, 6);
        // Registrations stay each object's own.
        ExpectProperties(target, &target, kConnectionProps);
    }
}

// ---- global structure reference -----------------------------------------------

using GenericStructureRef = QZ_GLOBALSTRUCTUREREFNAME<QZ_GENERICSTRUCTURE>;

// A structure of another type that accepts the generic structure's id, as a
// type derived from it does.
class AcceptingStructure : public QZ_StructureTypeEx {
public:
    // Accepts only the generic structure's id, compared case-insensitively; a null id gives false.
    bool ContainerDerivesFrom(const char* id) override {
        return id && SUValue::CompareCI(id, QZ_GENERICSTRUCTURE::QZ_ContainerId()) == 0;
    }
};

// Each call makes a new generic structure that registers on itself and holds no reference yet.
TEST(GlobalStructureRef, DummyInstancesAreNewGenericStructuresOnThemselves) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    GenericStructureRef ref;
    QZ_ModelType* a = ref.CreateDummyInstance();
    QZ_ModelType* b = ref.CreateDummyInstance();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    auto* structure = dynamic_cast<QZ_GENERICSTRUCTURE*>(a);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(a->RefCount(), 0);  // the host takes the first reference
    ExpectProperties(*structure, structure, kStructureProps);
    // An AddRef and a Release per instance frees it: the live count returns to where it started.
    a->AddRef();
    a->Release();
    b->AddRef();
    b->Release();
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);

    // Stays in scope to the end of the test, so the last call is refused and gives null.
    qzhost::AllocationFailure refuse;
    EXPECT_EQ(ref.CreateDummyInstance(), nullptr);
}

// Compatibility follows the candidate's own ContainerDerivesFrom: a different class that accepts
// the id passes, a model and a plain structure do not.
TEST(GlobalStructureRef, CompatibilityIsTheModelsOwnDerivationAnswer) {
    GenericStructureRef ref;
    QZ_GENERICSTRUCTURE structure;
    QZ_GENERICMODEL model;
    AcceptingStructure accepting;
    QZ_StructureTypeEx plain;
    EXPECT_TRUE(ref.CheckCompatibleStructureType(&structure));
    EXPECT_TRUE(ref.CheckCompatibleStructureType(&accepting));
    EXPECT_FALSE(ref.CheckCompatibleStructureType(&model));
    EXPECT_FALSE(ref.CheckCompatibleStructureType(&plain));
}

// Registered globals outlive the factory references released here; the registry holds them until
// ClearGlobalStructures.
TEST(GlobalStructureRef, DereferenceGivesTheNamedStructureOrOnePlaceholder) {
    const std::int64_t live = qzhost::GetAllocStats().live();
    {
        QZ_GENERICSTRUCTURE* global = GENERICSTRUCTUREFactory();
        QZ_GENERICMODEL* wrong = GENERICMODELFactory();
        qzhost::RegisterGlobalStructure("PLANT", global);
        qzhost::RegisterGlobalStructure("OTHER", wrong);
        global->Release();
        wrong->Release();

        GenericStructureRef named;
        // The lowercase name finds the instance registered as "PLANT", so the lookup ignores case.
        named.SetUserValue(QZ_Value("plant", 0u));
        EXPECT_EQ(&*named, global);
        // The reference also converts to the structure itself, the same instance as `*named`.
        QZ_GENERICSTRUCTURE& asStructure = named;
        EXPECT_EQ(&asStructure, global);

        // A name of an incompatible instance leads to the placeholder, made
        // once and kept.
        GenericStructureRef incompatible;
        incompatible.SetUserValue(QZ_Value("OTHER", 0u));
        QZ_GENERICSTRUCTURE* dummy = &*incompatible;
        EXPECT_NE(dummy, nullptr);
        // Compared as QZ_ModelType pointers because the placeholder and the model are of different
        // types.
        EXPECT_NE(static_cast<QZ_ModelType*>(dummy), static_cast<QZ_ModelType*>(wrong));
        EXPECT_EQ(&*incompatible, dummy);
        qzhost::ClearGlobalStructures();
    }
    // After the registry is cleared and the references are destroyed, every allocation, the
    // placeholder's included, must be back with the host.
    EXPECT_EQ(qzhost::GetAllocStats().live(), live);
}

}  // namespace
