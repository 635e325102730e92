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

# The cases of the test binary that work in the temporary folder, run with a
# TMPDIR that is long, one not made yet, and one with a space in its path:
# each passes or is skipped with its reason, and leaves nothing behind; as
# root, the cases that act as another user run once more while that user,
# the intruder, plants links to files only root may write wherever it may,
# which must be left as they were (tests/temporary_folder_check.sh).
add_test(NAME qztests_temporary_folder
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/temporary_folder_check.sh $<TARGET_FILE:qztests> $<TARGET_FILE:qzintruder>
          $<TARGET_FILE:qzremovetree>)
set_tests_properties(qztests_temporary_folder PROPERTIES
  ENVIRONMENT "QZ_BIN_DIR=${CMAKE_BINARY_DIR}/bin" TIMEOUT 300)

# The same check interrupted, by INT to its process group (Ctrl-C) and by
# TERM to the script alone, while the test binary runs: it ends by then,
# stops all it started and removes its folders; the folder of links to the
# build's files it runs is made in the build folder
# (tests/temporary_folder_check_interrupted.sh).
add_test(NAME qztests_temporary_folder_interrupted
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/temporary_folder_check_interrupted.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_SOURCE_DIR}/tests/temporary_folder_check.sh $<TARGET_FILE:qztests> $<TARGET_FILE:qzintruder>
          $<TARGET_FILE:qzremovetree>)
set_tests_properties(qztests_temporary_folder_interrupted PROPERTIES
  ENVIRONMENT "QZ_BIN_DIR=${CMAKE_BINARY_DIR}/bin" TIMEOUT 180)

# The cases of the test binary that copy the program or a library it runs
# into the temporary folder, run as root with TMPDIR on a file system
# mounted noexec (in a mount namespace of the run's own): each passes or is
# skipped, saying that the copy cannot run there; the scripts' summary check
# passes with that TMPDIR too, and so does the interrupted check run as user
# 65534. Skipped where not root, where the mount is refused, or where that
# user cannot run the build's programs (tests/noexec_temporary_folder_check.sh).
add_test(NAME qztests_noexec_temporary_folder
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/noexec_temporary_folder_check.sh $<TARGET_FILE:qztests>
          $<TARGET_FILE:qzremovetree>)
set_tests_properties(qztests_noexec_temporary_folder PROPERTIES
  ENVIRONMENT "QZ_BIN_DIR=${CMAKE_BINARY_DIR}/bin" SKIP_RETURN_CODE 77 TIMEOUT 300)

# The host program's cases run with SIGCHLD ignored, a setting kept across
# exec that some service managers and runners start programs with: each
# program they run is still waited for, and its exit status is its own.
add_test(NAME qztests_child_signal_ignored
  COMMAND bash -c "trap '' CHLD; exec \"$0\" --gtest_filter='HostProgram*'" $<TARGET_FILE:qztests>)
set_tests_properties(qztests_child_signal_ignored PROPERTIES
  ENVIRONMENT "QZ_BIN_DIR=${CMAKE_BINARY_DIR}/bin" TIMEOUT 600)
