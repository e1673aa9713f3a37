# The simulated scanner as an emulated USB device (umockdev), for the Linux transport's tests
# and benchmark. Programs that use it run under umockdev's preload library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0)
file(GLOB TOLMARIX_USB_EMULATION_SOURCES CONFIGURE_DEPENDS sim/usb_emulation/*.cpp)
add_library(tolmarix_usb_emulation STATIC ${TOLMARIX_USB_EMULATION_SOURCES})
target_link_libraries(tolmarix_usb_emulation PUBLIC tolmarix_sim PkgConfig::UMOCKDEV)
tolmarix_warnings(tolmarix_usb_emulation)

# What such a program needs in its environment: the preload library, after the sanitizer's
# runtime where there is one (that runtime must come first).
set(TOLMARIX_UMOCKDEV_PRELOAD "libumockdev-preload.so.0")
if(TOLMARIX_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE TOLMARIX_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(TOLMARIX_UMOCKDEV_PRELOAD "${TOLMARIX_ASAN_RUNTIME}:${TOLMARIX_UMOCKDEV_PRELOAD}")
endif()
