# Cross build for 64-bit ARM (AArch64): cmake --preset cross-arm64 (./dev.sh cross arm64).
set(VX_CROSS_ARCH arm64)
set(VX_CROSS_TRIPLET aarch64-linux-gnu)
set(VX_CROSS_QEMU qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
