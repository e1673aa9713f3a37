# Checks a built tolmarix.dll (cmake -P, run as a test of the Windows build):
#   - it exports exactly the functions the public headers declare with TOLMARIX_API, under their
#     plain C names;
#   - it needs no DLL of the compiler's runtime, only the system's.
# Variables: DLL (the library), OBJDUMP (the cross objdump), INCLUDE_DIR (the public headers).
cmake_policy(VERSION 3.25)

foreach(var DLL OBJDUMP INCLUDE_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "check_dll.cmake needs ${var}")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/declared_exports.cmake)
tolmarix_declared_exports(declared ${INCLUDE_DIR})

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The name pointer table lists one export a line: "\t[   0] name".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" rows "${table}")
set(exported "")
foreach(row ${rows})
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${row}")
  list(APPEND exported ${name})
endforeach()
list(SORT exported)

tolmarix_names_not_in(missing declared exported)
tolmarix_names_not_in(extra exported declared)

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(runtime "")
foreach(line ${imports})
  string(REGEX REPLACE "^DLL Name: " "" name "${line}")
  string(TOLOWER "${name}" lower)
  # The compiler's runtime DLLs; the static link must have taken them in.
  if(lower MATCHES "^lib.*\\.dll$" OR lower MATCHES "mingw")
    list(APPEND runtime ${name})
  endif()
endforeach()

list(LENGTH declared count)
if(count EQUAL 0)
  message(FATAL_ERROR "no TOLMARIX_API declarations found in ${INCLUDE_DIR}")
endif()
if(missing OR extra OR runtime)
  message(FATAL_ERROR "${DLL}:\n  declared but not exported: ${missing}\n"
                      "  exported but not declared: ${extra}\n  runtime DLLs needed: ${runtime}")
endif()
message(STATUS "${DLL}: ${count} exports as declared; imports: ${imports}")
