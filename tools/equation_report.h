// What the distribution commands of the host program share: making a model
// from a factory, giving it user values, the equation system written as
// JSON lines (equation_output.h says where), the summary per group and per
// rule, and the report per rule of a polynomial check.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tools/residual_check.h"

namespace qztool {

class JsonLines;
class ModelLibrary;

// "qzhostprog <command>: <message>" on the error stream; returns `code`.
int Fail(const char* command, const std::string& message, int code);

// A whole decimal number in [lo, hi].
bool ParseInt(const std::string& text, int lo, int hi, int& out);

// A factory's object as a model of the host, or null with a message.
QZ_ModelType* MakeModel(ModelLibrary& library, const char* factoryName, std::string& error);

// Gives the property `name` of `c` a user value.
bool GiveUser(QZ_Container& c, const char* name, const QZ_Value& value, std::string& error);

// The JSON-lines dump: the `header` line, one line per equation, the values
// of the parameter terms, then what `nodes` writes (the node locations).
// Refused, with a message, when a parameter is not a finite number (JSON has
// none for it).
bool WriteEquationFile(std::FILE* out, const std::string& path, const QZ_EquationSystem& sys,
                       const std::string& header, const std::function<void(JsonLines&)>& nodes, std::string& error);

// The pass counts, then equations and non-zeros per group and per rule.
void PrintSummary(const QZ_EquationSystem& sys, const qzhost::EquationPassResult& r, int groupBase);

// What the check knows of an instance: its rule's degree and the degree the
// instance is exact to (lower where spacings differ), and the tolerance of
// its residual relative to its size.
struct InstanceFacts {
    int ruleDegree = 0;
    int degree = 0;
    double tolerance = 0;
};

// Reports per rule the largest residual on the values given and whether the
// rule is exact at `degree` (each residual within its tolerance of its size
// plus what the data's `errors` make of it); true when every rule built for
// that degree is.
bool ReportCheck(const QZ_EquationSystem& sys, int degree, const DatumErrors& errors,
                 const std::function<InstanceFacts(std::size_t)>& facts);

}  // namespace qztool
