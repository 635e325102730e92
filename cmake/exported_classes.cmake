# The exported members that a model library of its own links against, by
# their demangled names (included by check_exports.cmake, which sets
# QZ_SIZE_T and QZ_INT64 to the demangled std::size_t and std::int64_t of the
# library's system): every member of the 28 keyed arrays, of the references
# and placeholders (framework/wrapper_names.h) and of the typed arrays
# (framework/typed_array_names.h), of the port arrays and of the multiport
# bases, and every public member of the procedure types' templates
# (framework/interpolate.h) that the library makes, and every data static of
# the library. Sets QZ_REQUIRED_MEMBERS and, entry for entry,
# QZ_REQUIRED_OWNERS (the class, or "data static").
#
# A module built without optimisation calls every member that it uses, inline
# ones included, from the library that made the instance; so each member is
# named here, the class-level allocation operators too.

# The keyed arrays, one letter per key: I an integer key, S a text key.
set(QZ_KEYED_ARRAYS
  II IS SI SS
  III IIS ISI ISS SII SIS SSI SSS
  IIII IIIS IISI IISS ISII ISIS ISSI ISSS SIII SIIS SISI SISS SSII SSIS SSSI SSSS)

# The data statics: the parameter types' defaults (with the valid lists), the
# domain's union results and the procedure type's argument tables.
set(QZ_DATA_STATICS
  QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALUEDefault
  QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDValue
  QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDDefault
  QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALUEDefault
  QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALIDValue
  QZ_ELEMENTBOUNDARYPARAM_DOMAIN::VALIDDefault
  QZ_NUMSECTIONSPARAM_DOMAIN::VALUEDefault
  QZ_NUMSECTIONSPARAM_DOMAIN::LOWERDefault
  QZ_POLYPOINTSPARAM_DOMAIN::VALUEDefault
  QZ_POLYPOINTSPARAM_DOMAIN::LOWERDefault
  QZ_ANGLEPARAMETER::PHYSICALQUANTITYDefault
  QZ_ANGLEPARAMETER::BASEUOMNAMEDefault
  QZ_LENGTHPARAMETER::PHYSICALQUANTITYDefault
  QZ_LENGTHPARAMETER::BASEUOMNAMEDefault
  QZ_DOMAIN::UnionFn0000000007B9D100Result
  QZ_DOMAIN::UnionFn0000000007B9DDC0Result
  QZProc_INTERPOLATE::nDims
  QZProc_INTERPOLATE::iTypes
  QZProc_INTERPOLATE::bIsVar)

set(QZ_REQUIRED_MEMBERS ${QZ_DATA_STATICS})
set(QZ_REQUIRED_OWNERS "")
foreach(name IN LISTS QZ_DATA_STATICS)
  list(APPEND QZ_REQUIRED_OWNERS "data static")
endforeach()
if(NOT QZ_SIZE_T OR NOT QZ_INT64)
  message(FATAL_ERROR "exported_classes: QZ_SIZE_T or QZ_INT64 not set")
endif()
# qz_require_members(OWNER MEMBER...): OWNER's members, each required.
function(qz_require_members owner)
  set(members ${QZ_REQUIRED_MEMBERS})
  set(owners ${QZ_REQUIRED_OWNERS})
  foreach(member IN LISTS ARGN)
    list(APPEND members "${member}")
    list(APPEND owners "${owner}")
  endforeach()
  set(QZ_REQUIRED_MEMBERS "${members}" PARENT_SCOPE)
  set(QZ_REQUIRED_OWNERS "${owners}" PARENT_SCOPE)
endfunction()
# The class-level allocation operators of a class template (QZ_LIBRARY_ALLOCATION).
function(qz_allocation_members out c)
  set(${out}
    "${c}::operator new(${QZ_SIZE_T})"
    "${c}::operator new(${QZ_SIZE_T}, std::nothrow_t const&)"
    "${c}::operator new(${QZ_SIZE_T}, void*)"
    "${c}::operator delete(void*)"
    "${c}::operator delete(void*, std::nothrow_t const&)"
    "${c}::operator delete(void*, void*)"
    PARENT_SCOPE)
endfunction()

foreach(letters IN LISTS QZ_KEYED_ARRAYS)
  # QZ_BASE_SI is QZ_KeyedBase<(QZ_KeyKind)1, (QZ_KeyKind)0>; its keys are
  # (char const*, int) and it takes one QZ_Set& per key.
  string(LENGTH "${letters}" n)
  math(EXPR last "${n} - 1")
  set(kinds "")
  set(keys "")
  set(sets "")
  foreach(k RANGE ${last})
    string(SUBSTRING "${letters}" ${k} 1 letter)
    if(letter STREQUAL "I")
      list(APPEND kinds "(QZ_KeyKind)0")
      list(APPEND keys "int")
    else()
      list(APPEND kinds "(QZ_KeyKind)1")
      list(APPEND keys "char const*")
    endif()
    list(APPEND sets "QZ_Set&")
  endforeach()
  list(JOIN kinds ", " kinds)
  list(JOIN keys ", " keys)
  list(JOIN sets ", " sets)
  set(c "QZ_KeyedBase<${kinds}>")
  list(APPEND QZ_REQUIRED_MEMBERS
    "${c}::QZ_KeyedBase()"
    "${c}::QZ_KeyedBase(${c} const&)"
    "${c}::QZ_KeyedBase(${c}&&)"
    "${c}::~QZ_KeyedBase()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::SetDim(${sets})"
    "${c}::Find(${keys})"
    "${c}::BuildIndexString(${keys})"
    "${c}::NewElements()"
    "${c}::CreateMissingArrayElement(char const*)"
    "vtable for ${c}"
    "typeinfo for ${c}")
  foreach(i RANGE 12)
    list(APPEND QZ_REQUIRED_OWNERS "QZ_BASE_${letters}")
  endforeach()
  qz_allocation_members(allocation "${c}")
  qz_require_members("QZ_BASE_${letters}" ${allocation})
endforeach()

# The demangled name of template INSTANCE of argument ARG: a closing angle
# bracket of the argument is set apart from the instance's own.
function(qz_instance_name out instance arg)
  if(arg MATCHES ">$")
    set(${out} "${instance}<${arg} >" PARENT_SCOPE)
  else()
    set(${out} "${instance}<${arg}>" PARENT_SCOPE)
  endif()
endfunction()

# The reference and placeholder of every type in the library's list.
file(STRINGS "${SOURCE_DIR}/framework/wrapper_names.h" wrapper_lines REGEX "^QZ_WRAPPERS(_DECLARED)?\\(")
set(QZ_WRAPPED_TYPES "")
foreach(line IN LISTS wrapper_lines)
  string(REGEX REPLACE "^QZ_WRAPPERS(_DECLARED)?\\((.*)\\)$" "\\2" type "${line}")
  list(APPEND QZ_WRAPPED_TYPES "${type}")
endforeach()
foreach(type IN LISTS QZ_WRAPPED_TYPES)
  qz_instance_name(c QZ_External "${type}")
  qz_allocation_members(allocation "${c}")
  qz_require_members("${c}"
    "${c}::QZ_External()"
    "${c}::QZ_External(${c} const&)"
    "${c}::QZ_External(${c}&&)"
    "${c}::~QZ_External()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::operator*()"
    "${c}::ExternalTypeName()"
    "vtable for ${c}"
    "typeinfo for ${c}"
    ${allocation})
  qz_instance_name(c QZ_Virtual "${type}")
  qz_allocation_members(allocation "${c}")
  qz_require_members("${c}"
    "${c}::QZ_Virtual()"
    "${c}::~QZ_Virtual()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::operator*()"
    "${c}::NewDefaultVirtual()"
    "${c}::VirtualBaseType()"
    "vtable for ${c}"
    "typeinfo for ${c}"
    ${allocation})
endforeach()

# The typed arrays that the library's types hold.
file(STRINGS "${SOURCE_DIR}/framework/typed_array_names.h" typed_lines REGEX "^QZ_TYPED_ARRAY\\(")
set(QZ_TYPED_ARRAYS "")
foreach(line IN LISTS typed_lines)
  string(REGEX REPLACE "^QZ_TYPED_ARRAY\\(([A-Z_]+), ([A-Z_]+)\\)$" "\\1;\\2" parts "${line}")
  list(GET parts 0 array)
  list(GET parts 1 element)
  set(c "${array}<${element}, ${element}>")
  list(APPEND QZ_TYPED_ARRAYS "${c}")
  # QZ_ARRAY_II: two integer keys.
  string(REGEX REPLACE "^QZ_ARRAY_" "" letters "${array}")
  string(REGEX REPLACE "I" ", int" keys "${letters}")
  string(SUBSTRING "${keys}" 2 -1 keys)
  qz_allocation_members(allocation "${c}")
  qz_require_members("${c}"
    "${c}::${array}()"
    "${c}::${array}(${c} const&)"
    "${c}::${array}(${c}&&)"
    "${c}::~${array}()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::operator*()"
    "${c}::v()"
    "${c}::operator()(${keys})"
    "${c}::NewElement()"
    "vtable for ${c}"
    "typeinfo for ${c}"
    ${allocation})
endforeach()

# The port arrays and multiport bases that the library makes
# (generic/port_array.cpp, generic/multiport.cpp).
foreach(port QZ_CONTROLPORT QZ_GENERICPORT QZ_CONNECTIONPORT)
  set(c "QZ_ARRAY_S<${port}, ${port}>")
  qz_allocation_members(allocation "${c}")
  qz_require_members("${c}"
    "${c}::QZ_ARRAY_S()"
    "${c}::QZ_ARRAY_S(${c} const&)"
    "${c}::QZ_ARRAY_S(${c}&&)"
    "${c}::~QZ_ARRAY_S()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::operator*()"
    "${c}::v()"
    "${c}::operator()(char const*)"
    "${c}::NewElement()"
    "vtable for ${c}"
    "typeinfo for ${c}"
    ${allocation})
  set(c "QZ_MULTIPORT<${port}>")
  qz_allocation_members(allocation "${c}")
  qz_require_members("${c}"
    "${c}::QZ_MULTIPORT()"
    "${c}::~QZ_MULTIPORT()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::operator*()"
    "${c}::CreateConnectionPort(char const*, unsigned int)"
    "${c}::FindConnectionPort(char const*)"
    "vtable for ${c}"
    "typeinfo for ${c}"
    ${allocation})
endforeach()

# The procedure types' templates that the library makes and exports
# (framework/interpolate.h), each with every public member: the
# construction, the inspection, the argument interface, the table, the call
# and the packing.
file(STRINGS "${SOURCE_DIR}/framework/interpolate.h" procedure_lines
     REGEX "^extern template class QZ_EXPORT QZ_ProcedureTemplate<.*>;$")
set(QZ_PROCEDURE_TEMPLATES "")
foreach(line IN LISTS procedure_lines)
  string(REGEX REPLACE "^extern template class QZ_EXPORT (.*);$" "\\1" c "${line}")
  list(APPEND QZ_PROCEDURE_TEMPLATES "${c}")
endforeach()
if(NOT QZ_PROCEDURE_TEMPLATES)
  message(FATAL_ERROR "exported_classes: framework/interpolate.h declares no procedure template instance")
endif()
foreach(c IN LISTS QZ_PROCEDURE_TEMPLATES)
  qz_allocation_members(allocation "${c}")
  qz_require_members("${c}"
    "${c}::QZ_ProcedureTemplate()"
    "${c}::QZ_ProcedureTemplate(${c} const&)"
    "${c}::QZ_ProcedureTemplate(${c}&&)"
    "${c}::~QZ_ProcedureTemplate()"
    "${c}::operator=(${c} const&)"
    "${c}::operator=(${c}&&)"
    "${c}::kArgs"
    "${c}::P()"
    "${c}::P() const"
    "${c}::ByReference(int) const"
    "${c}::GetIntegerArg(int) const"
    "${c}::GetRealArg(int) const"
    "${c}::GetStringArg(int) const"
    "${c}::GetOffsets(int)"
    "${c}::GetOffset(int) const"
    "${c}::SetOffset(${QZ_INT64})"
    "${c}::DimensionSize(int) const"
    "${c}::FirstOutputDim() const"
    "${c}::WordCount() const"
    "${c}::Sizing() const"
    "${c}::CallSiteFits() const"
    "${c}::Rows() const"
    "${c}::Cols() const"
    "${c}::Argument()"
    "${c}::Argument(QZ_VarParam&)"
    "${c}::Argument(double)"
    "${c}::Argument(QZ_IntegerSetIter&)"
    "${c}::Argument(int)"
    "${c}::Argument(QZ_StringSetIter&)"
    "${c}::Argument(char const*)"
    "${c}::LastArgument()"
    "${c}::NZAndEqnContribution(QZ_StructureTypeEx*, int, int&)"
    "${c}::NZAndEqnContribution(QZ_ModelTypeEx*, int, int&)"
    "${c}::CreateEquationsAndSetGroup(int, int, ${QZ_INT64}*&, ${QZ_INT64}*&, int&, QZ_StructureTypeEx*, char const*, int)"
    "${c}::CreateEquationsAndSetGroup(int, int, ${QZ_INT64}*&, ${QZ_INT64}*&, int&, QZ_ModelTypeEx*, char const*, int)"
    "${c}::SetDimensionSize(${QZ_INT64})"
    "${c}::Element(QZ_VarParam&)"
    "${c}::Jacobian(double*, int&)"
    "${c}::Residuals(double*, int&)"
    "${c}::InitializeCStrings()"
    "${c}::CallFn(int, bool)"
    "${c}::PackInputVars()"
    "${c}::PackOutputVars()"
    "${c}::PackVal(int)"
    "${c}::PackVal(double)"
    "${c}::PackVal(char const*)"
    "${c}::PackVarInteger()"
    "${c}::PackVarReal()"
    "${c}::PackVarString()"
    "${c}::UnpackInputVars()"
    "${c}::CreateDerivatives()"
    "${c}::NegateDerivatives()"
    "vtable for ${c}"
    "typeinfo for ${c}"
    ${allocation})
endforeach()
