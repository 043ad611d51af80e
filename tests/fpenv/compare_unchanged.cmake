# cmake "-DCOMMAND=program;arg..." -DINPUT=file -DPRELOAD=lib.so -P compare_unchanged.cmake
# COMMAND, reading INPUT, must print the same on standard output and
# standard error and exit with the same status with PRELOAD preloaded as
# without it.
execute_process(COMMAND ${COMMAND} INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE plain_out ERROR_VARIABLE plain_err RESULT_VARIABLE plain_status)
set(ENV{LD_PRELOAD} ${PRELOAD})
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")
execute_process(COMMAND ${COMMAND} INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE hostile_out ERROR_VARIABLE hostile_err RESULT_VARIABLE hostile_status)
unset(ENV{LD_PRELOAD})
foreach(part out err status)
  if(NOT plain_${part} STREQUAL hostile_${part})
    message(FATAL_ERROR "std${part} differs under ${PRELOAD}:\n--- without\n${plain_${part}}\n--- with\n${hostile_${part}}")
  endif()
endforeach()
