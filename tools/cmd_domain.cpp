// `domain`: creates a domain through the model library's factory, gives it the
// settings of the command line as user values, lays it out as the simulator
// does and prints the layout of its sections and nodes, as text or as JSON.
//
//   qzhostprog domain --method OCFE3 --sections 2 --section-location 2=0.4 --json
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/qz_container.h"
#include "tools/command.h"
#include "tools/domain_view.h"
#include "tools/factory_call.h"
#include "tools/model_library.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: qzhostprog domain [OPTIONS]\n"
                 "\n"
                 "Lays out a domain made by the model library and prints its sections and nodes.\n"
                 "\n"
                 "options:\n%s"
                 "  --json                       print the layout as JSON\n"
                 "  --no-nodes                   leave out the location of every node (the node\n"
                 "                               table; with --json, VALUE)\n"
                 "  -h, --help                   show this help\n",
                 qztool::DomainOptionsHelp());
}

int Fail(const std::string& message, int code) { return qztool::Fail("domain", message, code); }

struct ReleaseObject {
    void operator()(QZ_Type* object) const { object->Release(); }
};

int RunDomain(const std::vector<std::string>& args, qztool::ModelLibrary& library) {
    qztool::DomainSettings settings;
    bool json = false, withNodes = true;
    std::string error;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--json" || args[i] == "--no-nodes") {
            (args[i] == "--json" ? json : withNodes) = args[i] == "--json";
            ++i;
            continue;
        }
        if (args[i] == "-h" || args[i] == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        switch (qztool::ParseDomainOption(args, i, settings, error)) {
            case qztool::OptionResult::Taken: break;
            case qztool::OptionResult::Bad: return Fail(error, 2);
            case qztool::OptionResult::NotMine:
                return Fail(qztool::UnknownOption("domain", args[i]), 2);
        }
    }

    const char* factoryName = qztool::DomainFactoryName(settings.kind);
    void* factory = library.Symbol(factoryName);
    if (!factory) return Fail(std::string("the model library exports no ") + factoryName, 1);
    // The factory's reference, given back whichever way the command ends (the
    // domain goes with it), a refusal of memory thrown on the way included.
    const std::unique_ptr<QZ_Type, ReleaseObject> object(qztool::CallFactory<QZ_Type>(factory));
    if (!object) return Fail(std::string(factoryName) + " returned no domain", 1);
    QZ_Container* domain = object->AsContainer();
    if (!domain) return Fail(std::string(factoryName) + " returned an object that is not a model", 1);

    qztool::DomainLayout layout;
    if (!qztool::LayOutDomain(*domain, settings, layout, error)) return Fail(error, 2);

    const std::string text =
        json ? qztool::FormatDomainJson(layout, withNodes) : qztool::FormatDomainText(layout, withNodes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

const qztool::Registrar kRegistrar{"domain", "lay out a domain and print its sections and nodes", &RunDomain};

}  // namespace
