# 32-bit x86 (i686): doubles are computed in x87 registers, with their excess
# precision, and spilled to memory at the compiler's choice.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BASECALC_CROSS_TRIPLET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# An x86-64 machine runs 32-bit x86 code itself, on its own x87: the programs
# start through the cross sysroot's dynamic loader, with no emulator (and
# qemu-i386 7.2 hangs in every new thread).
set(CMAKE_CROSSCOMPILING_EMULATOR ${BASECALC_CROSS_SYSROOT}/lib/ld-linux.so.2
    --library-path ${BASECALC_CROSS_SYSROOT}/lib)
