# Checks of the scripts that ctest runs (included from the top-level
# CMakeLists.txt, in the Linux build).

# The summary line of scripts/test.sh where wine cannot run the Windows
# tests, with and without QZ_REQUIRE_WINE=1, where they are left out but
# required, and where the home of the user of the run as another user is no
# folder; the scripts run in a tree of their own in the build folder, with
# stubs, building nothing (tests/scripts_summary_check.sh).
add_test(NAME scripts_summary
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts_summary_check.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(scripts_summary PROPERTIES TIMEOUT 120)
