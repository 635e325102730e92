# The exported members that a model library of its own links against, by
# their demangled names (included by check_exports.cmake): every member of the
# 28 keyed arrays and every data static of the library. Sets
# QZ_REQUIRED_MEMBERS and, entry for entry, QZ_REQUIRED_OWNERS (the keyed
# array's name, or "data static").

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
endforeach()
