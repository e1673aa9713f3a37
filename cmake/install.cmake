# cmake --install: headers, the library, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS tolmarix EXPORT tolmarixTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/tolmarix.h include/tolmarix_platform.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT tolmarixTargets NAMESPACE tolmarix::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tolmarix)
configure_package_config_file(cmake/tolmarixConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tolmarixConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tolmarix)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tolmarixConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tolmarixConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/tolmarixConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tolmarix)
# tolmarix.pc is written at install time, for the prefix installed to.
install(CODE "
  set(TOLMARIX_PC_TEMPLATE \"${PROJECT_SOURCE_DIR}/cmake/tolmarix.pc.in\")
  set(TOLMARIX_PC_OUTPUT \"${CMAKE_CURRENT_BINARY_DIR}/tolmarix.pc\")
  set(TOLMARIX_PC_VERSION \"${PROJECT_VERSION}\")
  set(TOLMARIX_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(TOLMARIX_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/write_pkg_config.cmake\")
")

# The udev rule that lets users other than root reach the scanners.
if(NOT WIN32)
  set(TOLMARIX_UDEV_RULES_DIR "lib/udev/rules.d" CACHE PATH
      "Where cmake --install puts the scanners' udev rule (relative to the prefix, or absolute)")
  install(FILES platform/linux/60-tolmarix.rules DESTINATION ${TOLMARIX_UDEV_RULES_DIR})
endif()
