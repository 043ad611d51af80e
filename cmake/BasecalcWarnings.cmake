# One set of warnings for every target of the project, tests included.
add_library(basecalc_warnings INTERFACE)
target_compile_options(basecalc_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${BASECALC_WERROR}>:-Werror>)
