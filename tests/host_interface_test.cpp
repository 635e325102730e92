// The interface of the host runtime and of the model library as a model
// library of one's own meets it: the slot of each virtual operation the
// host's classes declare; and for each class of the host's, and each class
// of the model library's that such a library derives from, holds, makes or
// reads inline (with the instances of its templates that it exports), the
// size, the data size (the size without the tail padding: where a derived
// class places its first member), the alignment, the number of slots in
// each part of its virtual table, and the offset and size of each of its
// data members; and the size of each entry a creatable type exports as
// data, which the host reads (_Compatibility<TYPE>, _JacData<TYPE>,
// _HostInterface<TYPE>). A library built before keeps its own virtual tables, laid
// out by the headers it was built with, and its own idea of where each
// member stands: a virtual operation added to a class moves every slot
// after it, and the runtime's call of one of them then reaches another
// function of the old library; a data member added or moved has the old
// library's inline code read another member in its place (a distribution's
// VALUE, a member of a class it derives from) and moves its derived classes'
// members. So all of them are compared here with the record kept beside this
// test (host_interface.txt). A change to any of them is a change of the
// interface: raise the package's major version (CMakeLists.txt), which is
// the sonames' version, the interface every creatable type records
// (_HostInterface<TYPE>) and the one the record's first line names, so that
// the host refuses at load a library built against the old interface
// (host/qz_model_library.h) instead of running it, and write the record anew from what the test prints (it also leaves the text
// in host_interface.actual.txt beside the test program). A class that is
// only added to the lists changes nothing a library built before reads: its
// lines go into the record, and the version stays.
//
// The slots are the compiler's own, read from pointers to the operations as
// the Itanium C++ ABI represents them; the tables' lengths are read from
// the runtime and the model library as loaded; the offsets are read from
// pointers to the members, which that ABI represents by the offset, named
// in explicit instantiations so that the private and protected members are
// named as the public ones. A second test sees that the members listed, the
// bases and the virtual table pointers leave no room in a class but what
// alignment calls for: a member missing from the lists shows there. All of
// it is that of 64-bit Linux: elsewhere the tests are skipped.
#include <gtest/gtest.h>

#if defined(__linux__) && defined(__x86_64__)
#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "tests/address_sanitizer.h"
#ifdef QZ_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

#include "framework/exported_wrappers.h"
#include "framework/first_use.h"
#include "framework/interpolate.h"
#include "framework/keyed_array.h"
#include "framework/library_owned.h"
#include "generic/global_structure_ref.h"
#include "host/qz_alloc.h"
#include "host/qz_compact_text.h"
#include "host/qz_const_proc_value.h"
#include "host/qz_container.h"
#include "host/qz_element_vector.h"
#include "host/qz_equations.h"
#include "host/qz_host_wrappers.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_object.h"
#include "host/qz_params.h"
#include "host/qz_proc_args.h"
#include "host/qz_procedure.h"
#include "host/qz_procedure_equation.h"
#include "host/qz_procedure_model.h"
#include "host/qz_string_set_iter.h"
#include "host/qz_token_store.h"
#include "host/qz_value.h"
#include "tools/model_library.h"

namespace {

// Every class the host runtime exports but its templates, which a library
// makes for itself, and the two instances of the wrappers that the runtime
// makes (host/qz_host_wrappers.h).
#define QZ_HOST_CLASSES(X)                                                                                \
    X(qzhost::AllocationFailure) X(QZ_CompactText) X(ConstProcValue) X(QZ_Container) X(QZ_ModelType)     \
    X(QZ_ModelExtensions) X(QZ_ModelDiscontinuity) X(QZ_ModelExtensions2) X(QZ_ModelTypeEx)               \
    X(QZ_ModelTypeEx2) X(QZ_PortType) X(QZ_PortTypeEx) X(QZ_StructureType) X(QZ_StructureTypeEx)          \
    X(QZ_MULTIPORT_BaseType) X(QZ_LongPtrVectorOwnsData) X(QZ_EquationSystem) X(QZ_ExternalBase)          \
    X(QZ_VirtualBase) X(QZ_GlobalStructureRefBase) X(QZ_Matrix) X(QZ_BASE_I) X(QZ_BASE_S)                \
    X(QZ_PtrVectorObject) X(QZ_Update) X(QZ_Containable) X(QZ_VarParamProp) X(QZ_Type) X(QZ_VarParam)    \
    X(QZ_REALPARAMETER) X(QZ_INTEGERPARAMETER) X(QZ_STRINGPARAMETER) X(QZ_LOGICALPARAMETER)              \
    X(QZ_FalseLOGICALPARAMETER) X(QZ_REALVARIABLE) X(QZ_PARTIALDERIVATIVE) X(QZ_Set) X(QZ_INTEGERSET)     \
    X(QZ_STRINGSET) X(QZ_COMPONENTLISTNAME) X(QZ_DynamicProcExtensions) X(QZ_ProcComponentList)           \
    X(QZ_UpdateController) X(QZ_ProcedureType) X(QZ_ProcedureType_C) X(QZ_EquationType)                  \
    X(QZ_ProcedureEquationType) X(qzhost::ProcArg) X(QZ_ProcedureModel) X(QZ_StringSetIter)               \
    X(QZ_TokenStore) X(SUValue) X(QZ_SetValue) X(QZ_IntSetValue) X(QZ_StrSetValue) X(QZ_IntegerSetIter)   \
    X(QZ_Value) X(QZ_Virtual<QZ_REALPARAMETER>) X(QZ_External<QZ_INTEGERPARAMETER>)

// The model library's classes that a library of one's own derives from,
// holds, makes or reads inline: the generated types, the domains and the
// distributions, the parameter types, the multiports and their port arrays,
// the procedure type and its template's instance, the holders of the data
// statics, the objects it makes of the host's classes and the procedure
// equation. After them come, from the library's own lists, the multiports'
// variants, the keyed arrays, the typed arrays and the references and
// placeholders (ModelClasses).
#define QZ_MODEL_CLASSES(X)                                                                               \
    X(QZ_GENERICMODEL) X(QZ_SECTIONDATAMODEL) X(QZ_CONTROLPORT) X(QZ_GENERICPORT) X(QZ_CONNECTIONPORT)    \
    X(QZ_GENERICSTREAM) X(QZ_GENERICSTRUCTURE) X(QZ_GENERICCONTROLSIGNAL) X(QZ_CONTROLSIGNAL)             \
    X(QZ_GENERICCONNECTION) X(QZ_CONNECTION) X(QZ_GLOBALSTRUCTUREREFNAME<QZ_GENERICSTRUCTURE>)            \
    X(QZ_DOMAIN) X(QZ_LENGTHDOMAIN) X(QZ_ANGLEDOMAIN)                                                     \
    X(QZ_DISTRIBUTION1D) X(QZ_DISTRIBUTION2D) X(QZ_DISTRIBUTION3D)                                        \
    X(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN) X(QZ_ELEMENTBOUNDARYPARAM_DOMAIN) X(QZ_NUMSECTIONSPARAM_DOMAIN) \
    X(QZ_POLYPOINTSPARAM_DOMAIN) X(QZ_ANGLEPARAMETER) X(QZ_LENGTHPARAMETER)                               \
    X(QZ_MULTIPORT<QZ_CONTROLPORT>) X(QZ_MULTIPORT<QZ_GENERICPORT>) X(QZ_MULTIPORT<QZ_CONNECTIONPORT>)    \
    X(QZ_ARRAY_S<QZ_CONTROLPORT, QZ_CONTROLPORT>) X(QZ_ARRAY_S<QZ_GENERICPORT, QZ_GENERICPORT>)           \
    X(QZ_ARRAY_S<QZ_CONNECTIONPORT, QZ_CONNECTIONPORT>)                                                   \
    X(QZ_InterpolateBase) X(QZProc_INTERPOLATE)                                                           \
    X(QZ_FirstUse<QZ_Value>) X(QZ_FirstUse<QZ_StrSetValue>) X(QZ_FirstUse<QZ_SetValue>)                   \
    X(qz::LibraryOwned<QZ_REALPARAMETER>) X(qz::LibraryOwned<QZ_REALVARIABLE>)                            \
    X(qz::LibraryOwned<QZ_PARTIALDERIVATIVE>) X(qz::LibraryOwned<QZ_ANGLEPARAMETER>)                      \
    X(qz::LibraryOwned<QZ_LENGTHPARAMETER>) X(qz::LibraryOwned<QZ_DISCRETIZATIONMETHODPARAM_DOMAIN>)      \
    X(qz::LibraryOwned<QZ_ELEMENTBOUNDARYPARAM_DOMAIN>) X(qz::LibraryOwned<QZ_NUMSECTIONSPARAM_DOMAIN>)   \
    X(qz::LibraryOwned<QZ_POLYPOINTSPARAM_DOMAIN>) X(qz::LibProcedureEquation)

// The non-static data members of the host's classes, private and protected
// ones too: X(class, member).
#define QZ_HOST_MEMBERS(X)                                                                                \
    X(QZ_CompactText, m_bytes)                                                                            \
    X(ConstProcValue, m_kind) X(ConstProcValue, m_int) X(ConstProcValue, m_real) X(ConstProcValue, m_text) \
    X(QZ_Container, m_properties)                                                                         \
    X(QZ_MULTIPORT_BaseType, m_connectionNames)                                                           \
    X(QZ_LongPtrVectorOwnsData, m_slots) X(QZ_LongPtrVectorOwnsData, m_keys)                              \
    X(QZ_LongPtrVectorOwnsData, m_count) X(QZ_LongPtrVectorOwnsData, m_size)                              \
    X(QZ_LongPtrVectorOwnsData, m_room) X(QZ_LongPtrVectorOwnsData, m_stride)                             \
    X(QZ_LongPtrVectorOwnsData, m_dense)                                                                  \
    X(QZ_EquationSystem, m_procTerms) X(QZ_EquationSystem, m_adopted) X(QZ_EquationSystem, m_procCalls)   \
    X(QZ_EquationSystem, m_fill) X(QZ_EquationSystem, m_termLimit) X(QZ_EquationSystem, m_terms)          \
    X(QZ_EquationSystem, m_structGroups) X(QZ_EquationSystem, m_structStart)                              \
    X(QZ_EquationSystem, m_nonZeros) X(QZ_EquationSystem, m_exprGroups) X(QZ_EquationSystem, m_exprNames) \
    X(QZ_EquationSystem, m_exprStart) X(QZ_EquationSystem, m_tokens) X(QZ_EquationSystem, m_constants)    \
    X(QZ_EquationSystem, m_names) X(QZ_EquationSystem, m_nameIndex) X(QZ_EquationSystem, m_lastName)      \
    X(QZ_EquationSystem, m_rows) X(QZ_EquationSystem, m_cols) X(QZ_EquationSystem, m_problems)            \
    X(QZ_EquationSystem, m_resets)                                                                        \
    X(QZ_ExternalBase, m_link) X(QZ_VirtualBase, m_current) X(QZ_GlobalStructureRefBase, m_dummy)         \
    X(QZ_Matrix, m_offset) X(QZ_Matrix, m_declaredSets) X(QZ_Matrix, m_declaredCount)                     \
    X(QZ_Matrix, m_elements) X(QZ_Matrix, m_keyCount) X(QZ_Matrix, m_keySets) X(QZ_Matrix, m_indexString) \
    X(QZ_Matrix, m_growthRecord) X(QZ_Matrix, m_grownBefore) X(QZ_Matrix, m_grownAfter)                   \
    X(QZ_Matrix, m_heldFrom) X(QZ_Matrix, m_held) X(QZ_Matrix, m_madeAtHeldKeys)                          \
    X(QZ_BASE_I, m_key) X(QZ_BASE_S, m_key)                                                               \
    X(QZ_PtrVectorObject, m_refs)                                                                         \
    X(QZ_Containable, m_direction) X(QZ_Containable, m_name) X(QZ_Containable, m_rare)                    \
    X(QZ_Containable, m_registeredOn) X(QZ_Containable, m_parent) X(QZ_Containable, m_hostPortType)       \
    X(QZ_Containable, m_hasDescription) X(QZ_Containable, m_final) X(QZ_Containable, m_exported)          \
    X(QZ_VarParamProp, m_hasValue) X(QZ_VarParamProp, m_value) X(QZ_VarParamProp, m_userGiven)           \
    X(QZ_VarParam, m_attributesInitialized) X(QZ_VarParam, m_termSlot) X(QZ_VarParam, m_attributes)       \
    X(QZ_VarParam, m_numeric)                                                                             \
    X(QZ_Set, m_setType) X(QZ_Set, m_empty)                                                               \
    X(QZ_ProcedureType, m_valueBuffer) X(QZ_ProcedureType, m_derivatives)                                 \
    X(QZ_ProcedureType, m_derivativeCount) X(QZ_ProcedureType, m_jacobianValues)                          \
    X(QZ_ProcedureType, m_function) X(QZ_ProcedureType, m_callWord) X(QZ_ProcedureType, m_callReals)      \
    X(QZ_ProcedureType, m_callInteger) X(QZ_ProcedureType, m_varInputCount)                               \
    X(QZ_ProcedureType, m_inputElementCount) X(QZ_ProcedureType, m_outputCount)                           \
    X(QZ_ProcedureType, m_inputValueCount) X(QZ_ProcedureType, m_outputElementCount)                      \
    X(QZ_ProcedureType, m_argVars) X(QZ_ProcedureType, m_argCursor) X(QZ_ProcedureType, m_callNeeded)     \
    X(QZ_ProcedureType, m_valueWords) X(QZ_ProcedureType, m_outputOffset)                                 \
    X(QZ_ProcedureType, m_argVarCapacity) X(QZ_ProcedureType, m_callRealStore)                            \
    X(QZ_ProcedureType, m_lastCall) X(QZ_ProcedureType, m_mode) X(QZ_ProcedureType, m_alwaysCall)         \
    X(QZ_ProcedureType, m_isFortran) X(QZ_ProcedureType, m_presetOutputs)                                 \
    X(QZ_ProcedureType, m_postsetInputs) X(QZ_ProcedureType, m_defaultAssignment)                         \
    X(QZ_ProcedureType, m_updateController) X(QZ_ProcedureType, m_externalCalls)                          \
    X(QZ_ProcedureType, m_lastStatusWord) X(QZ_ProcedureType, m_lastError)                                \
    X(QZ_EquationType, m_name)                                                                            \
    X(QZ_ProcedureEquationType, m_procedure) X(QZ_ProcedureEquationType, m_number)                        \
    X(QZ_ProcedureEquationType, m_tag) X(QZ_ProcedureEquationType, m_model)                               \
    X(QZ_ProcedureEquationType, m_text) X(QZ_ProcedureEquationType, m_index)                              \
    X(QZ_ProcedureEquationType, m_value)                                                                  \
    X(qzhost::ProcArg, m_kind) X(qzhost::ProcArg, m_elements) X(qzhost::ProcArg, m_sizes)                 \
    X(qzhost::ProcArg, m_int) X(qzhost::ProcArg, m_real) X(qzhost::ProcArg, m_text)                       \
    X(QZ_ProcedureModel, m_calls) X(QZ_ProcedureModel, m_nonZeros)                                        \
    X(QZ_StringSetIter, m_set) X(QZ_StringSetIter, m_pos)                                                 \
    X(QZ_TokenStore, m_chunkTokens) X(QZ_TokenStore, m_chunks) X(QZ_TokenStore, m_inUse)                  \
    X(QZ_TokenStore, m_data) X(QZ_TokenStore, m_fill) X(QZ_TokenStore, m_capacity)                        \
    X(QZ_TokenStore, m_filled)                                                                            \
    X(SUValue, m_type) X(SUValue, m_ints) X(SUValue, m_strs)                                              \
    X(QZ_IntegerSetIter, m_set) X(QZ_IntegerSetIter, m_pos)                                               \
    X(QZ_Value, m_data) X(QZ_Value, m_tags) X(QZ_Value, m_kind) X(QZ_Value, m_tagged)

// The bookkeeping fields of a generated type's class level.
#define QZ_BOOKKEEPING(X, C) X(C, m_firstGroup) X(C, m_localEqnCount) X(C, m_localJacCount) X(C, m_owner)

// The non-static data members of the model library's classes but the keyed
// arrays' key sets and the distributions' property members, which come from
// the library's own lists where the members are noted (QZ_NOTE).
#define QZ_MODEL_MEMBERS(X)                                                                               \
    X(QZ_GENERICMODEL, USERNOTES) X(QZ_GENERICMODEL, COMPONENTLIST) X(QZ_GENERICMODEL, INPUTSIGNAL)       \
    X(QZ_GENERICMODEL, OUTPUTSIGNAL) QZ_BOOKKEEPING(X, QZ_GENERICMODEL)                                   \
    X(QZ_SECTIONDATAMODEL, MINNODECOUNT) X(QZ_SECTIONDATAMODEL, LOCATION)                                 \
    X(QZ_SECTIONDATAMODEL, SPACINGPREFERENCE) X(QZ_SECTIONDATAMODEL, SPACINGUSED)                         \
    X(QZ_SECTIONDATAMODEL, LENGTH) X(QZ_SECTIONDATAMODEL, NODECOUNT) X(QZ_SECTIONDATAMODEL, BASE)         \
    X(QZ_SECTIONDATAMODEL, NUMELEMENTS) X(QZ_SECTIONDATAMODEL, ELEMENTLENGTH)                             \
    X(QZ_SECTIONDATAMODEL, INTERIOR) QZ_BOOKKEEPING(X, QZ_SECTIONDATAMODEL)                               \
    QZ_BOOKKEEPING(X, QZ_CONTROLPORT)                                                                     \
    X(QZ_GENERICPORT, ISCONNECTED) X(QZ_GENERICPORT, ISLINKED) X(QZ_GENERICPORT, COMPONENTLIST)           \
    QZ_BOOKKEEPING(X, QZ_GENERICPORT)                                                                     \
    QZ_BOOKKEEPING(X, QZ_CONNECTIONPORT)                                                                  \
    X(QZ_GENERICSTREAM, USERNOTES) X(QZ_GENERICSTREAM, COMPONENTLIST)                                     \
    X(QZ_GENERICSTREAM, QZ_UNCONNECTABLEINPUT) X(QZ_GENERICSTREAM, QZ_UNCONNECTABLEOUTPUT)                \
    X(QZ_GENERICSTREAM, INPUTSIGNAL) X(QZ_GENERICSTREAM, OUTPUTSIGNAL) QZ_BOOKKEEPING(X, QZ_GENERICSTREAM) \
    X(QZ_GENERICSTRUCTURE, USERNOTES) X(QZ_GENERICSTRUCTURE, COMPONENTLIST)                               \
    QZ_BOOKKEEPING(X, QZ_GENERICSTRUCTURE)                                                                \
    X(QZ_GENERICCONTROLSIGNAL, USERNOTES) X(QZ_GENERICCONTROLSIGNAL, SOURCE)                              \
    X(QZ_GENERICCONTROLSIGNAL, DEST) QZ_BOOKKEEPING(X, QZ_GENERICCONTROLSIGNAL)                           \
    QZ_BOOKKEEPING(X, QZ_CONTROLSIGNAL)                                                                   \
    X(QZ_GENERICCONNECTION, USERNOTES) X(QZ_GENERICCONNECTION, SOURCE) X(QZ_GENERICCONNECTION, DEST)      \
    QZ_BOOKKEEPING(X, QZ_GENERICCONNECTION)                                                               \
    QZ_BOOKKEEPING(X, QZ_CONNECTION)                                                                      \
    X(QZ_DOMAIN, SECTION) X(QZ_DOMAIN, QZ_SECTION_SET1) X(QZ_DOMAIN, LENGTH)                              \
    X(QZ_DOMAIN, SPACINGPREFERENCE) X(QZ_DOMAIN, VALUE) X(QZ_DOMAIN, QZ_VALUE_SET1) X(QZ_DOMAIN, USERNOTES) \
    X(QZ_DOMAIN, INPUTSIGNAL) X(QZ_DOMAIN, OUTPUTSIGNAL) X(QZ_DOMAIN, DISCRETIZATIONMETHOD)               \
    X(QZ_DOMAIN, NUMSECTIONS) X(QZ_DOMAIN, MINNODECOUNT) X(QZ_DOMAIN, NUMPOLYPOINTS)                      \
    X(QZ_DOMAIN, POLYPOINT) X(QZ_DOMAIN, QZ_POLYPOINT_SET1) X(QZ_DOMAIN, HIGHESTORDERDERIVATIVE)          \
    X(QZ_DOMAIN, ELEMENTBOUNDARYCONDITION) X(QZ_DOMAIN, INTERIOR) X(QZ_DOMAIN, ENDNODE)                   \
    X(QZ_DOMAIN, m_arrayBinding) QZ_BOOKKEEPING(X, QZ_DOMAIN)                                             \
    QZ_BOOKKEEPING(X, QZ_LENGTHDOMAIN) QZ_BOOKKEEPING(X, QZ_ANGLEDOMAIN)                                  \
    X(QZ_DISTRIBUTION1D, m_equationsSetUp) X(QZ_DISTRIBUTION1D, m_arrayBinding)                           \
    QZ_BOOKKEEPING(X, QZ_DISTRIBUTION1D)                                                                  \
    X(QZ_DISTRIBUTION2D, m_equationsSetUp) X(QZ_DISTRIBUTION2D, m_arrayBinding)                           \
    QZ_BOOKKEEPING(X, QZ_DISTRIBUTION2D)                                                                  \
    X(QZ_DISTRIBUTION3D, m_equationsSetUp) X(QZ_DISTRIBUTION3D, m_arrayBinding)                           \
    QZ_BOOKKEEPING(X, QZ_DISTRIBUTION3D)                                                                  \
    X(QZ_MULTIPORT<QZ_CONTROLPORT>, CONNECTION) X(QZ_MULTIPORT<QZ_GENERICPORT>, CONNECTION)               \
    X(QZ_MULTIPORT<QZ_CONNECTIONPORT>, CONNECTION)                                                        \
    X(QZ_InterpolateBase, m_elementCount) X(QZ_InterpolateBase, m_dimsLeft)                               \
    X(QZ_InterpolateBase, m_dimCursor) X(QZ_InterpolateBase, m_firstOutputDim) X(QZ_InterpolateBase, m_dims) \
    X(QZ_InterpolateBase, m_arg) X(QZ_InterpolateBase, m_words) X(QZ_InterpolateBase, m_offsets)          \
    X(QZ_InterpolateBase, m_sizing) X(QZ_InterpolateBase, m_byReference)                                  \
    X(QZ_InterpolateBase, m_constants) X(QZ_InterpolateBase, m_rows) X(QZ_InterpolateBase, m_cols)        \
    X(QZ_InterpolateBase, m_badCallSite) X(QZ_InterpolateBase, m_storesRefused)                           \
    X(QZ_FirstUse<QZ_Value>, storage) X(QZ_FirstUse<QZ_Value>, guard) X(QZ_FirstUse<QZ_Value>, build)     \
    X(QZ_FirstUse<QZ_StrSetValue>, storage) X(QZ_FirstUse<QZ_StrSetValue>, guard)                         \
    X(QZ_FirstUse<QZ_StrSetValue>, build)                                                                 \
    X(QZ_FirstUse<QZ_SetValue>, storage) X(QZ_FirstUse<QZ_SetValue>, guard) X(QZ_FirstUse<QZ_SetValue>, build)

// Every virtual operation a host class declares, but the destructors, in
// the order declared: X(class, operation), P(class, operation) for a
// protected one or, for one of several of that name, O(class, operation,
// its type).
#define QZ_HOST_OPERATIONS(X, P, O)                                                                       \
    X(QZ_Update, DependencyChanged) X(QZ_Update, DependencyGone)                                          \
    X(QZ_Containable, KindName) X(QZ_Containable, AsContainer)                                            \
    P(QZ_VarParamProp, Accept) P(QZ_VarParamProp, AcceptFromUser) P(QZ_VarParamProp, ValueStored)         \
    X(QZ_Type, QZ_DefaultDESCRIPTION) X(QZ_Type, ContainerDerivesFrom)                                    \
    X(QZ_Container, SetDims) X(QZ_Container, ExecuteAssignments) X(QZ_Container, ComponentList)           \
    X(QZ_Container, IsConnected)                                                                          \
    X(QZ_ModelType, SetUpEquations) X(QZ_ModelType, JacPattern) X(QZ_ModelType, Residuals)                \
    X(QZ_ModelType, Jacobian)                                                                             \
    X(QZ_PortType, DumpStructure) X(QZ_PortType, PortCount) X(QZ_PortType, GetPort)                       \
    X(QZ_PortType, CreateConnectionPort) X(QZ_PortType, FindConnectionPort)                               \
    X(QZ_ExternalBase, ExternalTypeName)                                                                  \
    X(QZ_VirtualBase, NewDefaultVirtual) X(QZ_VirtualBase, VirtualBaseType)                               \
    X(QZ_GlobalStructureRefBase, CreateDummyInstance) X(QZ_GlobalStructureRefBase, CheckCompatibleStructureType) \
    X(QZ_Matrix, NewElement) X(QZ_Matrix, NewElements) X(QZ_Matrix, CreateMissingArrayElement)            \
    X(QZ_Matrix, PortCount) X(QZ_Matrix, GetPort)                                                         \
    X(QZ_VarParam, QZ_DefaultVALUE) X(QZ_VarParam, QZ_DefaultVALID) X(QZ_VarParam, QZ_DefaultLOWER)       \
    X(QZ_VarParam, QZ_DefaultUPPER) X(QZ_VarParam, QZ_DefaultTAG) X(QZ_VarParam, QZ_DefaultUNITS)         \
    X(QZ_VarParam, QZ_DefaultPHYSICALQUANTITY) X(QZ_VarParam, QZ_DefaultBASEUOMNAME)                      \
    X(QZ_VarParam, QZ_PQCol) X(QZ_VarParam, QZ_PQRow) X(QZ_VarParam, IsVariable)                          \
    O(QZ_DynamicProcExtensions, Argument, void())                                                         \
    O(QZ_DynamicProcExtensions, Argument, void(QZ_VarParam&))                                             \
    O(QZ_DynamicProcExtensions, Argument, void(double))                                                   \
    O(QZ_DynamicProcExtensions, Argument, void(QZ_IntegerSetIter&))                                       \
    O(QZ_DynamicProcExtensions, Argument, void(int))                                                      \
    O(QZ_DynamicProcExtensions, Argument, void(QZ_StringSetIter&))                                        \
    O(QZ_DynamicProcExtensions, Argument, void(const char*))                                              \
    X(QZ_DynamicProcExtensions, LastArgument)                                                             \
    O(QZ_DynamicProcExtensions, NZAndEqnContribution, int(QZ_StructureTypeEx*, int, int&))                \
    O(QZ_DynamicProcExtensions, NZAndEqnContribution, int(QZ_ModelTypeEx*, int, int&))                    \
    O(QZ_DynamicProcExtensions, CreateEquationsAndSetGroup,                                               \
      void(int, int, std::int64_t*&, std::int64_t*&, int&, QZ_StructureTypeEx*, const char*, int))        \
    O(QZ_DynamicProcExtensions, CreateEquationsAndSetGroup,                                               \
      void(int, int, std::int64_t*&, std::int64_t*&, int&, QZ_ModelTypeEx*, const char*, int))            \
    X(QZ_DynamicProcExtensions, SetDimensionSize) X(QZ_DynamicProcExtensions, Element)                    \
    X(QZ_ProcComponentList, BeginPropertiesCall) X(QZ_ProcComponentList, EndPropertiesCall)               \
    X(QZ_UpdateController, ValueChanged)                                                                  \
    X(QZ_ProcedureType, Destroy) X(QZ_ProcedureType, Name) X(QZ_ProcedureType, ProcedureName)             \
    X(QZ_ProcedureType, DLLName) X(QZ_ProcedureType, ComponentListName) X(QZ_ProcedureType, Jacobian)     \
    X(QZ_ProcedureType, Residuals) X(QZ_ProcedureType, Precall) X(QZ_ProcedureType, Postcall)             \
    X(QZ_ProcedureType, OutputVar) X(QZ_ProcedureType, InitializeCStrings)

// The protected operations, named from a class that opens them.
struct OpenQZ_VarParamProp : QZ_VarParamProp {
    using QZ_VarParamProp::Accept;
    using QZ_VarParamProp::AcceptFromUser;
    using QZ_VarParamProp::ValueStored;
};

template <class C, class F>
using MemberOf = F C::*;

std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? text.get() : name;
}

// "slot N" of a pointer to a virtual operation: in the Itanium C++ ABI its
// first word is one more than the operation's offset in the virtual table,
// its second the adjustment of the object's address (0 for a primary base).
template <class F>
std::string Slot(F operation) {
    static_assert(sizeof operation == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &operation, sizeof words);
    if ((words[0] & 1) == 0) return "not virtual";
    std::string slot = "slot " + std::to_string((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
    return words[1] ? slot + " from " + std::to_string(words[1]) : slot;
}

template <class F>
std::string OperationLine(const char* name, F operation) {
    return std::string(name) + " " + Demangled(typeid(F).name()) + ": " + Slot(operation) + "\n";
}

std::string Operations() {
    std::string out;
#define QZ_OPERATION(C, F) out += OperationLine(#C "::" #F, &C::F);
#define QZ_PROTECTED(C, F) out += OperationLine(#C "::" #F, &Open##C::F);
#define QZ_OVERLOAD(C, F, T) out += OperationLine(#C "::" #F, static_cast<MemberOf<C, T>>(&C::F));
    QZ_HOST_OPERATIONS(QZ_OPERATION, QZ_PROTECTED, QZ_OVERLOAD)
#undef QZ_OPERATION
#undef QZ_PROTECTED
#undef QZ_OVERLOAD
    return out;
}

// The offset of a data member in its class: in the Itanium C++ ABI a pointer
// to a data member is that offset.
template <class C, class T>
std::ptrdiff_t OffsetOf(T C::*member) {
    static_assert(sizeof member == sizeof(std::ptrdiff_t));
    std::ptrdiff_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    return offset;
}

// A data member as noted: its class, its offset there, its size and its
// alignment.
struct NotedMember {
    const char* name;
    const std::type_info* owner;
    std::ptrdiff_t offset;
    std::size_t size;
    std::size_t align;
};

std::vector<NotedMember>& NotedMembers() {
    static std::vector<NotedMember> members;
    return members;
}

template <class C, class T>
bool Note(const char* name, T C::*member) {
    NotedMembers().push_back({name, &typeid(C), OffsetOf(member), sizeof(T), alignof(T)});
    return true;
}

// The name of a member as a template argument.
template <std::size_t N>
struct MemberName {
    consteval MemberName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// Notes a member as the program starts. Each is named in an explicit
// instantiation of this template, where the access to the names of the
// template arguments is not checked: the private and protected members are
// named as the public ones.
template <MemberName Name, auto Member>
struct Noted {
    static inline const bool noted = Note(Name.text, Member);
};

#define QZ_NOTE(C, M) template struct Noted<#C "::" #M, &C::M>;
QZ_HOST_MEMBERS(QZ_NOTE)
QZ_MODEL_MEMBERS(QZ_NOTE)
// The keyed arrays' key sets and the distributions' members, from the
// library's lists.
#define QZ_KEYED(NAME, ...) QZ_NOTE(QZ_BASE_##NAME, m_keys)
#include "framework/keyed_array_names.h"
#undef QZ_KEYED
#define QZ_NOTE_DISTRIBUTION1D(TYPE, NAME, ...) QZ_NOTE(QZ_DISTRIBUTION1D, NAME)
#define QZ_NOTE_DISTRIBUTION2D(TYPE, NAME, ...) QZ_NOTE(QZ_DISTRIBUTION2D, NAME)
#define QZ_NOTE_DISTRIBUTION3D(TYPE, NAME, ...) QZ_NOTE(QZ_DISTRIBUTION3D, NAME)
QZ_DISTRIBUTION1D_MEMBERS(QZ_NOTE_DISTRIBUTION1D)
QZ_DISTRIBUTION2D_MEMBERS(QZ_NOTE_DISTRIBUTION2D)
QZ_DISTRIBUTION3D_MEMBERS(QZ_NOTE_DISTRIBUTION3D)
#undef QZ_NOTE_DISTRIBUTION1D
#undef QZ_NOTE_DISTRIBUTION2D
#undef QZ_NOTE_DISTRIBUTION3D
#undef QZ_NOTE

// A class's data size, its size without the tail padding: where a class
// derived from it places its first member (the "dsize" of the Itanium C++
// ABI), read from such a class. A class marked final has none.
template <class C>
struct Derived : C {
    char first;
};

template <class C>
std::ptrdiff_t DataSize() {
    if constexpr (std::is_final_v<C>) {
        return -1;
    } else {
        return OffsetOf(&Derived<C>::first);
    }
}

// A shared library as the loader has it: the one that defines `symbol`.
class Loaded {
public:
    explicit Loaded(const void* symbol) {
        Dl_info info{};
        if (dladdr(symbol, &info) && info.dli_fname) m_handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    }
    ~Loaded() {
        if (m_handle) dlclose(m_handle);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    void* Handle() const { return m_handle; }

private:
    void* m_handle = nullptr;
};

// The virtual table of class `C` in `library`: the offset to the top of each
// part (the class, then each further base with a table of its own) and its
// number of slots ("0: 23 slots, -64: 3 slots"); "none" where the library
// exports no table for it.
std::string TableOf(void* library, const std::type_info& type) {
    const std::string symbol = std::string("_ZTV") + type.name();
    void* table = library ? dlsym(library, symbol.c_str()) : nullptr;
    Dl_info info{};
    void* symbolEntry = nullptr;
    if (!table || !dladdr1(table, &info, &symbolEntry, RTLD_DL_SYMENT) || !symbolEntry) return "none";
    const auto* entry = static_cast<const ElfW(Sym)*>(symbolEntry);
    const auto* words = static_cast<const std::intptr_t*>(table);
    std::size_t count = entry->st_size / sizeof(std::intptr_t);
#ifdef QZ_ADDRESS_SANITIZER
    // The sanitizer pads each table, its symbol's size with it.
    for (std::size_t k = 0; k < count; ++k)
        if (__asan_address_is_poisoned(words + k)) count = k;
#endif
    // Each part opens with its offset to the top and the class's type
    // information; every other word is a slot.
    std::string out;
    int slots = -1;
    for (std::size_t k = 0; k + 1 < count; ++k) {
        if (words[k + 1] != words[1]) continue;
        if (slots >= 0) out += std::to_string(slots) + " slots, ";
        out += std::to_string(words[k]) + ": ";
        slots = 0;
        for (std::size_t j = k + 2; j < count && !(j + 1 < count && words[j + 1] == words[1]); ++j) ++slots;
    }
    return out + std::to_string(slots) + " slots";
}

// What the record holds of a class, and what the second test needs of it.
struct ClassLayout {
    std::string name;
    const std::type_info* type;
    std::size_t size;
    std::ptrdiff_t dataSize;  // -1: final
    std::size_t align;
    bool polymorphic;
    std::string table;
};

template <class C>
ClassLayout LayoutOf(const char* name, void* library) {
    return {name, &typeid(C), sizeof(C), DataSize<C>(), alignof(C), std::is_polymorphic_v<C>,
            TableOf(library, typeid(C))};
}

std::vector<ClassLayout> HostClasses() {
    const Loaded runtime(reinterpret_cast<const void*>(&qzhost::GetAllocStats));
    std::vector<ClassLayout> out;
#define QZ_HOST_CLASS(C) out.push_back(LayoutOf<C>(#C, runtime.Handle()));
    QZ_HOST_CLASSES(QZ_HOST_CLASS)
#undef QZ_HOST_CLASS
    return out;
}

std::vector<ClassLayout> ModelClasses() {
    const Loaded models(reinterpret_cast<const void*>(&QZProc_INTERPOLATEFactory));
    std::vector<ClassLayout> out;
#define QZ_MODEL_CLASS(...) out.push_back(LayoutOf<__VA_ARGS__>(#__VA_ARGS__, models.Handle()));
    QZ_MODEL_CLASSES(QZ_MODEL_CLASS)
#define QZ_MULTIPORT_VARIANT(NAME, P) QZ_MODEL_CLASS(NAME)
    QZ_MULTIPORT_VARIANTS(QZ_MULTIPORT_VARIANT)
#undef QZ_MULTIPORT_VARIANT
#define QZ_KEYED(NAME, ...) QZ_MODEL_CLASS(QZ_BASE_##NAME)
#include "framework/keyed_array_names.h"
#undef QZ_KEYED
#define QZ_TYPED_ARRAY(ARRAY, T) QZ_MODEL_CLASS(ARRAY<T, T>)
#include "framework/typed_array_names.h"
#undef QZ_TYPED_ARRAY
#define QZ_WRAPPERS(...) QZ_MODEL_CLASS(QZ_External<__VA_ARGS__>) QZ_MODEL_CLASS(QZ_Virtual<__VA_ARGS__>)
#define QZ_WRAPPERS_DECLARED(...) QZ_WRAPPERS(__VA_ARGS__)
#include "framework/wrapper_names.h"
#undef QZ_WRAPPERS
#undef QZ_WRAPPERS_DECLARED
#undef QZ_MODEL_CLASS
    return out;
}

// "QZ_Containable size 64 dsize 63 align 8 table 0: 6 slots".
std::string ClassLines(const std::vector<ClassLayout>& classes) {
    std::ostringstream out;
    for (const ClassLayout& c : classes) {
        out << c.name << " size " << c.size << " dsize ";
        if (c.dataSize < 0) out << "none";
        else out << c.dataSize;
        out << " align " << c.align << " table " << c.table << "\n";
    }
    return out.str();
}

// The noted members of a class, by offset.
std::vector<const NotedMember*> MembersOf(const std::type_info& type) {
    std::vector<const NotedMember*> out;
    for (const NotedMember& m : NotedMembers())
        if (*m.owner == type) out.push_back(&m);
    std::sort(out.begin(), out.end(),
              [](const NotedMember* a, const NotedMember* b) { return a->offset < b->offset; });
    return out;
}

// "QZ_Containable::m_parent offset 48 size 8", class by class.
std::string MemberLines(const std::vector<ClassLayout>& classes) {
    std::ostringstream out;
    for (const ClassLayout& c : classes)
        for (const NotedMember* m : MembersOf(*c.type))
            out << m->name << " offset " << m->offset << " size " << m->size << "\n";
    return out.str();
}

std::vector<ClassLayout> ListedClasses() {
    std::vector<ClassLayout> all = HostClasses();
    std::vector<ClassLayout> models = ModelClasses();
    all.insert(all.end(), models.begin(), models.end());
    return all;
}

// Every creatable type of the model library, as the host program lists them
// (kCreatableTypes).
#define QZ_CREATABLE_TYPES(X)                                                                           \
    X(GENERICMODEL) X(SECTIONDATAMODEL) X(GENERICSTRUCTURE) X(GENERICSTREAM) X(GENERICCONTROLSIGNAL)     \
    X(CONTROLSIGNAL) X(GENERICCONNECTION) X(CONNECTION) X(DOMAIN) X(LENGTHDOMAIN) X(ANGLEDOMAIN)         \
    X(DISTRIBUTION1D) X(DISTRIBUTION2D) X(DISTRIBUTION3D)

// "_JacDataDOMAIN size 224 elements 224 of 1 byte": an exported datum as a
// library declares it, and so as the host reads it and a library of one's
// own built before defines it.
template <class T>
std::string EntryLine(const std::string& name) {
    using Element = std::remove_all_extents_t<T>;
    return name + " size " + std::to_string(sizeof(T)) + " elements " + std::to_string(sizeof(T) / sizeof(Element)) +
           " of " + std::to_string(sizeof(Element)) + (sizeof(Element) == 1 ? " byte\n" : " bytes\n");
}

std::string EntryLines() {
    std::string out;
#define QZ_ENTRY_LINES(TYPE)                                                      \
    out += EntryLine<decltype(_Compatibility##TYPE)>("_Compatibility" #TYPE) +   \
           EntryLine<decltype(_JacData##TYPE)>("_JacData" #TYPE) +               \
           EntryLine<decltype(_HostInterface##TYPE)>("_HostInterface" #TYPE);
    QZ_CREATABLE_TYPES(QZ_ENTRY_LINES)
#undef QZ_ENTRY_LINES
    return out;
}

std::string RecordPath() { return std::string(QZ_SOURCE_DIR) + "/tests/host_interface.txt"; }

TEST(HostInterface, IsTheOneRecordedForItsVersion) {
    const std::vector<ClassLayout> host = HostClasses();
    const std::vector<ClassLayout> models = ModelClasses();
    const std::string actual = "interface " + std::to_string(QZ_INTERFACE_VERSION) + "\n\nhost classes\n" +
                               ClassLines(host) + "\nmodel library classes\n" + ClassLines(models) +
                               "\ndata members\n" + MemberLines(host) + MemberLines(models) +
                               "\nvirtual operations\n" + Operations() + "\nexported entries\n" + EntryLines();
    std::ifstream in(RecordPath(), std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << RecordPath();
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (actual == recorded) return;
    const std::string written = std::string(QZ_BIN_DIR) + "/host_interface.actual.txt";
    std::ofstream(written, std::ios::binary) << actual;
    // The first line that differs.
    std::istringstream a(actual), r(recorded);
    std::string lineA, lineR;
    int line = 1;
    for (bool moreA = true, moreR = true; moreA || moreR; ++line) {
        moreA = static_cast<bool>(std::getline(a, lineA));
        moreR = static_cast<bool>(std::getline(r, lineR));
        if (!moreA) lineA = "(nothing)";
        if (!moreR) lineR = "(nothing)";
        if (lineA != lineR) break;
    }
    ADD_FAILURE() << "The host interface differs from " << RecordPath() << " at line " << line
                  << ":\n  recorded: " << lineR << "\n  now:      " << lineA
                  << "\nA library of one's own built against the recorded interface would have the runtime call "
                     "other functions than it names, or read its objects amiss. If the change is meant, raise "
                     "the major version in CMakeLists.txt and write the record anew from "
                  << written << ".";
}

// A stretch of a class's object that something listed takes: the data of a
// base, or the virtual table pointer or a member of the class itself (`own`).
struct Taken {
    std::ptrdiff_t offset;
    std::size_t size;
    std::size_t align;
    std::string what;
    bool own;
};

// What class `c` takes of its object, by offset: the data of its bases (as
// its type information gives them, each a class listed), its virtual table
// pointer where no base at its start brings one, and its members.
std::vector<Taken> TakenBy(const ClassLayout& c, const std::map<std::string, const ClassLayout*>& listed,
                           std::set<std::string>& problems) {
    std::vector<Taken> taken;
    bool tableOfBase = false;
    auto addBase = [&](const std::type_info& type, std::ptrdiff_t offset) {
        const auto found = listed.find(type.name());
        if (found == listed.end()) {
            problems.insert(c.name + " derives from " + Demangled(type.name()) + ", which is not listed");
            return;
        }
        const ClassLayout& base = *found->second;
        taken.push_back({offset, static_cast<std::size_t>(base.dataSize), base.align, "the data of " + base.name, false});
        tableOfBase = tableOfBase || (offset == 0 && base.polymorphic);
    };
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(c.type)) {
        addBase(*single->__base_type, 0);
    } else if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(c.type)) {
        for (unsigned k = 0; k < several->__base_count; ++k) {
            const abi::__base_class_type_info& base = several->__base_info[k];
            if (base.__is_virtual_p()) problems.insert(c.name + " has a virtual base, which the record does not follow");
            else addBase(*base.__base_type, base.__offset());
        }
    }
    if (c.polymorphic && !tableOfBase) taken.push_back({0, sizeof(void*), alignof(void*), "the virtual table pointer", true});
    for (const NotedMember* m : MembersOf(*c.type)) taken.push_back({m->offset, m->size, m->align, m->name, true});
    std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) { return a.offset < b.offset; });
    return taken;
}

std::ptrdiff_t AlignedUp(std::ptrdiff_t offset, std::size_t align) {
    const auto a = static_cast<std::ptrdiff_t>(align);
    return (offset + a - 1) / a * a;
}

// Every byte of a listed class up to its data size is taken by the data of
// a base, its virtual table pointer or a member listed, but the padding that
// the alignment of what follows calls for: so a member left out of the
// lists, or added to a class after them, is seen here even where it moves
// nothing recorded. A class answers for what follows its bases, each base
// for its own data.
TEST(HostInterface, ListsEveryDataMember) {
    const std::vector<ClassLayout> classes = ListedClasses();
    std::map<std::string, const ClassLayout*> listed;
    for (const ClassLayout& c : classes) listed.emplace(c.type->name(), &c);
    std::set<std::string> problems;
    for (const NotedMember& m : NotedMembers())
        if (!listed.count(m.owner->name())) problems.insert(std::string(m.name) + " is of a class not listed");
    for (const ClassLayout& c : classes) {
        std::ptrdiff_t end = 0;
        for (const Taken& t : TakenBy(c, listed, problems)) {
            if (t.own && t.offset != AlignedUp(end, t.align))
                problems.insert(c.name + ": " + t.what + " stands at " + std::to_string(t.offset) +
                                ", what is listed before it ends at " + std::to_string(end));
            end = std::max(end, t.offset + static_cast<std::ptrdiff_t>(t.size));
        }
        // A final class has no data size: its size is that of what it holds,
        // aligned.
        if (c.dataSize >= 0 ? end != c.dataSize : AlignedUp(end, c.align) != static_cast<std::ptrdiff_t>(c.size))
            problems.insert(c.name + ": what is listed ends at " + std::to_string(end) + ", its data at " +
                            (c.dataSize >= 0 ? std::to_string(c.dataSize) : "size " + std::to_string(c.size)));
    }
    std::string text;
    for (const std::string& problem : problems) text += "  " + problem + "\n";
    EXPECT_TRUE(problems.empty()) << "The lists of data members in " << __FILE__
                                  << " leave out members, which the record then misses:\n"
                                  << text;
}

// The record's entries are those of every type the host looks for.
TEST(HostInterface, RecordsTheEntriesOfEveryCreatableType) {
    std::vector<std::string> listed;
#define QZ_LISTED(TYPE) listed.emplace_back(#TYPE);
    QZ_CREATABLE_TYPES(QZ_LISTED)
#undef QZ_LISTED
    EXPECT_EQ(listed, std::vector<std::string>(qztool::kCreatableTypes.begin(), qztool::kCreatableTypes.end()));
}

// The runtime the test runs with carries the record's version in its soname.
TEST(HostInterface, SonameCarriesTheVersion) {
    Dl_info info{};
    ASSERT_TRUE(dladdr(reinterpret_cast<const void*>(&qzhost::GetAllocStats), &info) && info.dli_fname);
    const std::string path = info.dli_fname;
    const std::string soname = "libqzhost.so." + std::to_string(QZ_INTERFACE_VERSION);
    EXPECT_EQ(path.substr(path.size() - std::min(path.size(), soname.size())), soname) << path;
}

}  // namespace

#else

TEST(HostInterface, IsTheOneRecordedForItsVersion) {
    GTEST_SKIP() << "the record holds for 64-bit Linux, where the Itanium C++ ABI lays out the classes";
}

#endif
