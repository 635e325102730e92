# Builds a model library of its own against the installed files of a build
# and runs it:
#   cmake -DBUILD_DIR=<build> -DSOURCE=<its sources> -DWORK_DIR=<folder>
#         -DGENERATOR=<generator> -DHOST_PROGRAM=<qzhostprog>
#         [-DCXX_COMPILER=<compiler>] [-DCXX_LAUNCHER=...] [-DCXX_FLAGS=...]
#         [-DLINK_FLAGS=...] [-DBUILD_TYPE=<type>] [-DTOOLCHAIN=<file>]
#         [-DEMULATOR=<command, its words joined by |>] -DPACKAGE_VERSION=<X.Y.Z>
#         [-DOTHER_INTERFACE_LIBRARY=<a library built for another interface>]
#         -P external_library_check.cmake
# 1. cmake --install the build into WORK_DIR/install; find_package finds the
#    installed package for a request of its own version or an earlier one
#    of the same major number, and for no other;
# 2. copy the sources to WORK_DIR/source, out of the source tree, and build
#    them in WORK_DIR/build with CMake's defaults (C++ with GNU extensions,
#    and no build type unless BUILD_TYPE is given), finding the model library
#    with find_package and CMAKE_PREFIX_PATH only; TOOLCHAIN cross-builds;
# 3. on Linux, the new library defines no reference or placeholder of the
#    model library's types (it uses the exported ones);
# 4. its host program loads the new library by file name, makes its type
#    through the factory and runs the passes, then again under every number
#    of refused allocations (qztrays_drive); given OTHER_INTERFACE_LIBRARY,
#    it refuses that library at load, naming both interfaces;
# 5. the host program's `types` command lists the type, and none of the
#    built-in types (as many as it counts in the model library itself).
# With EMULATOR (a Windows build run under wine) both programs run through it
# and find the installed DLLs through WINEPATH.
foreach(var BUILD_DIR SOURCE WORK_DIR GENERATOR HOST_PROGRAM PACKAGE_VERSION)
  if(NOT ${var})
    message(FATAL_ERROR "external_library_check: ${var} not given")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "external_library_check: ${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(install_dir "${WORK_DIR}/install")
run("installing ${BUILD_DIR}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${install_dir}")

# The installed version file: each request is configured in a project of
# its own that only asks for the package.
string(REPLACE "." ";" parts "${PACKAGE_VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
math(EXPR next_major "${major} + 1")
math(EXPR next_minor "${minor} + 1")
set(earlier_major "")
if(major GREATER 0)
  math(EXPR earlier_major "${major} - 1")
endif()
foreach(request "${major}" "${major}.0" "${PACKAGE_VERSION}" "${major}.${next_minor}" "${next_major}" "${next_major}.0"
                "${earlier_major}")
  if(request STREQUAL "")
    continue()
  endif()
  set(asking "${WORK_DIR}/version/${request}")
  file(MAKE_DIRECTORY "${asking}")
  file(WRITE "${asking}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.20)\nproject(asking NONE)\nfind_package(qzmodels ${request} CONFIG)\n"
    "message(STATUS \"qzmodels \${qzmodels_FOUND} \${qzmodels_VERSION}\")\n")
  run("asking for qzmodels ${request}" ${CMAKE_COMMAND} -S "${asking}" -B "${asking}/build"
      -DCMAKE_PREFIX_PATH=${install_dir} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
  if(request VERSION_LESS_EQUAL PACKAGE_VERSION AND NOT request VERSION_LESS "${major}")
    set(expected "qzmodels 1 ${PACKAGE_VERSION}")
  else()
    set(expected "qzmodels 0 ")
  endif()
  string(FIND "${run_output}" "-- ${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "external_library_check: asking for qzmodels ${request} of ${PACKAGE_VERSION} "
                        "does not give \"${expected}\":\n${run_output}")
  endif()
endforeach()

file(COPY "${SOURCE}/" DESTINATION "${WORK_DIR}/source")
set(options -G "${GENERATOR}" -DCMAKE_PREFIX_PATH=${install_dir} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
# Flags only when given: an empty one would replace the toolchain's own
# (the Windows toolchain links the runtime in statically).
if(CXX_FLAGS)
  list(APPEND options "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
endif()
if(LINK_FLAGS)
  list(APPEND options "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" "-DCMAKE_SHARED_LINKER_FLAGS=${LINK_FLAGS}")
endif()
foreach(setting CXX_COMPILER CXX_COMPILER_LAUNCHER=CXX_LAUNCHER BUILD_TYPE TOOLCHAIN_FILE=TOOLCHAIN)
  string(REPLACE "=" ";" setting "${setting}")
  list(GET setting 0 name)
  list(GET setting -1 var)
  if(${var})
    list(APPEND options -DCMAKE_${name}=${${var}})
  endif()
endforeach()
run("configuring the library of its own" ${CMAKE_COMMAND} -S "${WORK_DIR}/source" -B "${WORK_DIR}/build" ${options})
run("building the library of its own" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")

if(TOOLCHAIN)
  string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
  set(library "${WORK_DIR}/build/libqztrays.dll")
  set(driver "${WORK_DIR}/build/qztrays_drive.exe")
  # The programs find the installed DLLs on wine's search path.
  set(launch ${CMAKE_COMMAND} -E env "WINEPATH=${install_dir}/bin" ${EMULATOR})
else()
  set(library "${WORK_DIR}/build/libqztrays.so")
  set(driver "${WORK_DIR}/build/qztrays_drive")
  set(launch "")
endif()
if(NOT TOOLCHAIN)
  # The references and placeholders of our types are the model library's
  # (framework/exported_wrappers.h): the new library defines none of them.
  find_program(NM nm REQUIRED)
  run("listing the symbols of ${library}" "${NM}" -D -C --defined-only "${library}")
  string(REPLACE "\n" ";" copies "${run_output}")
  list(FILTER copies INCLUDE REGEX "QZ_(External|Virtual)<")
  if(copies)
    list(JOIN copies "\n  " text)
    message(FATAL_ERROR "external_library_check: ${library} defines wrappers of its own:\n  ${text}")
  endif()
endif()
run("driving TRAYS" ${launch} "${driver}" "${library}")
message(STATUS "${run_output}")
if(OTHER_INTERFACE_LIBRARY)
  # The example's loading refuses a library built for another interface.
  execute_process(COMMAND ${launch} "${driver}" "${OTHER_INTERFACE_LIBRARY}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(status EQUAL 0 OR NOT err MATCHES "built for host interface [0-9]+.*, but this host runtime is interface [0-9]+; rebuild the library against the installed qzmodels package")
    message(FATAL_ERROR "external_library_check: ${driver} did not refuse ${OTHER_INTERFACE_LIBRARY} (${status}):\n${out}\n${err}")
  endif()
endif()

run("qzhostprog types" ${launch} "${HOST_PROGRAM}" types)
if(NOT run_output MATCHES "\ntypes +([0-9]+) of ([0-9]+)")
  message(FATAL_ERROR "external_library_check: qzhostprog types shows no count of types:\n${run_output}")
endif()
set(built_in ${CMAKE_MATCH_2})

run("qzhostprog --library ${library} types" ${launch} "${HOST_PROGRAM}" --library "${library}" types)
foreach(expected "types          0 of ${built_in}" "own types      1: TRAYS" "type id        Model TRAYS\\tV12" "HOLDUP")
  string(FIND "${run_output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "external_library_check: qzhostprog types does not show \"${expected}\":\n${run_output}")
  endif()
endforeach()
if(BUILD_TYPE)
  set(how "${BUILD_TYPE}")
else()
  set(how "no build type")
endif()
message(STATUS "external_library_check: TRAYS built (${how}) against ${install_dir}, driven, and listed by qzhostprog")
