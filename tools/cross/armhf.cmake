# Cross build for 32-bit ARM (hard-float, ARMv7): cmake --preset cross-armhf (./dev.sh cross armhf).
set(VX_CROSS_ARCH armhf)
set(VX_CROSS_TRIPLET arm-linux-gnueabihf)
set(VX_CROSS_QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
