# 64-bit POWER, little-endian (ppc64le): long double is a pair of doubles
# (106 significant bits), not an IEEE format.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(BASECALC_CROSS_TRIPLET powerpc64le-linux-gnu)
set(BASECALC_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
