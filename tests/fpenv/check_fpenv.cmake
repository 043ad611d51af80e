# cmake -DPROBE=fpenv_probe -DPRELOAD=libhostile_fpenv.so -P check_fpenv.cmake
# The probe, started with the library preloaded, must report 53-bit precision
# and upward rounding on the x87 and upward rounding in MXCSR.
set(ENV{LD_PRELOAD} ${PRELOAD})
# In the sanitizer build the probe links AddressSanitizer, which insists on
# being the first library; here it need not be.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")
execute_process(COMMAND ${PROBE} OUTPUT_VARIABLE report RESULT_VARIABLE status)
unset(ENV{LD_PRELOAD})
if(NOT status STREQUAL "0" OR NOT report MATCHES "x87=0x([0-9a-f]+) mxcsr=0x([0-9a-f]+)")
  message(FATAL_ERROR "fpenv_probe failed (${status}): ${report}")
endif()
# x87 bits 8-11 at 0xA00: precision 53 bits, rounding upward; MXCSR bits
# 13-14 at 0x4000: rounding upward.
math(EXPR x87 "0x${CMAKE_MATCH_1} & 0x0F00")
math(EXPR mxcsr "0x${CMAKE_MATCH_2} & 0x6000")
if(NOT x87 EQUAL 2560 OR NOT mxcsr EQUAL 16384)
  message(FATAL_ERROR "the preloaded library did not take effect: ${report}")
endif()
