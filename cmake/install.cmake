# cmake --install: the model library, the host runtime, the headers that a
# model library of its own builds against, and the package files that
# find_package(qzmodels) reads (included from the top-level CMakeLists.txt).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QZ_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/qzmodels)
set(QZ_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/qzmodels)

# Headers are included by their folder ("framework/keyed_array.h"), from the
# source tree here and from the installed folder elsewhere.
foreach(target qzhost qzmodels)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
    $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/generated/include>
    $<INSTALL_INTERFACE:${QZ_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
endforeach()
if(NOT WIN32)
  # The installed model library finds the host runtime beside itself.
  set_target_properties(qzmodels PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

install(TARGETS qzhost qzmodels EXPORT qzmodelsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(folder host framework generic domain equations distribution1d distribution2d distribution3d)
  install(DIRECTORY ${folder}/ DESTINATION ${QZ_INSTALL_INCLUDEDIR}/${folder}
    FILES_MATCHING PATTERN "*.h" PATTERN "rules" EXCLUDE)
endforeach()

# The configured header of the host interface, beside the runtime's others.
install(FILES ${CMAKE_BINARY_DIR}/generated/include/host/qz_interface_version.h
  DESTINATION ${QZ_INSTALL_INCLUDEDIR}/host)

install(EXPORT qzmodelsTargets NAMESPACE qzmodels:: DESTINATION ${QZ_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/qzmodelsConfig.cmake.in
  ${CMAKE_BINARY_DIR}/generated/qzmodelsConfig.cmake
  INSTALL_DESTINATION ${QZ_INSTALL_CMAKEDIR})
# find_package(qzmodels X.Y) takes a package of the same major number (the
# host interface, CMakeLists.txt) and at least that version, and refuses any
# other.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/generated/qzmodelsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/generated/qzmodelsConfig.cmake
              ${CMAKE_BINARY_DIR}/generated/qzmodelsConfigVersion.cmake
        DESTINATION ${QZ_INSTALL_CMAKEDIR})
