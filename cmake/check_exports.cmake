# Checks the export table of the model library, and on Windows its resource:
#   cmake -DNM=<nm> -DLIBRARY=<libqzmodels.so> -DSOURCE_DIR=<repo> -P check_exports.cmake
#   cmake -DOBJDUMP=<objdump> -DCXXFILT=<c++filt> -DLIBRARY=<libqzmodels.dll>
#         -DSOURCE_DIR=<repo> -P check_exports.cmake
# Every creatable type that the sources declare (QZ_DECLARE_CREATABLE) must be
# exported under the plain names <TYPE>Factory, <TYPE>PropertyInfo,
# _Compatibility<TYPE> and _JacData<TYPE>; every member of the 28 keyed
# arrays, of the references and placeholders, of the typed arrays and of the
# procedure types' templates that the library makes, and every data static
# (cmake/exported_classes.cmake), under its decorated name; the library's own
# allocation operators must not be exported; and a DLL must carry one
# resource of type CONTENT, name XML, language 2057 (0x809) and 99 bytes.
foreach(var LIBRARY SOURCE_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "check_exports: ${var} not given")
  endif()
endforeach()
if(NOT NM AND NOT (OBJDUMP AND CXXFILT))
  message(FATAL_ERROR "check_exports: give NM (an ELF library) or OBJDUMP and CXXFILT (a DLL)")
endif()

# Runs a command (its words, then any further execute_process options) and
# puts what it printed into `out`; stops the check when it fails.
function(read_output out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "check_exports: ${command} failed (${status}): ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The exported names, as they stand (`exported`) and demangled (`demangled`).
if(NM)
  foreach(form plain demangled)
    set(flags -D --defined-only)
    if(form STREQUAL "demangled")
      list(APPEND flags -C)
    endif()
    read_output(dump "${NM}" ${flags} "${LIBRARY}")
    # Lines "address type name"; a name may hold blanks and semicolons.
    string(REPLACE ";" "\\;" dump "${dump}")
    string(REGEX MATCHALL "[^\n]+" lines "${dump}")
    set(names "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
        list(APPEND names "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(form STREQUAL "plain")
      set(exported "${names}")
    else()
      set(demangled "${names}")
    endif()
  endforeach()
else()
  read_output(dump "${OBJDUMP}" -p "${LIBRARY}")

  # The exported names: the lines "[   n] name" after "[Ordinal/Name Pointer] Table".
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "check_exports: ${LIBRARY} has no export name table")
  endif()
  string(SUBSTRING "${dump}" ${start} -1 table)
  string(FIND "${table}" "\n\n" end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${table}" 0 ${end} table)
  endif()
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
  set(exported "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
    string(STRIP "${name}" name)
    list(APPEND exported "${name}")
  endforeach()

  # The same names demangled, one a line.
  get_filename_component(work "${LIBRARY}" DIRECTORY)
  list(JOIN exported "\n" text)
  file(WRITE "${work}/exported_names.txt" "${text}\n")
  read_output(text "${CXXFILT}" INPUT_FILE "${work}/exported_names.txt")
  string(REPLACE ";" "\\;" text "${text}")
  string(REGEX MATCHALL "[^\n]+" demangled "${text}")
endif()
list(LENGTH exported export_count)

# The creatable types, as the sources declare them.
file(GLOB_RECURSE headers "${SOURCE_DIR}/framework/*.h" "${SOURCE_DIR}/generic/*.h" "${SOURCE_DIR}/domain/*.h"
     "${SOURCE_DIR}/distribution1d/*.h" "${SOURCE_DIR}/distribution2d/*.h" "${SOURCE_DIR}/distribution3d/*.h")
set(types "")
foreach(header IN LISTS headers)
  file(STRINGS "${header}" lines REGEX "^QZ_DECLARE_CREATABLE\\(")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^QZ_DECLARE_CREATABLE\\(([A-Z0-9_]+),.*" "\\1" type "${line}")
    list(APPEND types "${type}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES types)
list(SORT types)
list(LENGTH types type_count)

set(problems "")
if(type_count EQUAL 0)
  list(APPEND problems "no creatable type found in the sources")
endif()
foreach(type IN LISTS types)
  foreach(name "${type}Factory" "${type}PropertyInfo" "_Compatibility${type}" "_JacData${type}")
    list(FIND exported "${name}" at)
    if(at EQUAL -1)
      list(APPEND problems "not exported: ${name}")
    endif()
  endforeach()
endforeach()
# std::size_t and std::int64_t, demangled: 64 bits are an (unsigned) long on
# Linux and an (unsigned) long long on Windows.
if(NM)
  set(QZ_SIZE_T "unsigned long")
  set(QZ_INT64 "long")
else()
  set(QZ_SIZE_T "unsigned long long")
  set(QZ_INT64 "long long")
endif()
include("${SOURCE_DIR}/cmake/exported_classes.cmake")
list(LENGTH QZ_REQUIRED_MEMBERS required_count)
math(EXPR last "${required_count} - 1")
foreach(i RANGE ${last})
  list(GET QZ_REQUIRED_MEMBERS ${i} name)
  list(GET QZ_REQUIRED_OWNERS ${i} owner)
  list(FIND demangled "${name}" at)
  if(at EQUAL -1)
    list(APPEND problems "not exported (${owner}): ${name}")
  endif()
endforeach()
# The allocation operators (size_t is unsigned long on Linux, unsigned long
# long on Windows).
foreach(name _Znwm _Znam _ZnwmRKSt9nothrow_t _ZnamRKSt9nothrow_t
             _Znwy _Znay _ZdlPv _ZdaPv _ZdlPvm _ZdaPvm _ZdlPvy _ZdaPvy _ZnwyRKSt9nothrow_t _ZnayRKSt9nothrow_t)
  list(FIND exported "${name}" at)
  if(NOT at EQUAL -1)
    list(APPEND problems "the library's allocation operator ${name} is exported")
  endif()
endforeach()

# The resource directory of a DLL: type CONTENT, name XML, language 0x809,
# 0x63 bytes. (An ELF library carries the same text as data.)
if(OBJDUMP)
  string(FIND "${dump}" "The .rsrc Resource Directory section" rsrc)
  if(rsrc EQUAL -1)
    list(APPEND problems "no resource section")
  else()
    string(SUBSTRING "${dump}" ${rsrc} -1 resources)
    if(NOT resources MATCHES "name: [^\n]*: CONTENT,[^\n]*\n[^\n]*\n[^\n]*name: [^\n]*: XML,[^\n]*\n[^\n]*\n[^\n]*ID: 0x0*809,[^\n]*\n[^\n]*Size: 0x0*63,")
      list(APPEND problems "no resource CONTENT/XML of language 0x809 (2057) and 0x63 (99) bytes:\n${resources}")
    endif()
    string(REGEX MATCHALL "Leaf:" leaves "${resources}")
    list(LENGTH leaves leaf_count)
    if(NOT leaf_count EQUAL 1)
      list(APPEND problems "${leaf_count} resources instead of one")
    endif()
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check_exports: ${LIBRARY}:\n  ${text}")
endif()
list(JOIN types " " type_text)
list(LENGTH QZ_WRAPPED_TYPES wrapped_count)
list(LENGTH QZ_TYPED_ARRAYS typed_count)
list(LENGTH QZ_PROCEDURE_TEMPLATES procedure_count)
message(STATUS "check_exports: ${LIBRARY}: ${export_count} exported names; "
               "all four entries of ${type_count} types (${type_text}); ${required_count} members of the "
               "28 keyed arrays, the references and placeholders of ${wrapped_count} types, "
               "${typed_count} typed arrays, the procedure templates (${procedure_count}), and the data statics")
if(OBJDUMP)
  message(STATUS "check_exports: resource CONTENT/XML 2057, 99 bytes")
endif()
