/*
 * Command-line checks for derivative orders and integral names shared by the distribution
 * commands: ParseOrder reads an order, CheckUsedOrder and CheckGivenUsedOrder keep a used order
 * within the declared one, OrderNote warns past the highest order with equations, and
 * CheckIntegralName maps a name to its valid spelling.
 */
#include "tools/distribution_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

#include "tools/domain_view.h"

namespace qztool {

bool ParseOrder(const std::string& option, const std::string& text, int& order, std::string& error) {
    // strtol sets errno only on overflow, so it is cleared first.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Empty text, trailing characters, overflow and values outside 0..kMaxOrder are all refused:
    // "3x" and "-1" fail.
    if (text.empty() || *end != '\0' || errno != 0 || v < 0 || v > kMaxOrder) {
        error = option + " takes a derivative order from 0 to " + std::to_string(kMaxOrder) + ", got '" + text + "'";
        return false;
    }
    order = static_cast<int>(v);
    return true;
}

bool CheckUsedOrder(const std::string& usedOption, const char* declaredName, int declared, const char* usedName,
                    int used, std::string& error) {
    // A used order equal to the declared one is accepted.
    if (used <= declared) return true;
    error = usedOption + ": " + usedName + " " + std::to_string(used) + " is above " + declaredName + " " +
            std::to_string(declared) + " (valid: 0 to " + std::to_string(declared) + ")";
    return false;
}

bool CheckGivenUsedOrder(const std::string& usedOption, const char* declaredName, std::optional<int> order,
                         std::optional<int> domainOrder, const char* usedName, std::optional<int> used,
                         std::string& error) {
    // The declared order falls back from `order` to `domainOrder` to kDefaultDomainOrder; with no
    // order, a domain order of 2 and used 3, the check fails with "(valid: 0 to 2)".
    return !used || CheckUsedOrder(usedOption, declaredName, order.value_or(domainOrder.value_or(kDefaultDomainOrder)),
                                   usedName, *used, error);
}

std::string OrderNote(const char* name, int order) {
    // Empty at or below kHighestOrderWithEquations.
    if (order <= kHighestOrderWithEquations) return std::string();
    return "note: equations exist up to the derivative of order " + std::to_string(kHighestOrderWithEquations) +
           "; " + name + " " + std::to_string(order) + " makes no more of them";
}

bool CheckIntegralName(std::string& name, const std::vector<std::string>& valid, std::string& error) {
    for (const std::string& v : valid)
        if (strcasecmp(v.c_str(), name.c_str()) == 0) {
            name = v;
            return true;
        }
    error = "unknown integral \"" + name + "\" (valid:";
    // The valid names follow in list order, the first after a space.
    for (std::size_t k = 0; k < valid.size(); ++k) error += (k ? ", " : " ") + valid[k];
    error += ")";
    return false;
}

}  // namespace qztool
