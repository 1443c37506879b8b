# Cross build for 64-bit Windows with Debian's mingw-w64. The POSIX thread model gives the C++
# library its threads and clocks; everything is linked statically, so the programs need no DLL
# beyond the system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TEVROLIN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TEVROLIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEVROLIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TEVROLIN_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TEVROLIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine on the build machine.
find_program(TEVROLIN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT TEVROLIN_WINE64)
    find_program(TEVROLIN_WINE64 NAMES wine64 wine)
endif()
if(TEVROLIN_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TEVROLIN_WINE64})
endif()

# GCC 12 warns falsely of overlapping copies inside its own std::string at this target's
# optimisation (a known fault of that release, fixed in GCC 13).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
