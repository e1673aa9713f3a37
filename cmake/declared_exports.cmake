# tolmarix_declared_exports(<out> <include dir>): the names of every function the public headers
# declare with TOLMARIX_API, sorted. Used by the export checks of both library builds.
function(tolmarix_declared_exports out include_dir)
  file(GLOB headers ${include_dir}/*.h)
  set(declared "")
  foreach(header ${headers})
    file(READ ${header} text)
    # Preprocessor lines (the definition of TOLMARIX_API itself) declare nothing.
    string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" text "${text}")
    # A declaration: TOLMARIX_API, a return type, the name, an opening parenthesis.
    string(REGEX MATCHALL
           "TOLMARIX_API[ \t\r\n]+[^;{}()]*[ \t\r\n*]([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\("
           found "${text}")
    foreach(match ${found})
      string(REGEX REPLACE ".*[ \t\r\n*]([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\($" "\\1" name
             "${match}")
      list(APPEND declared ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES declared)
  list(SORT declared)
  set(${out} "${declared}" PARENT_SCOPE)
endfunction()

# tolmarix_names_not_in(<out> <list var> <other list var>): the names of one list the other lacks.
function(tolmarix_names_not_in out from other)
  set(result "")
  foreach(name ${${from}})
    if(NOT name IN_LIST ${other})
      list(APPEND result ${name})
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
