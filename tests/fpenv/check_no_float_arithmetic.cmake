# cmake -DOBJDUMP=objdump "-DLIBRARIES=libnumbers.a;..." -P check_no_float_arithmetic.cmake
# The libraries that compute the calculator's values must hold no
# floating-point arithmetic at all: no SSE or AVX arithmetic, comparison or
# conversion, no fused multiply-add, no x87 instruction. Each of them reads
# the rounding mode, flushes or reads subnormals as zero, or traps, as the
# process's floating-point setting says. Moves and bitwise operations on the
# vector registers are no such thing and are left alone.
set(float_mnemonics
  "v?(add|sub|mul|div|sqrt|min|max|cmp[a-z]*|rcp|rsqrt|round|hadd|hsub|addsub|dp)[sp][sd]"
  "v?u?comis[sd]"
  "v?cvt[a-z0-9]*"
  "vfn?m(add|sub)[a-z0-9]*"
  "f[a-z0-9]*")
list(JOIN float_mnemonics "|" alternatives)
foreach(library ${LIBRARIES})
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${library}
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${OBJDUMP} failed on ${library} (${status})")
  endif()
  # Instruction lines read "  offset:<tab>mnemonic operands".
  string(REGEX MATCHALL "\n *[0-9a-f]+:\t(${alternatives})[ \n][^\n]*" found "${listing}")
  if(found)
    list(LENGTH found count)
    list(SUBLIST found 0 10 first)
    string(REPLACE ";" "" first "${first}")
    message(FATAL_ERROR "${library}: ${count} floating-point instructions, the first:${first}")
  endif()
endforeach()
