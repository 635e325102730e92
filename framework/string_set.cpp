/*
 * Membership test that defers to the host's `>=` operator on set values.
 */
#include "framework/string_set.h"

// Any nonzero result of the comparison counts as membership.
bool IsInStringSet(const char* name, const QZ_SetValue& set) { return (set >= name) != 0; }
