# What the operating system's platform links against.
set(TOLMARIX_OS_LIBRARIES "")
set(TOLMARIX_PC_REQUIRES "")
if(WIN32)
  list(APPEND TOLMARIX_OS_LIBRARIES setupapi)
endif()
