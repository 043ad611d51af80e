# 32-bit x86 (i686): doubles are computed in x87 registers, with their excess
# precision, and spilled to memory at the compiler's choice.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BASECALC_CROSS_TRIPLET i686-linux-gnu)
set(BASECALC_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
