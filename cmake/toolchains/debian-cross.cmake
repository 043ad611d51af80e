# Shared part of the cross toolchains: Debian's cross compiler for the GNU
# triplet BASECALC_CROSS_TRIPLET, its own C library under /usr/TRIPLET as the
# only place to look for target headers and libraries, and qemu-user to run
# the target's programs (tests, calc-keys) on the build machine.
# Set CMAKE_SYSTEM_PROCESSOR, BASECALC_CROSS_TRIPLET and BASECALC_QEMU first;
# a toolchain without BASECALC_QEMU sets CMAKE_CROSSCOMPILING_EMULATOR itself.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${BASECALC_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BASECALC_CROSS_TRIPLET}-g++)

set(BASECALC_CROSS_SYSROOT /usr/${BASECALC_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${BASECALC_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(BASECALC_QEMU)
  # -L: the dynamic loader and shared libraries come from the cross sysroot.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BASECALC_QEMU} -L ${BASECALC_CROSS_SYSROOT})
endif()
