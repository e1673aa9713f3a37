# The installed tree as applications use it: installs the build into a prefix of its own, then
#   - builds and runs a C program that finds the library with find_package,
#   - builds and runs it with pkg-config's flags, with only the installed tolmarix.pc on
#     pkg-config's path (so no libusb development files either),
#   - compiles the installed header alone at every C and C++ standard from C89 and C++98 on,
#     warnings as errors,
#   - runs the installed vqscan.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DCONSUMER_DIR=<tests/install/consumer>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> -DGENERATOR=<generator> -DPKG_CONFIG=<pkg-config>
#         -DVERSION=<package version> -DLIBDIR=<lib> -DINCLUDEDIR=<include> -DBINDIR=<bin>
#         -P check_install.cmake
# The folders are relative to the prefix, as the build installs them.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command}\nfailed (${failed}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
# Installed where the prefix says, whatever DESTDIR the caller's environment holds.
run(${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
set(libdir ${prefix}/${LIBDIR})
set(includedir ${prefix}/${INCLUDEDIR})

# The package finds the shared library alone: nothing of libusb in its files.
file(GLOB package_files ${libdir}/cmake/tolmarix/*.cmake ${libdir}/pkgconfig/tolmarix.pc)
foreach(f ${package_files})
  file(READ ${f} text)
  if(text MATCHES "usb")
    message(FATAL_ERROR "${f} names libusb:\n${text}")
  endif()
endforeach()

# find_package.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-consumer -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-consumer)
run(${WORK_DIR}/cmake-consumer/consumer)
message(STATUS "find_package: ${out}")

# pkg-config, with only its own file to go by.
set(pkg ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${libdir}/pkgconfig PKG_CONFIG_PATH=
    PKG_CONFIG_SYSROOT_DIR= ${PKG_CONFIG})
run(${pkg} --modversion tolmarix)
string(STRIP "${out}" modversion)
if(NOT modversion STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version ${modversion}, the package is ${VERSION}")
endif()
run(${pkg} --cflags --libs tolmarix)
string(STRIP "${out}" flags)
if(flags MATCHES "\\.\\.|//|usb")
  message(FATAL_ERROR "pkg-config's flags are not plain paths to the library: ${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
string(REPLACE "." ";" v "${VERSION}")
list(GET v 0 major)
list(GET v 1 minor)
list(GET v 2 patch)
run(${C_COMPILER} ${CONSUMER_DIR}/consumer.c -DPACKAGE_MAJOR=${major} -DPACKAGE_MINOR=${minor}
    -DPACKAGE_PATCH=${patch} ${flags} -o ${WORK_DIR}/pkg-config-consumer)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/pkg-config-consumer)
message(STATUS "pkg-config: ${flags}: ${out}")

# The header alone, at every standard; its status-text function unused, as in most of an
# application's files.
file(WRITE ${WORK_DIR}/header.c "#include <tolmarix.h>\nint main(void) { return 0; }\n")
foreach(standard c89 c99 c11 c17 c++98 c++11 c++14 c++17 c++20)
  if(standard MATCHES "^c\\+\\+")
    set(compiler ${CXX_COMPILER} -x c++)
  else()
    set(compiler ${C_COMPILER} -x c)
  endif()
  run(${compiler} -std=${standard} -pedantic-errors -Wall -Wextra -Werror -I${includedir}
      -fsyntax-only ${WORK_DIR}/header.c)
endforeach()

# The installed program finds the installed library.
run(${prefix}/${BINDIR}/vqscan --version)
if(NOT out STREQUAL "vqscan ${VERSION}\n")
  message(FATAL_ERROR "the installed vqscan says: ${out}")
endif()
message(STATUS "the installed tree builds with find_package and pkg-config")
