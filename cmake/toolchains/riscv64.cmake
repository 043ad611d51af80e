# 64-bit RISC-V (rv64gc): arithmetic on a NaN gives the one canonical NaN, not
# the operand's payload; long double is IEEE binary128.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(BASECALC_CROSS_TRIPLET riscv64-linux-gnu)
set(BASECALC_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
