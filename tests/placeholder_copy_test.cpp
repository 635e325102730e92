// Copy and move assignment between two objects that own placeholders: each
// keeps placeholder objects of its own. The source shows what it showed
// before; the destination shows what the source showed, under its own name;
// and either, released first, leaves the other whole. What an object shows:
// the objects of its placeholders (every property and element by full name,
// with its value) and its recorded equations, with their residuals evaluated
// for values given to the variables by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "host/qz_alloc.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "tests/domain_test_support.h"
#include "tests/equations_text.h"
#include "tests/object_state.h"
#include "tests/passes_in_step.h"

namespace {

using domaintest::DomainSettings;

// ---- what an object shows ------------------------------------------------------

void DescribeContents(QZ_Type& object, std::string& out);

void DescribeProperty(QZ_Containable& property, std::string& out) {
    out += property.FullName();
    if (auto* value = dynamic_cast<QZ_VarParamProp*>(&property); value && value->HasValue())
        out += " = " + value->AssignedValue().ToText();
    out += '\n';
    if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(&property)) {
        if (QZ_Type* current = placeholder->VirtualLink()) {
            out += "* ";
            DescribeProperty(*current, out);
        }
        return;
    }
    if (auto* type = dynamic_cast<QZ_Type*>(&property)) DescribeContents(*type, out);
}

// The elements of an array, the properties of a model or port.
void DescribeContents(QZ_Type& object, std::string& out) {
    if (auto* array = dynamic_cast<QZ_Matrix*>(&object)) {
        const QZ_LongPtrVectorOwnsData& elements = array->ElementVector();
        for (int i = 0; i < elements.Elements(); ++i)
            if (QZ_Type* e = elements.At(i)) DescribeProperty(*e, out);
        return;
    }
    if (QZ_Container* c = object.AsContainer())
        for (int i = 0; i < c->PropertyCount(); ++i) DescribeProperty(*c->Property(i), out);
}

// A value for a variable, from its name within its model ("VALUE(2,3)").
double ValueFor(const std::string& fullName) {
    const std::string name = fullName.substr(fullName.find('.') + 1);
    unsigned hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return 1.0 + static_cast<double>(hash % 9973u) / 9973.0;
}

// Runs the host's passes over the object (SetDims, the assignments to rest,
// the equation passes) and returns what it shows.
std::string Shows(QZ_ModelTypeEx2& object) {
    object.SetDims();
    std::string out = "assignments " + std::to_string(qzhost::RunAssignmentsToRest(object, 3, 7, 10)) + '\n';
    QZ_EquationSystem system;
    const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(object, system);
    out += "passes " + std::to_string(passes.structure) + ' ' + std::to_string(passes.expression) + '\n';
    for (int i = 0; i < object.PropertyCount(); ++i)
        if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(object.Property(i))) DescribeProperty(*placeholder, out);
    out += qztest::EquationsText(system, qztest::FirstGroup(system));
    for (std::size_t t = 0; t < system.TermCount(); ++t)
        if (QZ_VarParam* term = system.Term(static_cast<std::int64_t>(t)); term && term->IsVariable())
            term->SetNumericValue(ValueFor(term->FullName()));
    for (std::size_t eq = 0; eq < system.ExpressionCount(); ++eq) {
        char residual[40];
        std::snprintf(residual, sizeof residual, "R %.17g\n", system.Residual(eq));
        out += residual;
    }
    return out;
}

// `text` with every full name that starts at the object `from` starting at
// `to` instead (the names of its axes, "FIRSTX", stay).
std::string Renamed(const std::string& text, const std::string& from, const std::string& to) {
    const std::string prefix = from + '.';
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const bool nameStarts = i == 0 || text[i - 1] == '\n' || text[i - 1] == ' ';
        if (nameStarts && text.compare(i, prefix.size(), prefix) == 0) {
            out += to + '.';
            i += prefix.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// ---- the objects -----------------------------------------------------------------

// The settings of axis `axis` (0 to 2) in one of two variants: the first has
// two sections, a second section placed and spaced by the user and second
// derivatives; the second one section of another method.
DomainSettings AxisSettings(int variant, int axis) {
    DomainSettings s;
    if (variant == 0) {
        s.method = axis == 0 ? "OCFE3" : "CFD4";
        s.sections = 2;
        s.length = 1.0;
        s.spacing = 0.25;
        s.locations = {0.375};
        s.sectionSpacing = {0.0, 0.3125};
        s.hod = 2;
    } else {
        s.method = axis == 0 ? "CFD2" : "BFD1";
        s.length = 2.0;
        s.spacing = 0.5;
    }
    return s;
}

// An object of the kind under test, with the axes it is laid out over (its
// own); released by the test, the axes last.
struct Subject {
    QZ_ModelTypeEx2* object = nullptr;
    std::vector<QZ_DOMAIN*> axes;
};

template <class T, T* (*Factory)()>
QZ_ModelTypeEx2* Make() {
    return Factory();
}

template <class T>
void Assign(QZ_ModelTypeEx2& to, QZ_ModelTypeEx2& from, bool move) {
    if (move) static_cast<T&>(to) = std::move(static_cast<T&>(from));
    else static_cast<T&>(to) = static_cast<T&>(from);
}

struct Case {
    const char* name;
    int axes;  // 0: the object is a domain
    QZ_ModelTypeEx2* (*factory)();  // a distribution's
    void (*assign)(QZ_ModelTypeEx2& to, QZ_ModelTypeEx2& from, bool move);
    int (*expressionPassAlone)(QZ_ModelTypeEx2& object);  // a distribution's
};

template <class T>
int ExpressionPassAlone(QZ_ModelTypeEx2& object) {
    QZ_EquationSystem system;
    return qztest::ExpressionPassOnBase(static_cast<T&>(object), system, 0);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A domain, or a distribution given its settings as a user gives them
// (the first variant: second derivatives along x and the integral along x)
// over axes of its own, laid out and driven to rest.
Subject MakeSubject(const Case& c, const std::string& name, int variant,
                    DomainSettings (*axisSettings)(int variant, int axis) = &AxisSettings) {
    Subject s;
    if (c.axes == 0) {
        s.object = domaintest::MakeDomain(axisSettings(variant, 0), name.c_str());
        return s;
    }
    s.object = c.factory();
    if (!s.object) std::abort();
    s.object->SetName(name.c_str());
    const char* const references[] = {"XDOMAIN", "YDOMAIN", "ZDOMAIN"};
    for (int axis = 0; axis < c.axes; ++axis) {
        s.axes.push_back(domaintest::MakeDomain(axisSettings(variant, axis), (name + "XYZ"[axis]).c_str()));
        auto* reference = dynamic_cast<QZ_ExternalBase*>(s.object->FindProperty(references[axis]));
        if (!reference || !reference->Link(s.axes.back())) std::abort();
    }
    qzhost::MakeDefaults(*s.object);
    if (variant == 0) {
        auto* order = dynamic_cast<QZ_VarParamProp*>(s.object->FindProperty("HIGHESTORDERXDERIVATIVE"));
        auto* integrals = dynamic_cast<QZ_STRINGSET*>(s.object->FindProperty("INTEGRALS"));
        if (!order || !integrals) std::abort();
        domaintest::UserInt(*order, 2);
        domaintest::UserIntegrals(*integrals, {"idx"});
    }
    s.object->SetDims();
    qzhost::RunAssignmentsToRest(*s.object, 3, 7, 10);
    return s;
}

class PlaceholderCopy : public ::testing::TestWithParam<Case> {};

TEST_P(PlaceholderCopy, EachObjectKeepsItsOwnAndEitherOutlivesTheOther) {
    const Case& c = GetParam();
    for (const bool move : {false, true})
        for (const bool intoFirst : {false, true})
            for (const bool sourceFirst : {false, true}) {
                SCOPED_TRACE(std::string(move ? "move" : "copy") + (intoFirst ? " FIRST = SECOND" : " SECOND = FIRST") +
                             (sourceFirst ? ", source released first" : ", destination released first"));
                Subject first = MakeSubject(c, "FIRST", 0);
                Subject second = MakeSubject(c, "SECOND", 1);
                Subject& to = intoFirst ? first : second;
                Subject& from = intoFirst ? second : first;
                const std::string toName = to.object->Name(), fromName = from.object->Name();
                const std::string before = Shows(*from.object);
                ASSERT_NE(before, Renamed(Shows(*to.object), toName, fromName)) << "the two objects show the same";
                const std::string copied = Renamed(before, fromName, toName);

                c.assign(*to.object, *from.object, move);
                EXPECT_EQ(Shows(*from.object), before) << "the source changed";
                EXPECT_EQ(Shows(*to.object), copied) << "the destination does not show the source";

                Subject& gone = sourceFirst ? from : to;
                Subject& kept = sourceFirst ? to : from;
                gone.object->Release();
                gone.object = nullptr;
                EXPECT_EQ(Shows(*kept.object), &kept == &from ? before : copied) << "the other went with it";
                kept.object->Release();
                for (Subject* s : {&first, &second})
                    for (QZ_DOMAIN* axis : s->axes) axis->Release();
            }
}

const Case kCases[] = {
    {"Domain", 0, nullptr, &Assign<QZ_DOMAIN>, nullptr},
    {"Distribution1D", 1, &Make<QZ_DISTRIBUTION1D, &DISTRIBUTION1DFactory>, &Assign<QZ_DISTRIBUTION1D>,
     &ExpressionPassAlone<QZ_DISTRIBUTION1D>},
    {"Distribution2D", 2, &Make<QZ_DISTRIBUTION2D, &DISTRIBUTION2DFactory>, &Assign<QZ_DISTRIBUTION2D>,
     &ExpressionPassAlone<QZ_DISTRIBUTION2D>},
    {"Distribution3D", 3, &Make<QZ_DISTRIBUTION3D, &DISTRIBUTION3DFactory>, &Assign<QZ_DISTRIBUTION3D>,
     &ExpressionPassAlone<QZ_DISTRIBUTION3D>},
};

INSTANTIATE_TEST_SUITE_P(Owners, PlaceholderCopy, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy refused memory part way ends in std::bad_alloc: the source is as it
// was, the destination runs (its passes look its arrays' keys up and add
// keys), a copy with memory then makes it show what the source shows, and
// once both go the host holds no more than before. Over the allocations of
// the copy, by the failure budget and under byte limits rising to what the
// copy takes at its peak: of a domain and a distribution over one axis at
// every request and every 8 bytes, onto a new object that holds no objects
// yet, one that holds only its default objects and one that has run; and
// of a run distribution over two and three axes onto a run one of another
// shape (its arrays' keys and elements), in about a hundred steps. The
// distributions' axes are small, so that every refusal is met in a moment.
DomainSettings SmallAxisSettings(int variant, int axis) {
    DomainSettings s;
    const bool second = variant == 0 && axis == 0;  // three nodes and second derivatives
    s.method = second ? "CFD2" : "BFD1";
    s.spacing = second ? 0.5 : 1.0;
    s.hod = second ? 2 : 0;
    return s;
}

enum class Refusal { Budget, Limit };
// What the destination holds before the copy: nothing yet (as its factory
// makes it), only its default objects, or what a run of the other variant
// left.
enum class Destination { New, Defaults, Run };

struct RefusedCase {
    const char* name;
    const Case* kind;
    Refusal refusal;
    Destination destination;
    bool everyStep;  // every request, or every 8 bytes; else about a hundred steps
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

Subject MakeDestination(const Case& kind, Destination destination) {
    if (destination == Destination::Run) {
        Subject s = kind.axes > 0 ? MakeSubject(kind, "SECOND", 1, &SmallAxisSettings) : MakeSubject(kind, "SECOND", 1);
        Shows(*s.object);
        return s;
    }
    Subject s{kind.axes > 0 ? kind.factory() : DOMAINFactory(), {}};
    if (!s.object) std::abort();
    s.object->SetName("SECOND");
    if (destination == Destination::Defaults && !qzhost::MakeDefaults(*s.object)) std::abort();
    return s;
}

struct Outcome {
    bool refused;
    std::uint64_t asked;  // requests, or the bytes held at the peak above the start
};

// Copies with memory refused from `k` on (after k requests, or k bytes above
// what the host holds), never where k is negative.
Outcome CopyRefusedFrom(const RefusedCase& c, long k) {
    const Case& kind = *c.kind;
    const std::int64_t live = qzhost::GetAllocStats().live();
    Subject first = kind.axes > 0 ? MakeSubject(kind, "FIRST", 0, &SmallAxisSettings) : MakeSubject(kind, "FIRST", 0);
    Subject second = MakeDestination(kind, c.destination);
    const std::string copied = Renamed(Shows(*first.object), "FIRST", "SECOND");
    const std::string source = qztest::StateOf(*first.object);
    const qzhost::AllocStats before = qzhost::GetAllocStats();
    qzhost::ResetPeakBytes();
    bool refused = false;
    {
        const qzhost::AllocationFailure budget(c.refusal == Refusal::Budget ? k : -1);
        const std::uint64_t limit = qzhost::AllocationLimit();
        if (c.refusal == Refusal::Limit && k >= 0) qzhost::SetAllocationLimit(before.liveBytes + static_cast<std::uint64_t>(k));
        try {
            kind.assign(*second.object, *first.object, false);
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        qzhost::SetAllocationLimit(limit);
    }
    const qzhost::AllocStats after = qzhost::GetAllocStats();
    EXPECT_EQ(qztest::StateOf(*first.object), source) << "the source changed";
    if (refused) {
        // Part of the source's state may be in it: the group base of the
        // structure pass it ran before is not its own any more.
        if (kind.expressionPassAlone) {
            EXPECT_EQ(kind.expressionPassAlone(*second.object), -1) << "the expression pass ran after a refused copy";
        }
        Shows(*second.object);
        kind.assign(*second.object, *first.object, false);
    }
    EXPECT_EQ(Shows(*second.object), copied);
    for (Subject* s : {&second, &first}) {
        s->object->Release();
        for (QZ_DOMAIN* axis : s->axes) axis->Release();
    }
    EXPECT_EQ(qzhost::GetAllocStats().live(), live) << "leaked";
    return {refused,
            c.refusal == Refusal::Budget ? after.allocations - before.allocations : after.peakBytes - before.liveBytes};
}

class PlaceholderCopyRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PlaceholderCopyRefused, TheDestinationStaysWholeAndCopiesAgain) {
    const RefusedCase& c = GetParam();
    const std::uint64_t asked = CopyRefusedFrom(c, -1).asked;
    ASSERT_GT(asked, 5u);
    // Requests or bytes, every one (8 bytes, the least a block takes) or
    // in about a hundred steps, up to the first under which the copy goes
    // through.
    const std::uint64_t step = !c.everyStep ? asked / 100 + 1 : c.refusal == Refusal::Limit ? 8 : 1;
    std::uint64_t refusals = 0;
    for (std::uint64_t k = 0; k < asked; k += step) {
        SCOPED_TRACE((c.refusal == Refusal::Budget ? "requests let through: " : "bytes let through: ") + std::to_string(k));
        if (!CopyRefusedFrom(c, static_cast<long>(k)).refused || HasFailure()) break;
        ++refusals;
    }
    EXPECT_GT(refusals, asked / step / 2);
}

const RefusedCase kRefusedCases[] = {
    {"DomainOntoANewOneByBudget", &kCases[0], Refusal::Budget, Destination::New, true},
    {"DomainOntoANewOneByLimit", &kCases[0], Refusal::Limit, Destination::New, true},
    {"DomainOntoDefaultsByBudget", &kCases[0], Refusal::Budget, Destination::Defaults, true},
    {"DomainOntoDefaultsByLimit", &kCases[0], Refusal::Limit, Destination::Defaults, true},
    {"DomainOntoARunOneByBudget", &kCases[0], Refusal::Budget, Destination::Run, true},
    {"DomainOntoARunOneByLimit", &kCases[0], Refusal::Limit, Destination::Run, true},
    {"Distribution1DOntoANewOneByBudget", &kCases[1], Refusal::Budget, Destination::New, true},
    {"Distribution1DOntoANewOneByLimit", &kCases[1], Refusal::Limit, Destination::New, true},
    {"Distribution1DOntoDefaultsByBudget", &kCases[1], Refusal::Budget, Destination::Defaults, true},
    {"Distribution1DOntoDefaultsByLimit", &kCases[1], Refusal::Limit, Destination::Defaults, true},
    {"Distribution1DOntoARunOneByBudget", &kCases[1], Refusal::Budget, Destination::Run, true},
    {"Distribution1DOntoARunOneByLimit", &kCases[1], Refusal::Limit, Destination::Run, true},
    {"Distribution2DByBudget", &kCases[2], Refusal::Budget, Destination::Run, false},
    {"Distribution2DByLimit", &kCases[2], Refusal::Limit, Destination::Run, false},
    {"Distribution3DByBudget", &kCases[3], Refusal::Budget, Destination::Run, false},
    {"Distribution3DByLimit", &kCases[3], Refusal::Limit, Destination::Run, false},
};

INSTANTIATE_TEST_SUITE_P(Owners, PlaceholderCopyRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
