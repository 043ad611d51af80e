# cmake -DPLAYER=calc-keys -DSCRIPT=x.keys -DEXPECTED=x.out -DACTUAL=x.actual -P compare_transcript.cmake
# Plays SCRIPT, fails unless calc-keys exits 0 and its transcript equals EXPECTED.
# PLAYER may be a list (an emulator and its options before the program).
# With -DPRELOAD=lib.so the player alone runs with that library preloaded.
if(PRELOAD)
  set(ENV{LD_PRELOAD} ${PRELOAD})
  # AddressSanitizer insists on being the first library; here it need not be.
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")
endif()
execute_process(
  COMMAND ${PLAYER}
  INPUT_FILE ${SCRIPT}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE player_stderr
  RESULT_VARIABLE player_status)
unset(ENV{LD_PRELOAD})

if(NOT player_status STREQUAL "0")
  message(FATAL_ERROR "calc-keys exited with ${player_status} on ${SCRIPT}: ${player_stderr}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL}
  RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "transcript differs; the actual one is ${ACTUAL}")
endif()
file(REMOVE ${ACTUAL})
