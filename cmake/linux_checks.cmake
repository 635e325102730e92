# Checks of the Linux build that ctest runs besides the test binary (included
# from the top-level CMakeLists.txt).

# The model library's export table, read with nm.
find_program(QZ_NM NAMES ${CMAKE_NM} nm)
add_test(NAME qzmodels_export_table
  COMMAND ${CMAKE_COMMAND} -DNM=${QZ_NM} -DLIBRARY=$<TARGET_FILE:qzmodels>
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_exports.cmake)
set_tests_properties(qzmodels_export_table PROPERTIES TIMEOUT 300)

# A model library of its own, built against the installed files in three
# build types and driven.
include(${CMAKE_SOURCE_DIR}/cmake/external_library_tests.cmake)
