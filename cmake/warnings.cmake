# Warnings, sanitizers and floating-point rules shared by every target of ours.
if(TOLMARIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TOLMARIX_FUZZ)
  # An undefined-behaviour report ends the run as a crash does, so that the fuzzer keeps its input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The same floating-point results on every build.
add_compile_options(-ffp-contract=off)

function(tolmarix_warnings target)
  # Designated initializers name only the fields that differ from their defaults.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(TOLMARIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
