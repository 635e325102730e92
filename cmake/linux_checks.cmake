# Checks of the Linux build that ctest runs besides the test binary (included
# from the top-level CMakeLists.txt).

# The model library's export table, read with nm.
find_program(QZ_NM NAMES ${CMAKE_NM} nm)
add_test(NAME qzmodels_export_table
  COMMAND ${CMAKE_COMMAND} -DNM=${QZ_NM} -DLIBRARY=$<TARGET_FILE:qzmodels>
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_exports.cmake)
set_tests_properties(qzmodels_export_table PROPERTIES TIMEOUT 60)

# A model library of its own (tests/external_library), built outside the
# source tree against this build's installed files only, loaded by file name
# and driven through its passes; the host program lists its type.
if(TARGET qzhostprog)
  string(JOIN " " qz_external_flags ${QZ_SANITIZE_COMPILE_OPTIONS})
  string(JOIN " " qz_external_link_flags ${QZ_SANITIZE_LINK_OPTIONS})
  add_test(NAME external_model_library
    COMMAND ${CMAKE_COMMAND}
            -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DSOURCE=${CMAKE_SOURCE_DIR}/tests/external_library
            -DWORK_DIR=${CMAKE_BINARY_DIR}/external_library
            -DGENERATOR=${CMAKE_GENERATOR}
            -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
            -DCXX_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
            "-DCXX_FLAGS=${qz_external_flags}"
            "-DLINK_FLAGS=${qz_external_link_flags}"
            -DHOST_PROGRAM=$<TARGET_FILE:qzhostprog>
            -P ${CMAKE_SOURCE_DIR}/cmake/external_library_check.cmake)
  set_tests_properties(external_model_library PROPERTIES TIMEOUT 300)
endif()
