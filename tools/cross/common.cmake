# What both ARM toolchain files share: Debian's cross compiler for the triplet, the libraries from the
# folder tools/cross/sysroot.sh unpacks into build/sysroot-<arch>, and qemu-user to run what the build
# made (the key scanner during the build, the tests under ctest).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${VX_CROSS_TRIPLET}-g++)
set(CMAKE_C_COMPILER ${VX_CROSS_TRIPLET}-gcc)

get_filename_component(VX_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../../build/sysroot-${VX_CROSS_ARCH} ABSOLUTE)
if(NOT EXISTS ${VX_SYSROOT}/usr/include/SDL2/SDL.h)
  message(FATAL_ERROR "No ${VX_CROSS_ARCH} libraries in ${VX_SYSROOT}: make them with "
    "tools/cross/sysroot.sh ${VX_CROSS_ARCH} ${VX_SYSROOT} (./dev.sh cross ${VX_CROSS_ARCH} does)")
endif()
set(CMAKE_SYSROOT ${VX_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the folder's .pc files and puts the folder before the paths they give.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
  "${VX_SYSROOT}/usr/lib/${VX_CROSS_TRIPLET}/pkgconfig:${VX_SYSROOT}/usr/lib/pkgconfig:${VX_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VX_SYSROOT})

# -L: the program's loader and libraries come from the folder, not from this machine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VX_CROSS_QEMU} -L ${VX_SYSROOT})

# GCC's notes that ARM passes some arguments differently since GCC 7.1 concern only code linked against
# objects built by older compilers; everything here is built by this one.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
