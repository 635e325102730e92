// `types`: the creatable types that the model library exports. Each one is
// created through its factory, shown with its type id, compatibility record
// and registered properties, and released again.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/qz_container.h"
#include "tools/command.h"
#include "tools/factory_call.h"
#include "tools/model_library.h"
#include "tools/printable_text.h"
#include "tools/standard_streams.h"

namespace {

// Control characters made visible: the tab of a type id shows as \t.
std::string Visible(const char* text) { return text ? qztool::Printable(text, true) : std::string(); }

// Any direction code other than the three known ones gives nullptr, so Describe shows it as "code
// N" rather than dropping it.
const char* DirectionName(int direction) {
    switch (direction) {
        case QZ_DIR_NONE: return "none";
        case QZ_DIR_INPUT: return "input";
        case QZ_DIR_OUTPUT: return "output";
        default: return nullptr;
    }
}

// One property's printed cells, kept as strings so PrintProperties can measure every column before
// padding; nested points at the property's own container when it is one, and is not owned by the
// row.
struct Row {
    std::string name, kind, direction, description, flags;
    QZ_Container* nested = nullptr;
};

// Builds a row from what the property reports; flags are joined with ", " and become "-" when none
// apply, so a final property with host port type 3 shows "host port type 3, final".
Row Describe(QZ_Containable& p) {
    Row r;
    r.name = Visible(p.Name());
    r.kind = Visible(p.KindName());
    const char* direction = DirectionName(p.Direction());
    r.direction = direction ? direction : "code " + std::to_string(p.Direction());
    // Appended rather than concatenated: GCC 12 sees a false overlap in
    // `"\"" + text + "\""` at -O3 (-Wrestrict).
    r.description = p.HasDescription() ? std::string(1, '"').append(Visible(p.Description())).append(1, '"') : "-";
    // The flags keep this order: export, host port type, final, unit.
    std::vector<std::string> flags;
    if (!p.IsToBeExported()) flags.push_back("not exported");
    if (p.HostPortType() != 0) flags.push_back("host port type " + std::to_string(p.HostPortType()));
    if (p.IsFinal()) flags.push_back("final");
    // A unit appears only when the expression is present and not empty.
    if (p.UnitExpression() && *p.UnitExpression()) flags.push_back("unit " + Visible(p.UnitExpression()));
    for (std::size_t i = 0; i < flags.size(); ++i) r.flags += (i ? ", " : "") + flags[i];
    if (r.flags.empty()) r.flags = "-";
    // Non-null only for a property that is itself a container (a port); PrintProperties then lists
    // its properties below it.
    r.nested = p.AsContainer();
    return r;
}

// Only widens; a string already at or past `width` is left as it is.
void Pad(std::string& s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
}

// The registered properties of a container, in order; a nested container
// (a port) follows its own line with its type id and properties, indented.
void PrintProperties(QZ_Container& container, int indent, int depth) {
    // Null entries are skipped, so fewer rows than PropertyCount may be printed.
    std::vector<Row> rows;
    for (int i = 0; i < container.PropertyCount(); ++i) {
        QZ_Containable* p = container.Property(i);
        if (p) rows.push_back(Describe(*p));
    }
    // Widths come from this container's rows alone, so each nesting level aligns its own columns.
    std::size_t wName = 0, wKind = 0, wDir = 0, wDesc = 0;
    for (const Row& r : rows) {
        wName = std::max(wName, r.name.size());
        wKind = std::max(wKind, r.kind.size());
        wDir = std::max(wDir, r.direction.size());
        wDesc = std::max(wDesc, r.description.size());
    }
    const std::string margin(static_cast<std::size_t>(indent), ' ');
    for (Row& r : rows) {
        Pad(r.name, wName);
        Pad(r.kind, wKind);
        Pad(r.direction, wDir);
        Pad(r.description, wDesc);
        // Flags come last and are not padded, so lines carry no trailing spaces.
        std::printf("%s%s  %s  %s  %s  %s\n", margin.c_str(), r.name.c_str(), r.kind.c_str(), r.direction.c_str(),
                    r.description.c_str(), r.flags.c_str());
        // A property that is the container itself would recurse without end, so it gets its line
        // but no nested block.
        if (!r.nested || r.nested == &container) continue;
        const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
        std::printf("%stype id        %s\n", inner.c_str(), Visible(r.nested->QZ_DefaultDESCRIPTION()).c_str());
        std::printf("%sproperties     %d\n", inner.c_str(), r.nested->PropertyCount());
        // ShowType starts at depth 1 with indent 4, and each level adds 4, so properties are
        // listed down to depth 8; containers at that depth show their type id and count only.
        if (depth >= 8) {
            std::printf("%s(nested too deep; not shown)\n", inner.c_str());
            continue;
        }
        PrintProperties(*r.nested, indent + 4, depth + 1);
    }
}

// An empty list gives an empty string.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
    return out;
}

// Prints the first four entries of the record as ints; nothing at all when the type exports no
// record.
void PrintCompatibility(const qztool::ExportedType& t) {
    if (t.compatibility) {
        std::printf("  compatibility  %d %d %d %d\n", static_cast<int>(t.compatibility[0]),
                    static_cast<int>(t.compatibility[1]), static_cast<int>(t.compatibility[2]),
                    static_cast<int>(t.compatibility[3]));
    }
}

// Creates one instance, prints it and releases it. False when the type is
// incomplete or its factory gives no usable instance.
bool ShowType(const qztool::ExportedType& t) {
    // An incomplete type is still created and shown when it has a factory; `ok` only carries the
    // failure to the result.
    bool ok = true;
    std::printf("\n%s\n", t.name.c_str());
    if (!t.Complete()) {
        qztool::Fail(nullptr, "type " + t.name + " lacks the entry points: " + Join(t.missing), 1);
        std::printf("  missing        %s\n", Join(t.missing).c_str());
        ok = false;
    }
    // Without a factory there is nothing to create, so only the compatibility record is shown.
    if (!t.factory) {
        PrintCompatibility(t);
        return false;
    }

    // A factory hands out the type itself; every creatable type is a container
    // whose first base chain is the host's, so the pointer serves as both.
    QZ_Type* object = qztool::CallFactory<QZ_Type>(t.factory);
    if (!object) {
        // The comma expression reports the failure, then returns false.
        return qztool::Fail(nullptr, t.name + "Factory returned no instance", 1), false;
    }
    // The type id is printed before the container check, so it appears even for an instance that
    // is then refused.
    QZ_Container* container = object->AsContainer();
    std::printf("  type id        %s\n", Visible(object->QZ_DefaultDESCRIPTION()).c_str());
    PrintCompatibility(t);
    if (!container) {
        qztool::Fail(nullptr, t.name + "Factory returned an instance that is not a container", 1);
        // Every path that created the instance releases it before returning.
        object->Release();
        return false;
    }
    std::printf("  properties     %d\n", container->PropertyCount());
    PrintProperties(*container, 4, 1);
    object->Release();
    return ok;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog types\n"
                 "\n"
                 "Lists the creatable types that the model library exports: each one is made\n"
                 "through its factory and shown with its type id, compatibility record and\n"
                 "properties (name, kind, direction, description, flags), then released.\n"
                 "Exits 1 when a type lacks an entry point or its factory makes no instance\n"
                 "with memory to spare; 2 when memory was refused.\n"
                 "\n"
                 "options:\n"
                 "  -h, --help    show this help\n");
}

// Exit codes: 0 for help or when every type showed cleanly, 2 for any argument, 1 when the library
// exports none of the types or any type failed.
int RunTypes(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    if (!args.empty() && (args.front() == "-h" || args.front() == "--help")) {
        PrintUsage(stdout);
        return 0;
    }
    if (!args.empty()) {
        const std::string& a = args.front();
        // rfind at 0 is a starts-with test: a dash-led argument goes through UnknownOption, which
        // also points program options to their place before the command.
        const std::string why = a.rfind("-", 0) == 0 ? qztool::UnknownOption("types", a)
                                                     : "types takes no arguments (got '" + a + "')";
        return qztool::Fail("types", why, 2);
    }
    const std::vector<qztool::ExportedType> types = library.Types();
    std::printf("model library  %s\n", qztool::Printable(library.Path()).c_str());
    if (types.empty())
        return qztool::Fail(nullptr,
                            "'" + library.Path() + "' is not a model library: it exports none of the " +
                                std::to_string(qztool::kCreatableTypes.size()) +
                                " creatable types (no <TYPE>Factory, <TYPE>PropertyInfo, _Compatibility<TYPE> or "
                                "_JacData<TYPE> entry points)",
                            1);
    // present: built-in names the library exports; own: exported names outside kCreatableTypes;
    // absent: built-in names not exported.
    std::vector<std::string> present, absent, own;
    for (const auto& t : types) {
        const bool builtIn = std::find(qztool::kCreatableTypes.begin(), qztool::kCreatableTypes.end(), t.name) !=
                             qztool::kCreatableTypes.end();
        (builtIn ? present : own).push_back(t.name);
    }
    // Absent names keep the order of kCreatableTypes.
    for (const char* name : qztool::kCreatableTypes)
        if (std::find(present.begin(), present.end(), name) == present.end()) absent.push_back(name);
    std::printf("types          %zu of %zu%s%s\n", present.size(), qztool::kCreatableTypes.size(),
                present.empty() ? "" : ": ", Join(present).c_str());
    // A library of its own types only is not missing the built-in ones.
    if (!absent.empty() && !present.empty()) std::printf("not exported   %s\n", Join(absent).c_str());
    if (!own.empty()) std::printf("own types      %zu: %s\n", own.size(), Join(own).c_str());
    std::printf("\ncolumns: name, kind, direction, description, flags\n");

    bool ok = true;
    // ShowType is called before `&& ok`, so every type is shown even after one fails; the other
    // order would stop at the first failure.
    for (const auto& t : types) ok = ShowType(t) && ok;
    qztool::FlushStandardOutput();
    return ok ? 0 : 1;
}

// Registers the command during static initialization, through Commands().
qztool::Registrar reg{"types", "list the creatable types of the model library and their properties", &RunTypes};

}  // namespace
