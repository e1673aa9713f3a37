# What the operating system's platform links against.
set(TOLMARIX_OS_LIBRARIES "")
if(WIN32)
  list(APPEND TOLMARIX_OS_LIBRARIES setupapi)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
  list(APPEND TOLMARIX_OS_LIBRARIES PkgConfig::LIBUSB)
endif()
