// The recorded equations of a system as text: the structure (groups and
// non-zeros) and the expressions, with every term by its full name, so that
// two recordings compare as text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/qz_equations.h"
#include "host/qz_params.h"

namespace qztest {

// Structure and expressions of the recorded equations, groups counted from
// `groupBase`, terms by their full names.
inline std::string EquationsText(const QZ_EquationSystem& sys, int groupBase) {
    std::string out;
    auto term = [&](std::int64_t index) {
        const QZ_VarParam* t = sys.Term(index);
        return t ? t->FullName() : std::string("?");
    };
    for (std::size_t eq = 0; eq < sys.StructureCount(); ++eq) {
        out += "S" + std::to_string(sys.StructureGroup(eq) - groupBase);
        auto [nz, end] = sys.NonZeros(eq);
        for (; nz != end; ++nz) out += ' ' + term(*nz);
        out += '\n';
    }
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        out += std::string("E ") + sys.Name(eq) + " " + std::to_string(sys.Group(eq) - groupBase);
        auto [tok, end] = sys.Tokens(eq);
        for (; tok != end; ++tok) {
            char real[32];
            switch (tok->kind()) {
                case QZ_ExprToken::Op: out += " op" + std::to_string(tok->op()); break;
                case QZ_ExprToken::Int: out += " i" + std::to_string(sys.IntOf(*tok)); break;
                case QZ_ExprToken::Real:
                    std::snprintf(real, sizeof real, " r%.17g", sys.RealOf(*tok));
                    out += real;
                    break;
                case QZ_ExprToken::Term: out += ' ' + term(tok->index()); break;
                case QZ_ExprToken::Proc: out += " proc" + std::to_string(tok->index()); break;
            }
        }
        out += '\n';
    }
    for (const std::string& p : sys.Problems()) out += "problem: " + p + '\n';
    return out;
}

inline int FirstGroup(const QZ_EquationSystem& sys) { return sys.ExpressionCount() ? sys.Group(0) : 0; }

}  // namespace qztest
