# Checks of the Windows build that ctest runs besides the test binary
# (included from the top-level CMakeLists.txt when building for Windows).

# The model library's export table and resource, read with objdump: no
# emulator needed.
find_program(QZ_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump objdump)
# Its decorated names are read demangled.
find_program(QZ_CXXFILT NAMES x86_64-w64-mingw32-c++filt c++filt)
add_test(NAME qzmodels_export_table
  COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${QZ_OBJDUMP} -DCXXFILT=${QZ_CXXFILT} -DLIBRARY=$<TARGET_FILE:qzmodels>
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/check_exports.cmake)
set_tests_properties(qzmodels_export_table PROPERTIES TIMEOUT 300)

# The host program loads the library by its file name next to itself and
# lists the types it finds, as the simulator would; it fails when it cannot
# load the library or a type lacks one of its exported entries.
if(TARGET qzhostprog)
  add_test(NAME qzhostprog_types COMMAND qzhostprog types)
  set_tests_properties(qzhostprog_types PROPERTIES TIMEOUT 120)
endif()

# Ctrl-C during a dump ends the host program with a failure code under wine,
# whose own handler would end it with 0 (cmake/interrupt_check.sh).
if(TARGET qzhostprog AND WINE_EXECUTABLE AND CMAKE_HOST_UNIX)
  add_test(NAME qzhostprog_interrupt
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/interrupt_check.sh ${WINE_EXECUTABLE} $<TARGET_FILE:qzhostprog>
            ${CMAKE_BINARY_DIR}/interrupt_check)
  set_tests_properties(qzhostprog_interrupt PROPERTIES TIMEOUT 300)
  # Ctrl-C ends a run whose last words wait on a standard error that takes
  # nothing, at once (cmake/interrupt_words_check.sh).
  add_test(NAME qzhostprog_interrupt_words
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/interrupt_words_check.sh ${WINE_EXECUTABLE} $<TARGET_FILE:qzhostprog>
            ${CMAKE_BINARY_DIR}/interrupt_words_check)
  set_tests_properties(qzhostprog_interrupt_words PROPERTIES TIMEOUT 300)
endif()

# A model library of its own, cross-built against the installed files in
# three build types and driven under wine.
include(${CMAKE_SOURCE_DIR}/cmake/external_library_tests.cmake)
