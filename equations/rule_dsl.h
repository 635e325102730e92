// The one header a rule table includes: the rule engine (terms, bindings,
// rules and blocks, the two walks), the expression language and the table
// compiler.
#pragma once

#include "equations/block_export.h"
#include "equations/rule.h"
#include "equations/rule_emit.h"
#include "equations/rule_language.h"
#include "equations/rule_table.h"
#include "equations/rule_terms.h"
