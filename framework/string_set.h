// Membership of a name in a string-set value, as the host answers it.
#pragma once
#include "framework/export.h"
#include "host/qz_value.h"

QZ_EXPORT bool IsInStringSet(const char* name, const QZ_SetValue& set);
