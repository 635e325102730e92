#include "tools/equation_report.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "check/recorded_rule.h"
#include "host/qz_links.h"
#include "tools/json_text.h"
#include "tools/model_library.h"
#include "tools/residual_check.h"

namespace qztool {

int Fail(const char* command, const std::string& message, int code) {
    std::fprintf(stderr, "qzhostprog %s: %s\n", command, message.c_str());
    return code;
}

bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

QZ_ModelType* MakeModel(ModelLibrary& library, const char* factoryName, std::string& error) {
    void* factory = library.Symbol(factoryName);
    if (!factory) {
        error = std::string("the model library exports no ") + factoryName;
        return nullptr;
    }
    using Factory = QZ_Type* (*)();
    QZ_Type* object = reinterpret_cast<Factory>(factory)();
    if (!object) {
        error = std::string(factoryName) + " returned nothing";
        return nullptr;
    }
    auto* model = dynamic_cast<QZ_ModelType*>(object);
    if (!model) {
        object->Release();
        error = std::string(factoryName) + " returned an object that is not a model";
    }
    return model;
}

bool GiveUser(QZ_Container& c, const char* name, const QZ_Value& value, std::string& error) {
    auto* p = dynamic_cast<QZ_VarParamProp*>(c.FindProperty(name));
    if (!p || p->SetUserValue(value) != 0) {
        error = std::string("cannot set ") + name;
        return false;
    }
    return true;
}

std::FILE* OpenEquationFile(const std::string& path, std::string& error) {
    if (path == "-") return stdout;
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) error = "cannot write the equation file " + path + ": " + std::strerror(errno);
    return out;
}

namespace {

std::string TermName(const QZ_EquationSystem& sys, std::int64_t index) {
    const QZ_VarParam* term = sys.Term(index);
    return term ? term->FullName() : std::string("?");
}

}  // namespace

bool WriteEquationFile(std::FILE* out, const std::string& path, const QZ_EquationSystem& sys,
                       const std::string& header, const std::function<std::string()>& nodes, std::string& error) {
    // JSON has no number for what is not finite: refuse rather than lose it.
    const std::string unfit = NonFiniteParameter(sys);
    if (!unfit.empty()) {
        error = "cannot write the equation file " + path + ": " + unfit;
        return false;
    }
    std::fputs(header.c_str(), out);
    std::map<std::int64_t, bool> parameters;  // term index -> seen
    std::string line;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        line = "{\"kind\":\"equation\",\"index\":" + std::to_string(eq) + ",\"name\":" + JsonString(sys.Name(eq)) +
               ",\"group\":" + std::to_string(sys.Group(eq)) + ",\"nonZeros\":[";
        if (eq < sys.StructureCount()) {
            auto [nz, nzend] = sys.NonZeros(eq);
            for (const std::int32_t* p = nz; p != nzend; ++p) line += (p == nz ? "" : ",") + JsonString(TermName(sys, *p));
        }
        line += "],\"tokens\":[";
        auto [t, tend] = sys.Tokens(eq);
        for (const QZ_ExprToken* p = t; p != tend; ++p) {
            if (p != t) line += ',';
            switch (p->kind()) {
                case QZ_ExprToken::Op: line += "{\"op\":" + std::to_string(p->op()) + "}"; break;
                case QZ_ExprToken::Int: line += "{\"int\":" + std::to_string(sys.IntOf(*p)) + "}"; break;
                case QZ_ExprToken::Real: line += "{\"real\":" + JsonNumber(sys.RealOf(*p)) + "}"; break;
                case QZ_ExprToken::Term: {
                    line += "{\"term\":" + JsonString(TermName(sys, p->index())) + "}";
                    const QZ_VarParam* term = sys.Term(p->index());
                    if (term && !term->IsVariable()) parameters[p->index()] = true;
                    break;
                }
                default: line += "{\"other\":" + std::to_string(p->index()) + "}"; break;
            }
        }
        line += "]}\n";
        std::fputs(line.c_str(), out);
    }
    line = "{\"kind\":\"parameters\",\"values\":{";
    bool first = true;
    for (const auto& [index, seen] : parameters) {
        line += (first ? "" : ",") + JsonString(TermName(sys, index)) + ":" + JsonNumber(sys.Term(index)->NumericValue());
        first = false;
    }
    line += "}}\n";
    std::fputs(line.c_str(), out);
    std::fputs(nodes().c_str(), out);
    const bool ok = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!ok) error = "writing the equation file " + path + " failed: " + std::strerror(errno);
    return ok;
}

void PrintSummary(const QZ_EquationSystem& sys, const qzhost::EquationPassResult& r, int groupBase) {
    std::printf("structure pass:  %d equations, %zu non-zeros\n", r.structure, sys.NonZeroCount());
    std::printf("expression pass: %d equations, %zu tokens, row cursor advanced %lld\n", r.expression,
                sys.TokenCount(), static_cast<long long>(r.rowAdvance));
    struct Count {
        int equations = 0;
        std::size_t nonZeros = 0;
        int group = 0;
    };
    std::map<int, Count> byGroup, byRule;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        std::size_t n = 0;
        if (eq < sys.StructureCount()) {
            auto [nz, nzend] = sys.NonZeros(eq);
            n = static_cast<std::size_t>(nzend - nz);
        }
        Count& g = byGroup[sys.Group(eq)];
        ++g.equations;
        g.nonZeros += n;
        Count& c = byRule[qz::check::RuleNumber(sys, eq)];
        ++c.equations;
        c.nonZeros += n;
        c.group = sys.Group(eq);
    }
    std::printf("\ngroup       equations  non-zeros\n");
    for (const auto& [group, c] : byGroup)
        std::printf("base + %-3d  %9d  %9zu\n", group - groupBase, c.equations, c.nonZeros);
    std::printf("\nrule        group     equations  non-zeros\n");
    for (const auto& [rule, c] : byRule)
        std::printf("QZ_Eqn%-4d  base + %-2d  %9d  %9zu\n", rule, c.group - groupBase, c.equations, c.nonZeros);
}

bool ReportCheck(const QZ_EquationSystem& sys, int degree, const DatumErrors& errors,
                 const std::function<InstanceFacts(std::size_t)>& facts) {
    struct Worst {
        int instances = 0, degree = 99, lowered = 0;
        double residual = 0, relative = 0;
        bool within = true;
    };
    std::map<int, Worst> byRule;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        Worst& w = byRule[qz::check::RuleNumber(sys, eq)];
        const InstanceFacts f = facts(eq);
        const ResidualJudgement j = JudgeResidual(sys, eq, errors);
        ++w.instances;
        if (f.degree < f.ruleDegree) ++w.lowered;
        w.degree = std::min(w.degree, f.degree);
        if (!(j.residual <= w.residual)) w.residual = j.residual;
        if (!(j.Relative() <= w.relative)) w.relative = j.Relative();
        w.within = w.within && j.Within(f.tolerance);
    }
    std::printf("\nrule        instances  exact to  largest |residual|  relative  verdict\n");
    bool ok = true;
    int judged = 0;
    for (const auto& [rule, w] : byRule) {
        std::string verdict;
        if (degree > w.degree) verdict = "not built for this degree";
        else if (++judged, w.within) verdict = "exact";
        else {
            verdict = "NOT EXACT";
            ok = false;
        }
        if (w.lowered) verdict += " (" + std::to_string(w.lowered) + " at a boundary of unequal spacings: first order)";
        std::printf("QZ_Eqn%-4d  %9d  %8d  %18.3e  %8.1e  %s\n", rule, w.instances, w.degree, w.residual, w.relative,
                    verdict.c_str());
    }
    if (!ok) std::printf("\nsome rule is not exact on a degree it is built for\n");
    else if (judged == 0) std::printf("\nno rule here is built for degree %d\n", degree);
    else std::printf("\nevery rule built for degree %d is exact\n", degree);
    return ok;
}

}  // namespace qztool
