/*
 * Carries domain settings from the command line to a host domain and back. ParseDomainOption fills
 * DomainSettings; Apply checks them against the domain's parameters and a layout computed from the
 * settings alone, then writes them as user values. PrepareDomain makes defaults, sets dims and
 * applies; SettleDomain runs the assignment pass until nothing changes, reads the result into a
 * DomainLayout and checks it; LayOutDomain runs both in order. Internal readers throw ViewError,
 * which each public function turns into its error string, and the layout prints as a table or as
 * JSON.
 */
#include "tools/domain_view.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <strings.h>

#include "host/qz_driver.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "tools/json_text.h"
#include "tools/memory_limit.h"
#include "tools/memory_refusals.h"
#include "tools/option_value.h"

namespace qztool {

namespace {

// Raised by the readers below; the public functions turn it into their message.
struct ViewError {
    // The full text handed back to the caller as its error.
    std::string message;
};

// The assignment pass of a domain settles on its second run; the bound leaves room.
constexpr int kMaxRuns = 8;

// ---- reading the command line ----------------------------------------------

bool ReadInt(const std::string& text, int& out) {
    // Refuses empty text, trailing characters (so "12 " fails) and values outside int even where
    // long is wider; errno is cleared so strtol's overflow is seen.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// errno is not checked, so "1e999" reads as infinity and "nan" as NaN; callers refuse them with
// their finiteness checks.
bool ReadReal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// "S=X": a section number and a real.
bool ReadSectionValue(const std::string& text, int& section, double& value) {
    // Splits at the first '=': "2=0.5" gives section 2 and 0.5, while "=0.5" fails on its empty
    // section.
    const auto eq = text.find('=');
    return eq != std::string::npos && ReadInt(text.substr(0, eq), section) && ReadReal(text.substr(eq + 1), value);
}

// NaN and infinities both fail.
bool PositiveFinite(double x) { return std::isfinite(x) && x > 0.0; }

// ---- reaching the domain's properties by name --------------------------------

QZ_Containable& Property(QZ_Container& c, const char* name) {
    // A missing property throws, naming it.
    QZ_Containable* p = c.FindProperty(name);
    if (!p) throw ViewError{"the domain has no property " + std::string(name)};
    return *p;
}

// A parameter or set, or the parameter a placeholder stands for.
QZ_VarParam& Param(QZ_Container& c, const char* name) {
    QZ_Containable& p = Property(c, name);
    QZ_VarParam* param = nullptr;
    // A placeholder is followed to its link; when the link is absent or not a parameter, the cast
    // gives null and the check below throws.
    if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(&p))
        param = dynamic_cast<QZ_VarParam*>(placeholder->VirtualLink());
    else
        param = dynamic_cast<QZ_VarParam*>(&p);
    if (!param) throw ViewError{std::string(name) + " of the domain is not a parameter with a value"};
    return *param;
}

// An array member, or the array a placeholder stands for.
QZ_BASE_I& Array(QZ_Container& c, const char* name) {
    QZ_Containable& p = Property(c, name);
    QZ_BASE_I* array = nullptr;
    if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(&p))
        array = dynamic_cast<QZ_BASE_I*>(placeholder->VirtualLink());
    else
        array = dynamic_cast<QZ_BASE_I*>(&p);
    if (!array) throw ViewError{std::string(name) + " of the domain is not an array"};
    return *array;
}

QZ_Container& Section(QZ_Container& domain, int s) {
    // Section records live in the SECTION array keyed by section number, and each must be a
    // container.
    QZ_Type* element = Array(domain, "SECTION").Find(s);
    QZ_Container* record = element ? element->AsContainer() : nullptr;
    if (!record) throw ViewError{"the domain holds no record for section " + std::to_string(s)};
    return *record;
}

// Looks up `key` in the array; an absent entry or one that is not a parameter throws with `what`
// and the key.
QZ_VarParam& Element(QZ_BASE_I& array, int key, const char* what) {
    auto* param = dynamic_cast<QZ_VarParam*>(array.Find(key));
    if (!param) throw ViewError{std::string("the domain holds no ") + what + " " + std::to_string(key)};
    return *param;
}

int IntOf(QZ_VarParam& p) { return p.CurrentValue().IntValue(); }
double RealOf(QZ_VarParam& p) { return p.CurrentValue().RealValue(); }
std::string TextOf(QZ_VarParam& p) { return p.CurrentValue().TextValue(); }
// Any value that is not a set reads as an empty node list.
std::vector<int> SetOf(QZ_VarParam& p) {
    const QZ_Value& v = p.CurrentValue();
    if (v.Kind() != QZ_ValueKind::Set) return {};
    const QZ_IntMembers& members = v.SetValue().Ints();
    return std::vector<int>(members.begin(), members.end());
}

void GiveUserValue(QZ_VarParam& p, const QZ_Value& v, const std::string& what) {
    // A negative result from SetUserValue counts as a refusal.
    if (p.SetUserValue(v) < 0) throw ViewError{"the domain refused the " + what};
}

// "BFD1, BFD2, ..." from a parameter's valid list.
std::string ValidNames(const QZ_VarParam& p) {
    std::string out;
    const QZ_SetValue& valid = p.ValidAttribute().SetValue();
    for (int k = 0; k < valid.Size(); ++k) out += (k ? ", " : "") + std::string(valid.String(k));
    return out;
}

// The entry of the parameter's valid list that `text` names, letter case
// aside, as the list writes it; refused, naming the option, when there is none.
std::string CheckAgainstValidList(const QZ_VarParam& p, const std::string& text, const char* what,
                                  const std::string& option) {
    // IsValidText decides validity; when the valid list is a set, the entry matching letter case
    // aside is returned, and otherwise the text is returned as given.
    if (p.IsValidText(text.c_str())) {
        if (p.ValidAttribute().Kind() != QZ_ValueKind::Set) return text;
        const QZ_SetValue& valid = p.ValidAttribute().SetValue();
        for (int k = 0; k < valid.Size(); ++k)
            if (SUValue::CompareCI(valid.String(k), text.c_str()) == 0) return valid.String(k);
        return text;
    }
    throw ViewError{option + ": unknown " + std::string(what) + " \"" + text + "\" (valid: " + ValidNames(p) + ")"};
}

// A rough count of the nodes the settings ask for, as the pass will place
// them once it has settled: each section's length over its spacing, plus the
// largest minimum node count.
double EstimatedNodes(const DomainSettings& s, int sections) {
    // Defaults follow the domain's: length 1, spacing a twelfth-free LENGTH/8/NUMSECTIONS. With no
    // options and one section: spacing 0.125, 1/0.125 = 8, plus 4 gives 12; with two sections each
    // 0.5 long at spacing 0.0625 gives (8+4)*2 = 24.
    const double length = s.length.value_or(1.0);
    const double spacing = s.spacing.value_or(0.125 * length / sections);
    auto located = [&](int i, double first) {
        auto it = s.sectionLocation.find(i);
        // A section not given is placed evenly from the first, as PlaceSections does.
        return it != s.sectionLocation.end() ? it->second : first + (i - 1) * length / sections;
    };
    const double first = located(1, 0.0);
    double total = 0.0;
    for (int i = 1; i <= sections; ++i) {
        // The last section ends at the domain's end, the others where the next begins.
        const double end = i == sections ? first + length : located(i + 1, first);
        auto sp = s.sectionSpacing.find(i);
        // A section's own spacing, when given, replaces the domain's.
        const double n = (end - located(i, first)) / (sp != s.sectionSpacing.end() ? sp->second : spacing);
        // A negative count from misordered locations adds nothing, and each section adds 4.
        total += std::max(n, 0.0) + 4.0;
    }
    return total;
}

// Half the largest double: a domain that reaches past it may hold two nodes
// whose distance overflows. A domain is also at most as long as the
// reciprocal of the smallest normal double, so that a derivative over it of
// a value of size 1 stays a normal number.
constexpr double kFarthestNode = DBL_MAX / 2;

// The options a section's values derive from, the likeliest source first.
enum class SectionSource { Location, Length, Spacing, SectionSpacing };

// Of `sources`, the option of the first that the user gave for section
// `section` (any location counts: a section ends where the next begins),
// else that of the first.
std::string SourceOption(std::initializer_list<SectionSource> sources, const DomainSettings* given, int section) {
    // SectionSpacing breaks out to the final return, so every source has a name.
    auto name = [](SectionSource s) {
        switch (s) {
            case SectionSource::Location: return "section-location";
            case SectionSource::Length: return "length";
            case SectionSource::Spacing: return "spacing";
            case SectionSource::SectionSpacing: break;
        }
        return "section-spacing";
    };
    auto wasGiven = [&](SectionSource s) {
        switch (s) {
            case SectionSource::Location: return !given->sectionLocation.empty();
            case SectionSource::Length: return given->length.has_value();
            case SectionSource::Spacing: return given->spacing.has_value();
            case SectionSource::SectionSpacing: break;
        }
        // Only SectionSpacing is checked for this section alone; the other three count when given
        // at all.
        return given->sectionSpacing.count(section) > 0;
    };
    // With no `given` (LeastNodes passes null), the first source is named.
    if (given)
        for (const SectionSource s : sources)
            if (wasGiven(s)) return name(s);
    return name(*sources.begin());
}

// Why sections placed at these locations, with these lengths, in a domain
// of `length` from the first section's location cannot be laid out, or
// empty: the domain's end past rounding and within reach, its length's
// reciprocal a normal number, each section after the one before it and
// inside the domain, with a positive length, and (with `elements`) an
// element length whose square and its reciprocal are finite. Messages name,
// with `options` in front, the option the fault likely comes from among
// those `given` (SourceOption), or the length when the domain's extent is
// at fault.
std::string PlacementFault(const std::vector<SectionLayout>& sections, double length, bool elements,
                           const std::string& options, const DomainSettings* given) {
    using enum SectionSource;
    // With no sections there is nothing to place.
    if (sections.empty()) return std::string();
    const double start = sections.front().location, end = start + length;
    // Negated so that NaN also fails: at location 1e20 a length of 1 leaves end equal to start.
    if (!(end > start))
        return options + SourceOption({Location, Length}, given, 1) + ": the domain's length " + FormatReal(length) +
               " is lost in rounding at section 1's location " + FormatReal(start) +
               ": give a location nearer 0 or a longer domain";
    // Also negated, so a NaN start or end fails here.
    if (!(std::fabs(start) <= kFarthestNode && std::fabs(end) <= kFarthestNode))
        return options + "length: the domain runs from " + FormatReal(start) + " to " + FormatReal(end) +
               ", past half the largest number (" + FormatReal(kFarthestNode) +
               "), where the distance of two nodes may overflow; give a shorter " + options +
               "length or a first section nearer 0";
    // Fails when the reciprocal of the length drops under DBL_MIN, or is NaN.
    if (!(1.0 / length >= DBL_MIN))
        return options + "length: the domain's length " + FormatReal(length) +
               " is too long: its reciprocal is below the normal numbers (" + FormatReal(DBL_MIN) +
               "), where the derivatives over it lose their precision; give a shorter " + options + "length";
    std::string fault, source;
    // Stops at the first faulty section; each is checked for order, then being inside the domain,
    // then positive length, then element length.
    for (std::size_t k = 0; k < sections.size() && fault.empty(); ++k) {
        const SectionLayout& s = sections[k];
        const std::string name = "section " + std::to_string(s.number);
        if (k > 0 && !(s.location > sections[k - 1].location)) {
            source = SourceOption({Location}, given, s.number);
            fault = name + " starts at " + FormatReal(s.location) + ", not after section " +
                    std::to_string(sections[k - 1].number) + " at " + FormatReal(sections[k - 1].location);
        } else if (!(s.location < end)) {
            source = SourceOption({Location, Length}, given, s.number);
            fault = name + " starts at " + FormatReal(s.location) + ", not inside the domain";
        } else if (!(s.length > 0)) {
            source = SourceOption({Location, Length}, given, s.number);
            fault = name + " has length " + FormatReal(s.length) + "; a section's length must be positive";
        } else if (elements && !(s.elementLength > 0 && std::isfinite(1.0 / (s.elementLength * s.elementLength)))) {
            // The element length follows the section's spacing and length.
            source = SourceOption({SectionSpacing, Spacing, Length, Location}, given, s.number);
            fault = name + " has element length " + FormatReal(s.elementLength) +
                    (s.elementLength > 0
                         // The second-derivative residuals divide by the square.
                         ? ", too short: the reciprocal of its square is not a finite number"
                         : "; an element's length must be positive");
        }
    }
    // With options "--", length 1, two sections and only section 2 given at 1.5, section 2 starts
    // past the domain's end 1, and the message begins "--section-location: section 2 starts at"
    // its location, ", not inside the domain".
    return fault.empty() ? fault
                         : options + source + ": " + fault + " (the domain runs from " + FormatReal(start) + " to " +
                               FormatReal(end) + ")";
}

// Each section's location and length as the assignment pass places them,
// from the settings alone: the first section at its given location or 0, the
// others at theirs or evenly from the first, each as long as the distance to
// the next, the last to the domain's end.
std::vector<SectionLayout> PlaceSections(const DomainSettings& s, int sections) {
    // Four sections over length 1 with nothing given sit at 0, 0.25, 0.5 and 0.75, each 0.25 long;
    // a given location moves only its own section, since the others stay even from the first.
    const double length = s.length.value_or(1.0);
    const auto given = [&](int i) { return s.sectionLocation.find(i); };
    const double first = given(1) != s.sectionLocation.end() ? given(1)->second : 0.0;
    std::vector<SectionLayout> placed(static_cast<std::size_t>(sections));
    for (int i = 1; i <= sections; ++i) {
        SectionLayout& p = placed[static_cast<std::size_t>(i - 1)];
        p.number = i;
        p.location = given(i) != s.sectionLocation.end()
                         ? given(i)->second
                         : i == 1 ? first
                                  : first + ((static_cast<double>(i - 1) * length) / static_cast<double>(sections));
    }
    for (std::size_t k = 0; k < placed.size(); ++k)
        placed[k].length = (k + 1 < placed.size() ? placed[k + 1].location : first + length) - placed[k].location;
    return placed;
}

// The locations the user gives must increase with the section number.
void CheckGivenLocations(const std::map<int, double>& location, const std::string& options) {
    // The map iterates in section order, so only given locations are compared, each with the given
    // one before it.
    const std::pair<const int, double>* before = nullptr;
    for (const auto& given : location) {
        if (before && !(given.second > before->second))
            throw ViewError{options + "section-location: section " + std::to_string(given.first) + " starts at " + FormatReal(given.second) +
                            ", not after section " + std::to_string(before->first) + " at " +
                            FormatReal(before->second) + ": sections go in increasing order"};
        before = &given;
    }
}

// Returns the nodes the settings ask for (EstimatedNodes). Messages name
// the options as the command line writes them: `options` and the option's
// name ("--" + "method", "--y-" + "method").
double Apply(QZ_Container& domain, const DomainSettings& s, const std::string& options) {
    // Each parameter is looked up first, so a domain lacking any of them fails before anything is
    // checked or given.
    QZ_VarParam& method = Param(domain, "DISCRETIZATIONMETHOD");
    QZ_VarParam& boundary = Param(domain, "ELEMENTBOUNDARYCONDITION");
    QZ_VarParam& numSections = Param(domain, "NUMSECTIONS");
    QZ_VarParam& highestOrder = Param(domain, "HIGHESTORDERDERIVATIVE");
    QZ_VarParam& length = Param(domain, "LENGTH");
    QZ_VarParam& spacing = Param(domain, "SPACINGPREFERENCE");

    // Every check comes before the first value is given.
    const std::optional<std::string> methodName =
        s.method ? CheckAgainstValidList(method, *s.method, "discretization method", options + "method")
                 : std::optional<std::string>();
    const std::optional<std::string> boundaryName =
        s.boundary ? CheckAgainstValidList(boundary, *s.boundary, "element boundary condition", options + "boundary")
                   : std::optional<std::string>();
    if (s.sections) {
        const QZ_Value& lower = numSections.LowerAttribute();
        // The lower bound is applied only when the domain declares it as an integer.
        if (lower.Kind() == QZ_ValueKind::Integer && *s.sections < lower.IntValue())
            throw ViewError{options + "sections: the number of sections must be at least " + std::to_string(lower.IntValue()) + ", got " +
                            std::to_string(*s.sections)};
        if (*s.sections > kMaxSections)
            throw ViewError{options + "sections: the number of sections must be at most " + std::to_string(kMaxSections) + ", got " +
                            std::to_string(*s.sections)};
    }
    // Without --sections, the domain's current NUMSECTIONS bounds the per-section options and the
    // layout.
    const int sections = s.sections.value_or(IntOf(numSections));
    if (sections < 1 || sections > kMaxSections)
        throw ViewError{options + "sections: the domain's number of sections (" + std::to_string(sections) +
                        ") cannot be laid out"};
    // Section numbers in --section-location and --section-spacing must lie in 1..sections.
    for (const auto* perSection : {&s.sectionLocation, &s.sectionSpacing})
        for (const auto& [number, value] : *perSection)
            if (number < 1 || number > sections)
                throw ViewError{options + (perSection == &s.sectionLocation ? "section-location" : "section-spacing") +
                                ": section " + std::to_string(number) + " is out of range: the domain has " +
                                std::to_string(sections) + (sections == 1 ? " section" : " sections")};
    CheckGivenLocations(s.sectionLocation, options);
    // Sections outside the domain are refused before their layout, which
    // could take as long as the distance to them. A location that is not a
    // number is left to the layout, which names it.
    const std::vector<SectionLayout> placed = PlaceSections(s, sections);
    if (std::none_of(placed.begin(), placed.end(), [](const SectionLayout& p) { return std::isnan(p.location); })) {
        const std::string misplaced = PlacementFault(placed, s.length.value_or(1.0), false, options, &s);
        if (!misplaced.empty()) throw ViewError{misplaced};
    }
    // A NaN estimate passes this comparison and is returned as 0.
    const double nodes = EstimatedNodes(s, sections);
    if (nodes > static_cast<double>(kMaxNodes))
        throw ViewError{options + "spacing: the settings ask for more than " + std::to_string(kMaxNodes) +
                        " nodes; give a larger " + options + "spacing or a shorter " + options + "length"};

    // The values are given in this order; a refusal midway throws, and the values already given
    // stay given.
    if (methodName) GiveUserValue(method, QZ_Value(methodName->c_str(), 0u), "discretization method");
    if (boundaryName) GiveUserValue(boundary, QZ_Value(boundaryName->c_str(), 0u), "element boundary condition");
    if (s.sections) GiveUserValue(numSections, QZ_Value(*s.sections, 0u), "number of sections");
    if (s.highestOrder) GiveUserValue(highestOrder, QZ_Value(*s.highestOrder, 0u), "highest derivative order");
    if (s.length) GiveUserValue(length, QZ_Value(*s.length, 0u), "length");
    if (s.spacing) GiveUserValue(spacing, QZ_Value(*s.spacing, 0u), "spacing");
    // NUMSECTIONS is written before these, and Section throws when the domain holds no record for
    // a number at this point.
    for (const auto& [number, value] : s.sectionLocation)
        GiveUserValue(Param(Section(domain, number), "LOCATION"), QZ_Value(value, 0u),
                      "location of section " + std::to_string(number));
    for (const auto& [number, value] : s.sectionSpacing)
        GiveUserValue(Param(Section(domain, number), "SPACINGPREFERENCE"), QZ_Value(value, 0u),
                      "spacing of section " + std::to_string(number));
    return std::isnan(nodes) ? 0.0 : nodes;  // NaN: the settings overflow; the layout is checked as it settles
}

// Fills a local layout and assigns `out` only at the end, so a throw leaves `out` unchanged; runs
// come from `out`, since the pass sets them and the domain does not hold them.
void Read(QZ_Container& domain, DomainLayout& out) {
    DomainLayout l;
    l.typeId = domain.QZ_DefaultDESCRIPTION() ? domain.QZ_DefaultDESCRIPTION() : "";
    l.method = TextOf(Param(domain, "DISCRETIZATIONMETHOD"));
    l.boundary = TextOf(Param(domain, "ELEMENTBOUNDARYCONDITION"));
    l.sections = IntOf(Param(domain, "NUMSECTIONS"));
    l.highestOrder = IntOf(Param(domain, "HIGHESTORDERDERIVATIVE"));
    l.minNodeCount = IntOf(Param(domain, "MINNODECOUNT"));
    l.polyPoints = IntOf(Param(domain, "NUMPOLYPOINTS"));
    l.endNode = IntOf(Param(domain, "ENDNODE"));
    l.length = RealOf(Param(domain, "LENGTH"));
    l.spacing = RealOf(Param(domain, "SPACINGPREFERENCE"));
    l.interior = SetOf(Param(domain, "INTERIOR"));
    // Counts are bounded before the loops below use them.
    if (l.sections > kMaxSections || l.endNode > kMaxNodes || l.polyPoints > kMaxNodes)
        throw ViewError{"the domain's layout is larger than the view shows"};

    QZ_BASE_I& polyPoint = Array(domain, "POLYPOINT");
    // POLYPOINT is keyed from 1; VALUE below is keyed from 0 through ENDNODE inclusive.
    for (int k = 1; k <= l.polyPoints; ++k) l.polyPoint.push_back(RealOf(Element(polyPoint, k, "element point")));
    for (int i = 1; i <= l.sections; ++i) {
        QZ_Container& record = Section(domain, i);
        SectionLayout s;
        s.number = i;
        s.location = RealOf(Param(record, "LOCATION"));
        s.length = RealOf(Param(record, "LENGTH"));
        s.spacingPreference = RealOf(Param(record, "SPACINGPREFERENCE"));
        s.spacingUsed = RealOf(Param(record, "SPACINGUSED"));
        s.elementLength = RealOf(Param(record, "ELEMENTLENGTH"));
        s.nodeCount = IntOf(Param(record, "NODECOUNT"));
        s.base = IntOf(Param(record, "BASE"));
        s.elements = IntOf(Param(record, "NUMELEMENTS"));
        s.interior = SetOf(Param(record, "INTERIOR"));
        l.section.push_back(std::move(s));
    }
    QZ_BASE_I& nodes = Array(domain, "VALUE");
    // A negative ENDNODE reserves nothing and reads no nodes.
    l.nodes.reserve(static_cast<std::size_t>(std::max(l.endNode, -1)) + 1);
    for (int m = 0; m <= l.endNode; ++m) l.nodes.push_back(RealOf(Element(nodes, m, "node")));
    l.runs = out.runs;
    out = std::move(l);
}

// ---- printing ------------------------------------------------------------------

template <class T, class F>
std::string JsonArray(const std::vector<T>& items, F format) {
    // Each item is formatted by `format` and separated by ", ".
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k) out += (k ? ", " : "") + format(items[k]);
    return out + "]";
}

std::string JsonInts(const std::vector<int>& v) {
    return JsonArray(v, [](int x) { return std::to_string(x); });
}

// Columns padded to their widest cell; the first column left-aligned, the
// others right-aligned, the last one left as it is.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
    // Rows may differ in length; each column's width is the widest cell any row has there.
    std::vector<std::size_t> width;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (width.size() <= c) width.push_back(0);
            width[c] = std::max(width[c], row[c].size());
        }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Widths come from all rows, so the padding is never negative.
            const std::string pad(width[c] - row[c].size(), ' ');
            if (c > 0) line += "  ";
            if (c == 0) line += row[c] + pad;
            else if (c + 1 == row.size()) line += row[c];
            else line += pad + row[c];
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace

// Plain, and any other value, gives the plain domain's factory.
const char* DomainFactoryName(DomainKind kind) {
    switch (kind) {
        case DomainKind::Length: return "LENGTHDOMAINFactory";
        case DomainKind::Angle: return "ANGLEDOMAINFactory";
        case DomainKind::Plain: break;
    }
    return "DOMAINFactory";
}

const char* DomainOptionsHelp() {
    return "  --kind plain|length|angle    the domain type (default plain)\n"
           "  --method NAME                DISCRETIZATIONMETHOD, one of the valid names (default BFD1)\n"
           "  --sections N                 NUMSECTIONS, 1..10000 (default 1)\n"
           "  --length X                   LENGTH, a positive number (default 1)\n"
           "  --spacing X                  SPACINGPREFERENCE, a positive number (default LENGTH/8/NUMSECTIONS)\n"
           "  --boundary NAME              ELEMENTBOUNDARYCONDITION, Backward or Forward\n"
           "  --hod N                      HIGHESTORDERDERIVATIVE, 0..100 (default 1)\n"
           "  --section-location S=X       LOCATION of section S, finite; sections start in increasing\n"
           "                               order inside the domain (repeatable)\n"
           "  --section-spacing S=X        SPACINGPREFERENCE of section S, positive (repeatable)\n";
}

OptionResult ParseDomainOption(const std::vector<std::string>& args, std::size_t& i, DomainSettings& s,
                               std::string& error) {
    // Options outside this list return NotMine, so the caller can offer them to other parsers.
    static const char* const kOptions[] = {"--kind", "--method", "--sections", "--length", "--spacing",
                                           "--boundary", "--hod", "--highest-order", "--section-location",
                                           "--section-spacing"};
    const OptionArg given = SplitOption(args[i]);
    const std::string& option = given.name;
    if (std::find(std::begin(kOptions), std::end(kOptions), option) == std::end(kOptions)) return OptionResult::NotMine;
    std::string value;
    if (!TakeValue(args, i, given, value, error)) return OptionResult::Bad;

    auto bad = [&](const std::string& what) {
        // The error echoes the value, as in "--sections: the number of sections is a whole number,
        // got 'x'".
        error = option + ": " + what + ", got '" + value + "'";
        return OptionResult::Bad;
    };
    int n = 0;
    double x = 0.0;
    if (option == "--kind") {
        // "domain" is accepted for plain; all kinds ignore letter case.
        if (strcasecmp(value.c_str(), "plain") == 0 || strcasecmp(value.c_str(), "domain") == 0) s.kind = DomainKind::Plain;
        else if (strcasecmp(value.c_str(), "length") == 0) s.kind = DomainKind::Length;
        else if (strcasecmp(value.c_str(), "angle") == 0) s.kind = DomainKind::Angle;
        else return bad("the kind is plain, length or angle");
    } else if (option == "--method") {
        s.method = value;  // checked against the domain's valid list later
    } else if (option == "--boundary") {
        s.boundary = value;
    } else if (option == "--sections") {
        if (!ReadInt(value, n)) return bad("the number of sections is a whole number");
        // Only the form is checked here; Apply checks the range against the domain's lower bound
        // and kMaxSections.
        s.sections = n;
    } else if (option == "--hod" || option == "--highest-order") {
        if (!ReadInt(value, n) || n < 0 || n > kMaxOrder)
            return bad("the highest derivative order is a whole number from 0 to " + std::to_string(kMaxOrder));
        s.highestOrder = n;
    } else if (option == "--length" || option == "--spacing") {
        if (!ReadReal(value, x) || !PositiveFinite(x))
            return bad(std::string(option == "--length" ? "the length" : "the spacing") +
                       " must be a positive finite number");
        (option == "--length" ? s.length : s.spacing) = x;
    } else {
        const bool location = option == "--section-location";
        if (!ReadSectionValue(value, n, x)) return bad("expected SECTION=NUMBER, as in 2=0.5");
        if (location && !std::isfinite(x)) return bad("a section location must be a finite number");
        if (!location && !PositiveFinite(x)) return bad("a section spacing must be a positive finite number");
        (location ? s.sectionLocation : s.sectionSpacing)[n] = x;
    }
    return OptionResult::Taken;
}

// Applies settings without making defaults or setting dims, and discards the node estimate.
bool ApplyDomainSettings(QZ_Container& domain, const DomainSettings& settings, std::string& error,
                         const std::string& options) {
    try {
        Apply(domain, settings, options);
        return true;
    } catch (const ViewError& e) {
        error = e.message;
        return false;
    }
}

// Returns 1 plus the whole spacings in each section, or 0 when the count cannot be given: a
// section count out of range, a faulty placement or a count past kMaxNodes. Default settings: 1 +
// floor(1/0.125) = 9.
long long LeastNodes(const DomainSettings& s) {
    const int sections = s.sections.value_or(1);
    if (sections < 1 || sections > kMaxSections) return 0;
    // A section's node count is its length over its spacing rounded to the
    // nearest whole number, or more (the method's multiple or minimum).
    const double spacing = s.spacing.value_or(0.125 * s.length.value_or(1.0) / sections);
    const std::vector<SectionLayout> placed = PlaceSections(s, sections);
    // Options are not named and the message is discarded; only whether there is a fault matters.
    if (!PlacementFault(placed, s.length.value_or(1.0), false, "", nullptr).empty()) return 0;
    double nodes = 1.0;
    for (const SectionLayout& p : placed) {
        const auto given = s.sectionSpacing.find(p.number);
        const double ratio = p.length / (given != s.sectionSpacing.end() ? given->second : spacing);
        // A section whose ratio is NaN, infinite or not positive adds nothing.
        if (std::isfinite(ratio) && ratio > 0) nodes += std::floor(ratio);
    }
    return nodes > static_cast<double>(kMaxNodes) ? 0 : static_cast<long long>(nodes);  // past it: refused as such
}

// Empty when the domain has no usable DISCRETIZATIONMETHOD.
std::string DomainMethod(QZ_Container& domain) {
    try {
        return TextOf(Param(domain, "DISCRETIZATIONMETHOD"));
    } catch (const ViewError&) {
        return std::string();
    }
}

bool ReadDomainLayout(QZ_Container& domain, DomainLayout& layout, std::string& error) {
    try {
        Read(domain, layout);
        return true;
    } catch (const ViewError& e) {
        error = e.message;
        return false;
    }
}

bool PrepareDomain(QZ_Container& domain, const DomainSettings& settings, double& nodes, std::string& error,
                   const std::string& options) {
    // If MakeDefaults failed because memory was refused, ThrowIfAny is given the chance to report
    // that before the generic message.
    const MemoryRefusals refusals;
    if (!qzhost::MakeDefaults(domain)) {
        refusals.ThrowIfAny();
        error = "the domain made no default object for one of its placeholders";
        return false;
    }
    domain.SetDims();
    try {
        nodes = Apply(domain, settings, options);
    } catch (const ViewError& e) {
        error = e.message;
        return false;
    }
    return true;
}

bool SettleDomain(QZ_Container& domain, const DomainSettings& settings, double nodes, DomainLayout& layout,
                  std::string& error, const std::string& options) {
    bool settled = false;
    long status = 0;
    {
        // The memory limit is sized from the node estimate and holds only for the pass; the stage
        // ends before the status is examined.
        MemoryLimitStage stage(LayoutMemory(static_cast<std::uint64_t>(nodes)), "laying out the domain");
        status = qzhost::RunAssignmentsToRest(domain, 0, 0, kMaxRuns, &layout.runs, &settled);
    }
    // A negative status is a failure, which PassFailure describes.
    if (status < 0) {
        error = PassFailure("the domain's assignment pass", status);
        return false;
    }
    if (!settled) {
        // A NaN never equals itself, so a pass that made one never settles.
        std::string ignored;
        // The layout is read only to name the first NaN; a failure to read is ignored and leaves
        // the message without that clause.
        const std::string nan = ReadDomainLayout(domain, layout, ignored) ? FirstNotANumber(layout) : "";
        error = "the domain's assignments did not settle within " + std::to_string(kMaxRuns) + " runs" +
                (nan.empty() ? std::string() : ": " + nan + " is not a number");
        return false;
    }
    // A settled pass still has its layout read back and checked for non-finite numbers and
    // placement.
    return ReadDomainLayout(domain, layout, error) && CheckDomainLayout(layout, error, options, &settings);
}

bool LayOutDomain(QZ_Container& domain, const DomainSettings& settings, DomainLayout& layout, std::string& error,
                  const std::string& options) {
    double nodes = 0;
    // The node estimate from PrepareDomain sizes the memory limit in SettleDomain.
    return PrepareDomain(domain, settings, nodes, error, options) &&
           SettleDomain(domain, settings, nodes, layout, error, options);
}

namespace {

// Calls `visit` with the name and value of each number of the layout until it
// returns false: what the user can give first (so that the first NaN found is
// the likeliest source of the others), then what the pass makes of it.
void ForEachNumber(const DomainLayout& l, const std::function<bool(const std::string&, double)>& visit) {
    // Stops as soon as `visit` returns false.
    if (!visit("LENGTH", l.length) || !visit("SPACINGPREFERENCE", l.spacing)) return;
    auto of = [](const SectionLayout& s) { return " of section " + std::to_string(s.number); };
    for (const SectionLayout& s : l.section)
        if (!visit("LOCATION" + of(s), s.location) || !visit("SPACINGPREFERENCE" + of(s), s.spacingPreference)) return;
    for (const SectionLayout& s : l.section)
        if (!visit("LENGTH" + of(s), s.length) || !visit("SPACINGUSED" + of(s), s.spacingUsed) ||
            !visit("ELEMENTLENGTH" + of(s), s.elementLength))
            return;
    for (std::size_t k = 0; k < l.polyPoint.size(); ++k)
        if (!visit("POLYPOINT(" + std::to_string(k + 1) + ")", l.polyPoint[k])) return;
    for (std::size_t m = 0; m < l.nodes.size(); ++m)
        if (!visit("the location of node " + std::to_string(m), l.nodes[m])) return;
}

}  // namespace

std::string FirstNotANumber(const DomainLayout& layout) {
    std::string found;
    // Stops at the first NaN; infinities do not count here.
    ForEachNumber(layout, [&](const std::string& name, double x) {
        if (std::isnan(x)) found = name;
        return found.empty();
    });
    return found;
}

bool CheckDomainLayout(const DomainLayout& l, std::string& error, const std::string& options,
                       const DomainSettings* given) {
    // `error` must be empty on entry: a non-empty one stops the walk at the first number and
    // returns false.
    ForEachNumber(l, [&](const std::string& name, double x) {
        if (!std::isfinite(x)) error = name + " is " + FormatReal(x) + ", not a finite number";
        return error.empty();
    });
    if (!error.empty()) return false;
    // Runs only when every number is finite, now with element lengths checked.
    error = PlacementFault(l.section, l.length, true, options, given);
    return error.empty();
}

std::string FormatReal(double x) {
    std::string out;
    AppendReal(out, x);
    return out;
}

std::string FormatNodeSet(const std::vector<int>& nodes) {
    std::string out = "{";
    // Runs of three or more consecutive nodes collapse: {1, 2, 3, 5, 6} gives "{1..3, 5, 6}",
    // since 5..6 is only two.
    for (std::size_t k = 0; k < nodes.size();) {
        std::size_t run = k;
        while (run + 1 < nodes.size() && static_cast<long long>(nodes[run + 1]) == nodes[run] + 1LL) ++run;
        if (k) out += ", ";
        if (run - k >= 2) {
            out += std::to_string(nodes[k]) + ".." + std::to_string(nodes[run]);
            k = run + 1;
        } else {
            out += std::to_string(nodes[k]);
            ++k;
        }
    }
    return out + "}";
}

std::string FormatDomainText(const DomainLayout& l, bool withNodes) {
    std::string typeId = l.typeId;
    // Tabs in the type id become spaces so they do not break the line.
    std::replace(typeId.begin(), typeId.end(), '\t', ' ');
    std::string out = typeId + ": method " + l.method + ", " + std::to_string(l.sections) +
                      (l.sections == 1 ? " section" : " sections") + ", length " + FormatReal(l.length) +
                      ", spacing " + FormatReal(l.spacing) + ", highest derivative order " +
                      std::to_string(l.highestOrder) + ", boundary " + l.boundary + "\n";
    out += "minimum node count " + std::to_string(l.minNodeCount) + ", points per element " +
           std::to_string(l.polyPoints);
    if (!l.polyPoint.empty()) {
        out += " at";
        for (double p : l.polyPoint) out += " " + FormatReal(p);
    }
    out += "; assignment pass run " + std::to_string(l.runs) + " times, the last changing nothing\n\n";

    // The header row names the nine columns filled below.
    std::vector<std::vector<std::string>> rows = {{"section", "location", "length", "intervals", "first node", "spacing",
                                                   "elements", "element length", "interior nodes"}};
    for (const SectionLayout& s : l.section)
        rows.push_back({std::to_string(s.number), FormatReal(s.location), FormatReal(s.length),
                        std::to_string(s.nodeCount), std::to_string(s.base), FormatReal(s.spacingUsed),
                        std::to_string(s.elements), FormatReal(s.elementLength), FormatNodeSet(s.interior)});
    out += Table(rows);
    out += "\nENDNODE " + std::to_string(l.endNode) + "\nINTERIOR " + FormatNodeSet(l.interior) + "\n";
    // Without nodes, the text ends after ENDNODE and INTERIOR.
    if (!withNodes) return out;

    out += "\n";
    std::vector<std::vector<std::string>> nodes = {{"node", "location"}};
    for (std::size_t m = 0; m < l.nodes.size(); ++m) nodes.push_back({std::to_string(m), FormatReal(l.nodes[m])});
    out += Table(nodes);
    return out;
}

std::string FormatDomainJson(const DomainLayout& l, bool withNodes) {
    std::string out = "{\n";
    out += "  \"typeId\": " + JsonString(l.typeId) + ",\n";
    out += "  \"DISCRETIZATIONMETHOD\": " + JsonString(l.method) + ",\n";
    out += "  \"NUMSECTIONS\": " + std::to_string(l.sections) + ",\n";
    out += "  \"LENGTH\": " + JsonNumber(l.length) + ",\n";
    out += "  \"SPACINGPREFERENCE\": " + JsonNumber(l.spacing) + ",\n";
    out += "  \"HIGHESTORDERDERIVATIVE\": " + std::to_string(l.highestOrder) + ",\n";
    out += "  \"ELEMENTBOUNDARYCONDITION\": " + JsonString(l.boundary) + ",\n";
    out += "  \"MINNODECOUNT\": " + std::to_string(l.minNodeCount) + ",\n";
    out += "  \"NUMPOLYPOINTS\": " + std::to_string(l.polyPoints) + ",\n";
    out += "  \"POLYPOINT\": " + JsonArray(l.polyPoint, JsonNumber) + ",\n";
    out += "  \"runs\": " + std::to_string(l.runs) + ",\n";
    out += "  \"SECTION\": [";
    for (std::size_t k = 0; k < l.section.size(); ++k) {
        const SectionLayout& s = l.section[k];
        out += std::string(k ? "," : "") + "\n    {\"section\": " + std::to_string(s.number) +
               ", \"LOCATION\": " + JsonNumber(s.location) + ", \"LENGTH\": " + JsonNumber(s.length) +
               ", \"NODECOUNT\": " + std::to_string(s.nodeCount) + ", \"BASE\": " + std::to_string(s.base) +
               ", \"SPACINGPREFERENCE\": " + JsonNumber(s.spacingPreference) +
               ", \"SPACINGUSED\": " + JsonNumber(s.spacingUsed) + ", \"NUMELEMENTS\": " + std::to_string(s.elements) +
               ", \"ELEMENTLENGTH\": " + JsonNumber(s.elementLength) + ", \"INTERIOR\": " + JsonInts(s.interior) + "}";
    }
    // No sections print "[]"; otherwise the closing bracket goes on its own line.
    out += l.section.empty() ? "],\n" : "\n  ],\n";
    out += "  \"ENDNODE\": " + std::to_string(l.endNode) + ",\n";
    // The comma follows INTERIOR only when VALUE comes after it.
    out += "  \"INTERIOR\": " + JsonInts(l.interior) + (withNodes ? ",\n" : "\n");
    if (withNodes) out += "  \"VALUE\": " + JsonArray(l.nodes, JsonNumber) + "\n";
    out += "}\n";
    return out;
}

}  // namespace qztool
