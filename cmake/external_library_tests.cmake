# The tests external_model_library, external_model_library_debug and
# external_model_library_release: a model library of its own
# (tests/external_library), built outside the source tree against this
# build's installed files only, with CMake's defaults and in Debug and in
# Release, loaded by file name and driven through its passes; the host
# program lists its type (cmake/external_library_check.cmake). Included from
# linux_checks.cmake and windows_checks.cmake; a Windows build is built with
# the same toolchain file and run under its emulator.
if(TARGET qzhostprog)
  string(JOIN " " qz_external_flags ${QZ_SANITIZE_COMPILE_OPTIONS})
  string(JOIN " " qz_external_link_flags ${QZ_SANITIZE_LINK_OPTIONS})
  if(CMAKE_CROSSCOMPILING)
    # A relative toolchain file is the build folder's, or else the source tree's.
    set(qz_toolchain ${CMAKE_TOOLCHAIN_FILE})
    if(NOT IS_ABSOLUTE "${qz_toolchain}")
      if(EXISTS "${CMAKE_BINARY_DIR}/${qz_toolchain}")
        set(qz_toolchain "${CMAKE_BINARY_DIR}/${qz_toolchain}")
      else()
        set(qz_toolchain "${CMAKE_SOURCE_DIR}/${qz_toolchain}")
      endif()
    endif()
    string(JOIN "|" qz_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
    set(qz_external_target -DTOOLCHAIN=${qz_toolchain} "-DEMULATOR=${qz_emulator}")
  else()
    set(qz_external_target -DCXX_COMPILER=${CMAKE_CXX_COMPILER})
  endif()
  # A library built for another host interface, which the example's host
  # program must refuse as qzhostprog does.
  set(qz_other_interface "")
  if(TARGET qzbuiltforanother)
    set(qz_other_interface -DOTHER_INTERFACE_LIBRARY=$<TARGET_FILE:qzbuiltforanother>)
  endif()
  foreach(build_type "" Debug Release)
    # The test's name, and its folder in the build: external_library[_debug].
    set(name external_model_library)
    set(folder external_library)
    if(build_type)
      string(TOLOWER "_${build_type}" suffix)
      string(APPEND name "${suffix}")
      string(APPEND folder "${suffix}")
    endif()
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
              -DBUILD_DIR=${CMAKE_BINARY_DIR}
              -DSOURCE=${CMAKE_SOURCE_DIR}/tests/external_library
              -DWORK_DIR=${CMAKE_BINARY_DIR}/${folder}
              -DGENERATOR=${CMAKE_GENERATOR}
              -DCXX_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
              ${qz_external_target}
              ${qz_other_interface}
              -DBUILD_TYPE=${build_type}
              "-DCXX_FLAGS=${qz_external_flags}"
              "-DLINK_FLAGS=${qz_external_link_flags}"
              -DHOST_PROGRAM=$<TARGET_FILE:qzhostprog>
              -DPACKAGE_VERSION=${PROJECT_VERSION}
              -P ${CMAKE_SOURCE_DIR}/cmake/external_library_check.cmake)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
