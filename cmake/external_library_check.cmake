# Builds a model library of its own against the installed files of a build
# and runs it:
#   cmake -DBUILD_DIR=<build> -DSOURCE=<its sources> -DWORK_DIR=<folder>
#         -DGENERATOR=<generator> -DCXX_COMPILER=<compiler> [-DCXX_LAUNCHER=...]
#         [-DCXX_FLAGS=...] [-DLINK_FLAGS=...] -DHOST_PROGRAM=<qzhostprog>
#         -P external_library_check.cmake
# 1. cmake --install the build into WORK_DIR/install;
# 2. copy the sources to WORK_DIR/source, out of the source tree, and build
#    them in WORK_DIR/build, finding the model library with find_package only;
# 3. its host program loads the new library by file name, makes its type
#    through the factory and runs the passes (qztrays_drive);
# 4. the host program's `types` command lists the type, and none of the
#    built-in types (as many as it counts in the model library itself).
foreach(var BUILD_DIR SOURCE WORK_DIR GENERATOR CXX_COMPILER HOST_PROGRAM)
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

file(COPY "${SOURCE}/" DESTINATION "${WORK_DIR}/source")
set(options -G "${GENERATOR}" -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${install_dir}
            "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
            "-DCMAKE_SHARED_LINKER_FLAGS=${LINK_FLAGS}" -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON)
if(CXX_LAUNCHER)
  list(APPEND options -DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_LAUNCHER})
endif()
run("configuring the library of its own" ${CMAKE_COMMAND} -S "${WORK_DIR}/source" -B "${WORK_DIR}/build" ${options})
run("building the library of its own" ${CMAKE_COMMAND} --build "${WORK_DIR}/build")

# Linux only (the test is not made for Windows builds).
set(library "${WORK_DIR}/build/libqztrays.so")
run("driving TRAYS" "${WORK_DIR}/build/qztrays_drive" "${library}")
message(STATUS "${run_output}")

run("qzhostprog types" "${HOST_PROGRAM}" types)
if(NOT run_output MATCHES "\ntypes +([0-9]+) of ([0-9]+)")
  message(FATAL_ERROR "external_library_check: qzhostprog types shows no count of types:\n${run_output}")
endif()
set(built_in ${CMAKE_MATCH_2})

run("qzhostprog --library ${library} types" "${HOST_PROGRAM}" --library "${library}" types)
foreach(expected "types          0 of ${built_in}" "own types      1: TRAYS" "type id        Model TRAYS\\tV12" "HOLDUP")
  string(FIND "${run_output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "external_library_check: qzhostprog types does not show \"${expected}\":\n${run_output}")
  endif()
endforeach()
message(STATUS "external_library_check: TRAYS built against ${install_dir}, driven, and listed by qzhostprog")
