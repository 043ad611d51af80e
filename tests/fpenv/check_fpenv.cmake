# cmake -DPROBE=fpenv_probe -DPRELOAD=libhostile_fpenv_NAME.so
#       -DX87=MASK:VALUE -DMXCSR=MASK:VALUE [-DGIVES=name=bits;...] [-DTRAPS=ON]
#       -P check_fpenv.cmake
# The probe, started with the library preloaded, must read the control
# register bits under each MASK as VALUE, and its operations must give the
# GIVES results, or, with TRAPS, stop with a signal at the first of them.
set(ENV{LD_PRELOAD} ${PRELOAD})
# In the sanitizer build the probe links AddressSanitizer, which insists on
# being the first library; here it need not be.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")
execute_process(COMMAND ${PROBE} OUTPUT_VARIABLE report RESULT_VARIABLE status)
unset(ENV{LD_PRELOAD})
if(NOT report MATCHES "x87=0x([0-9a-f]+) mxcsr=0x([0-9a-f]+)\n")
  message(FATAL_ERROR "fpenv_probe failed (${status}): ${report}")
endif()
set(x87_read 0x${CMAKE_MATCH_1})
set(mxcsr_read 0x${CMAKE_MATCH_2})

foreach(register x87 mxcsr)
  string(TOUPPER ${register} option)
  string(REPLACE ":" ";" expected "${${option}}")
  list(GET expected 0 mask)
  list(GET expected 1 value)
  math(EXPR read "${${register}_read} & ${mask}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR value "${value}" OUTPUT_FORMAT HEXADECIMAL)
  if(NOT read STREQUAL value)
    message(FATAL_ERROR "the preloaded library did not take effect: ${register} & ${mask} is ${read}, not ${value}: ${report}")
  endif()
endforeach()

if(TRAPS)
  # An unmasked inexact result stops the probe: status is the signal's name.
  if(status STREQUAL "0" OR report MATCHES "sse_sum=")
    message(FATAL_ERROR "the probe's operations did not trap (${status}): ${report}")
  endif()
  return()
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "fpenv_probe failed (${status}): ${report}")
endif()
foreach(result ${GIVES})
  if(NOT report MATCHES " ${result}( |\n)" AND NOT report MATCHES "\n${result} ")
    message(FATAL_ERROR "the environment does not give ${result}: ${report}")
  endif()
endforeach()
