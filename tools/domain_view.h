// The host program's view of a domain: settings taken from the command line,
// checked and given to a domain as user values, the domain laid out the way
// the simulator lays it out (default objects, SetDims, the assignment pass
// until it settles), and the layout read back and printed as text or JSON.
//
// Everything goes through the host runtime: the domain is reached only as a
// container whose properties are found by name, so the program needs nothing
// of the model library but its factories.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

class QZ_Container;

namespace qztool {

enum class DomainKind { Plain, Length, Angle };

// The exported factory of each kind: "DOMAINFactory", "LENGTHDOMAINFactory",
// "ANGLEDOMAINFactory".
const char* DomainFactoryName(DomainKind kind);

// What the user asked for; what is not given keeps the domain's default.
struct DomainSettings {
    DomainKind kind = DomainKind::Plain;
    std::optional<std::string> method;    // DISCRETIZATIONMETHOD
    std::optional<std::string> boundary;  // ELEMENTBOUNDARYCONDITION
    std::optional<int> sections;          // NUMSECTIONS
    std::optional<int> highestOrder;      // HIGHESTORDERDERIVATIVE
    std::optional<double> length;         // LENGTH
    std::optional<double> spacing;        // SPACINGPREFERENCE
    std::map<int, double> sectionLocation;  // section -> its LOCATION
    std::map<int, double> sectionSpacing;   // section -> its SPACINGPREFERENCE
};

// Limits of the view, so that a mistyped setting is refused at once. The
// memory limit is what bounds a layout and its equations; the node bound
// keeps every count of the host and the library far inside 32 bits: a 1D
// distribution makes at most 3 equations, 4 terms and 21 non-zeros per node
// (UBFD4 with both derivative orders and its integral), so 5e7 nodes stay
// below 1.1e9 non-zeros.
inline constexpr int kMaxSections = 10000;
inline constexpr long long kMaxNodes = 50000000;
// Derivative orders beyond the second make no more equations; the bound only
// keeps a mistyped number out.
inline constexpr int kMaxOrder = 100;
inline constexpr int kHighestOrderWithEquations = 2;
// A domain's HIGHESTORDERDERIVATIVE unless it is given.
inline constexpr int kDefaultDomainOrder = 1;

enum class OptionResult { NotMine, Taken, Bad };

// Reads the domain option at args[i] (and its value, advancing i past it).
// The form "--option=value" is read as well as "--option value".
OptionResult ParseDomainOption(const std::vector<std::string>& args, std::size_t& i, DomainSettings& settings,
                               std::string& error);
// Usage lines of the domain options, for a command's help.
const char* DomainOptionsHelp();

struct SectionLayout {
    int number = 0;
    double location = 0, length = 0, spacingPreference = 0, spacingUsed = 0, elementLength = 0;
    int nodeCount = 0, base = 0, elements = 0;
    std::vector<int> interior;
};

struct DomainLayout {
    std::string typeId, method, boundary;
    int sections = 0, highestOrder = 0, minNodeCount = 0, polyPoints = 0, endNode = 0;
    double length = 0, spacing = 0;
    std::vector<double> polyPoint;  // fractions 1 .. polyPoints
    std::vector<SectionLayout> section;
    std::vector<int> interior;
    std::vector<double> nodes;  // locations of nodes 0 .. endNode
    int runs = 0;               // assignment runs until nothing changed
};

// Checks the settings against the domain's own parameters (valid lists and
// lower bounds) and the view's limits, then gives them to the domain as user
// values; a name of a valid list is given as the list writes it. The domain
// must have its default objects. False, with a message, on the first setting
// refused; nothing is given then. Messages name the options with `options`
// in front: "--" for the domain options as they are, "--y-" for an axis.
bool ApplyDomainSettings(QZ_Container& domain, const DomainSettings& settings, std::string& error,
                         const std::string& options = "--");

// The whole road on a new domain: default objects, SetDims, the settings,
// the assignment pass run until no value changes, then the layout read back
// and checked (CheckDomainLayout).
bool LayOutDomain(QZ_Container& domain, const DomainSettings& settings, DomainLayout& layout, std::string& error,
                  const std::string& options = "--");
// The same road in two steps, so that a command checks every setting it
// has before anything is laid out: first the default objects, SetDims and
// the settings (`nodes`: what they ask for), then the rest. Default objects
// not made because memory was refused end the run as that refusal
// (std::bad_alloc).
bool PrepareDomain(QZ_Container& domain, const DomainSettings& settings, double& nodes, std::string& error,
                   const std::string& options = "--");
bool SettleDomain(QZ_Container& domain, const DomainSettings& settings, double nodes, DomainLayout& layout,
                  std::string& error, const std::string& options = "--");

// Checks a layout that the pass settled on: every number finite, sections in
// increasing order inside the domain, each with a positive length and an
// element length whose square has a finite reciprocal. False, with a message
// naming the section or value, after the option it comes from, with
// `options` in front: of the options whose values the refused one derives
// from, the first that `given` holds ("--length: section 1 has element
// length ..."), else the first of them.
bool CheckDomainLayout(const DomainLayout& layout, std::string& error, const std::string& options = "--",
                       const DomainSettings* given = nullptr);
// The name of the first value of the layout that is NaN ("LENGTH of section
// 2"), or empty.
std::string FirstNotANumber(const DomainLayout& layout);

// The fewest nodes a layout of these settings can settle on, from the
// settings alone (no domain is made): each section holds at least its length
// over its spacing rounded down, and the domain one node more than its
// sections. 0 when the settings cannot be laid out (sections misplaced,
// more than kMaxNodes).
long long LeastNodes(const DomainSettings& settings);

// The discretization method the domain holds: the one given it, or its
// default; empty where it holds none.
std::string DomainMethod(QZ_Container& domain);

// Reads the layout of a domain whose assignment pass has run.
bool ReadDomainLayout(QZ_Container& domain, DomainLayout& layout, std::string& error);

// The layout as text or JSON; without the location of every node (the
// text's node table, the JSON's VALUE) unless `withNodes`.
std::string FormatDomainText(const DomainLayout& layout, bool withNodes = true);
std::string FormatDomainJson(const DomainLayout& layout, bool withNodes = true);

// Shortest text that reads back as the same double ("0.125", "1e-05").
std::string FormatReal(double x);
// An integer set as "{1..7, 9, 11..15}": runs of three or more shortened.
std::string FormatNodeSet(const std::vector<int>& nodes);

}  // namespace qztool
