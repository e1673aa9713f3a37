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
# The prefix relative to the pkg-config folder, so an installed tree can be moved.
file(RELATIVE_PATH TOLMARIX_PC_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
configure_file(cmake/tolmarix.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tolmarix.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tolmarix.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The udev rule that lets users other than root reach the scanners.
if(NOT WIN32)
  set(TOLMARIX_UDEV_RULES_DIR "lib/udev/rules.d" CACHE PATH
      "Where cmake --install puts the scanners' udev rule (relative to the prefix, or absolute)")
  install(FILES platform/linux/60-tolmarix.rules DESTINATION ${TOLMARIX_UDEV_RULES_DIR})
endif()
