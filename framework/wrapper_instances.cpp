// The reference and placeholder of every type the library offers, instantiated
// whole and exported: the generated types, the parameter types, the multiports,
// their port arrays and the typed arrays.
#include "distribution1d/distribution1d.h"
#include "distribution2d/distribution2d.h"
#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "domain/domain_variants.h"
#include "domain/section_record.h"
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

// Symbols are visible by default on ELF systems; a DLL marks its instances.
#ifdef _WIN32
#define QZ_INSTANCE_EXPORT QZ_EXPORT
#else
#define QZ_INSTANCE_EXPORT
#endif

#define QZ_WRAPPERS(...)                                          \
    template class QZ_INSTANCE_EXPORT QZ_External<__VA_ARGS__>;   \
    template class QZ_INSTANCE_EXPORT QZ_Virtual<__VA_ARGS__>;
// Those that a header declares already (QZ_EXTERN_WRAPPERS) take the mark
// from that declaration.
#define QZ_WRAPPERS_DECLARED(...)              \
    template class QZ_External<__VA_ARGS__>;   \
    template class QZ_Virtual<__VA_ARGS__>;

// Generated model, port, stream and structure types.
QZ_WRAPPERS(QZ_GENERICMODEL)
QZ_WRAPPERS(QZ_SECTIONDATAMODEL)
QZ_WRAPPERS(QZ_CONTROLPORT)
QZ_WRAPPERS(QZ_GENERICPORT)
QZ_WRAPPERS(QZ_CONNECTIONPORT)
QZ_WRAPPERS(QZ_GENERICSTREAM)
QZ_WRAPPERS(QZ_GENERICSTRUCTURE)
QZ_WRAPPERS(QZ_GENERICCONTROLSIGNAL)
QZ_WRAPPERS(QZ_CONTROLSIGNAL)
QZ_WRAPPERS(QZ_GENERICCONNECTION)
QZ_WRAPPERS(QZ_CONNECTION)
QZ_WRAPPERS_DECLARED(QZ_DOMAIN)
QZ_WRAPPERS(QZ_LENGTHDOMAIN)
QZ_WRAPPERS(QZ_ANGLEDOMAIN)
QZ_WRAPPERS(QZ_DISTRIBUTION1D)
QZ_WRAPPERS(QZ_DISTRIBUTION2D)
QZ_WRAPPERS(QZ_DISTRIBUTION3D)

// Parameter types.
QZ_WRAPPERS(QZ_ANGLEPARAMETER)
QZ_WRAPPERS(QZ_LENGTHPARAMETER)
QZ_WRAPPERS(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN)
QZ_WRAPPERS(QZ_ELEMENTBOUNDARYPARAM_DOMAIN)
QZ_WRAPPERS(QZ_NUMSECTIONSPARAM_DOMAIN)
QZ_WRAPPERS(QZ_POLYPOINTSPARAM_DOMAIN)

// Multiports and their port arrays.
QZ_WRAPPERS(QZ_QZ_MICONTROLPORT)
QZ_WRAPPERS(QZ_QZ_MOCONTROLPORT)
QZ_WRAPPERS(QZ_QZ_MIOCONTROLPORT)
QZ_WRAPPERS(QZ_QZ_MIGENERICPORT)
QZ_WRAPPERS(QZ_QZ_MOGENERICPORT)
QZ_WRAPPERS(QZ_QZ_MIOGENERICPORT)
QZ_WRAPPERS(QZ_QZ_MICONNECTIONPORT)
QZ_WRAPPERS(QZ_QZ_MOCONNECTIONPORT)
QZ_WRAPPERS(QZ_QZ_MIOCONNECTIONPORT)
QZ_WRAPPERS(QZ_ARRAY_S<QZ_CONTROLPORT, QZ_CONTROLPORT>)
QZ_WRAPPERS(QZ_ARRAY_S<QZ_GENERICPORT, QZ_GENERICPORT>)
QZ_WRAPPERS(QZ_ARRAY_S<QZ_CONNECTIONPORT, QZ_CONNECTIONPORT>)

// Typed arrays.
QZ_WRAPPERS_DECLARED(QZ_ARRAY_I<QZ_REALPARAMETER, QZ_REALPARAMETER>)
QZ_WRAPPERS_DECLARED(QZ_ARRAY_I<QZ_SECTIONDATAMODEL, QZ_SECTIONDATAMODEL>)
QZ_WRAPPERS(QZ_ARRAY_I<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>)
QZ_WRAPPERS_DECLARED(QZ_ARRAY_I<QZ_REALVARIABLE, QZ_REALVARIABLE>)
QZ_WRAPPERS(QZ_ARRAY_II<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>)
QZ_WRAPPERS_DECLARED(QZ_ARRAY_II<QZ_REALVARIABLE, QZ_REALVARIABLE>)
QZ_WRAPPERS(QZ_ARRAY_III<QZ_PARTIALDERIVATIVE, QZ_PARTIALDERIVATIVE>)
QZ_WRAPPERS_DECLARED(QZ_ARRAY_III<QZ_REALVARIABLE, QZ_REALVARIABLE>)
