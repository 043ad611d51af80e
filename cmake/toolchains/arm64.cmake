# 64-bit ARM (aarch64): long double is IEEE binary128.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BASECALC_CROSS_TRIPLET aarch64-linux-gnu)
set(BASECALC_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
