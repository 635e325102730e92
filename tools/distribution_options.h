// Settings of a distribution read from the command line, the same for each
// axis: derivative orders and integral names, checked before they reach the
// distribution, with the valid values named in every refusal.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qztool {

// Reads a derivative order given with `option`: a whole number from 0 to
// kMaxOrder. False, with a message, otherwise.
bool ParseOrder(const std::string& option, const std::string& text, int& order, std::string& error);

// The order used may not pass the order declared: false, with a message
// naming both properties and the valid range, when it does. The used order
// follows the declared one unless the user gives it, so the message begins
// with the option that gave it, `usedOption` ("--used-order: ...").
bool CheckUsedOrder(const std::string& usedOption, const char* declaredName, int declared, const char* usedName,
                    int used, std::string& error);

// CheckUsedOrder on the orders as the command line gives them, before the
// distribution takes them: the declared order is `order`, else the
// domain's, `domainOrder` or its default. Nothing to check unless `used` is
// given.
bool CheckGivenUsedOrder(const std::string& usedOption, const char* declaredName, std::optional<int> order,
                         std::optional<int> domainOrder, const char* usedName, std::optional<int> used,
                         std::string& error);

// A note for an order above the highest that has equations, else empty.
std::string OrderNote(const char* name, int order);

// Checks an integral name against the valid ones, letter case aside, and
// writes it as they write it; false, with a message listing them, when it is
// not one of them.
bool CheckIntegralName(std::string& name, const std::vector<std::string>& valid, std::string& error);

}  // namespace qztool
