# Run by cmake --install: writes tolmarix.pc for the prefix the tree is installed to (the one
# given to cmake --install --prefix included), so that its paths come out as they are, and
# installs it. Given: TOLMARIX_PC_TEMPLATE, TOLMARIX_PC_OUTPUT, TOLMARIX_PC_VERSION and the
# library and include folders, each relative to the prefix or absolute.
#
# Only the shared library is installed, and it brings its own dependencies (libusb on Linux,
# SetupAPI on Windows): an application needs nothing more to compile or link, so the file
# requires no other package. A static library would need them listed under Libs.private.
cmake_path(SET prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "(.)/$" "\\1" prefix "${prefix}")

function(tolmarix_pc_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    cmake_path(SET dir NORMALIZE "${dir}")
    string(REGEX REPLACE "(.)/$" "\\1" dir "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    cmake_path(SET dir NORMALIZE "${dir}")
    string(REGEX REPLACE "/$" "" dir "${dir}")
    set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

set(TOLMARIX_PC_PREFIX "${prefix}")
tolmarix_pc_dir(TOLMARIX_PC_LIBDIR "${TOLMARIX_PC_LIBDIR}")
tolmarix_pc_dir(TOLMARIX_PC_INCLUDEDIR "${TOLMARIX_PC_INCLUDEDIR}")
configure_file("${TOLMARIX_PC_TEMPLATE}" "${TOLMARIX_PC_OUTPUT}" @ONLY)

set(destination "${TOLMARIX_PC_LIBDIR}/pkgconfig")
string(REPLACE "\${prefix}" "${prefix}" destination "${destination}")
file(INSTALL "${TOLMARIX_PC_OUTPUT}" DESTINATION "${destination}")
