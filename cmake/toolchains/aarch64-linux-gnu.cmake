# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the programs the build
# runs (the data tools, the test listing) and the tests run under qemu-aarch64 (qemu-user).
#     cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#           -DTEVROLIN_WITH_SDL=OFF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(TEVROLIN_ARM_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${TEVROLIN_ARM_ROOT})
# Libraries and headers only from the cross root; programs (and data files found with
# NO_CMAKE_FIND_ROOT_PATH) from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TEVROLIN_QEMU_AARCH64 qemu-aarch64)
if(TEVROLIN_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TEVROLIN_QEMU_AARCH64} -L ${TEVROLIN_ARM_ROOT})
endif()
