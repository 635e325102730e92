// The reference and placeholder instances of every type whose wrappers the
// model library exports (framework/wrapper_names.h), declared for a module
// that holds or names one: include this header before QZ_External<T> or
// QZ_Virtual<T> of one of these types is first used, and the module uses the
// model library's instance. A module that leaves the declaration out still
// compiles, links and runs, but makes the instance itself: it carries a copy
// of the wrappers' members of its own, which it uses instead of the model
// library's.
#pragma once
#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "domain/domain_reference.h"
#include "domain/domain_variants.h"
#include "domain/section_record.h"
#include "framework/export.h"
#include "framework/external.h"
#include "framework/parameter_types.h"
#include "framework/typed_array.h"
#include "framework/virtual.h"
#include "generic/connection.h"
#include "generic/connection_port.h"
#include "generic/control_port.h"
#include "generic/control_signal.h"
#include "generic/generic_connection.h"
#include "generic/generic_control_signal.h"
#include "generic/generic_model.h"
#include "generic/generic_port.h"
#include "generic/generic_stream.h"
#include "generic/generic_structure.h"
#include "generic/multiport.h"
#include "generic/port_array.h"

// The headers above declare the wrappers marked _DECLARED in the list.
#define QZ_WRAPPERS(...) QZ_EXTERN_WRAPPERS(__VA_ARGS__)
#define QZ_WRAPPERS_DECLARED(...)
#include "framework/wrapper_names.h"
#undef QZ_WRAPPERS
#undef QZ_WRAPPERS_DECLARED
