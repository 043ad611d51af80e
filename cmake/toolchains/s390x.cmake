# IBM Z (s390x): big-endian; long double is IEEE binary128.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BASECALC_CROSS_TRIPLET s390x-linux-gnu)
set(BASECALC_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
