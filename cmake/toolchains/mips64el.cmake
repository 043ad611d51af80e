# 64-bit MIPS, little-endian (mips64r2, n64 ABI): the legacy NaN encoding, in
# which a set top bit of the significand marks a signalling NaN, not a quiet
# one; long double is IEEE binary128.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(BASECALC_CROSS_TRIPLET mips64el-linux-gnuabi64)
# qemu-mips64el 7.2 emulates a 5KEf unless told otherwise, and that model
# ignores every write to the FP control and status register: feclearexcept
# leaves the flags set. The generic mips64r2, Debian's baseline for this
# port, takes the writes as the hardware does.
set(BASECALC_QEMU qemu-mips64el -cpu MIPS64R2-generic)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
