# One set of warnings for every target of the project, tests included.
add_library(basecalc_warnings INTERFACE)
# Conversions that may change a value and names that hide another are
# warned about: in code whose every bit matters, each narrowing is written out.
target_compile_options(basecalc_warnings INTERFACE -Wall -Wextra -Wpedantic
  -Wconversion -Wshadow -Wsign-conversion
  $<$<BOOL:${BASECALC_WERROR}>:-Werror>)
