# 32-bit ARM, hard float (armv7): no 128-bit integer type; long double is a
# plain double.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(BASECALC_CROSS_TRIPLET arm-linux-gnueabihf)
set(BASECALC_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
