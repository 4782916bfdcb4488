# Warnings for the project's own targets (not for the libraries it uses).
add_library(tavik_warnings INTERFACE)
target_compile_options(tavik_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(TAVIK_WERROR)
  target_compile_options(tavik_warnings INTERFACE -Werror)
endif()
