# Cross-building for 64-bit Windows on Debian 12 with MinGW-w64
# (packages gcc-mingw-w64-x86-64-posix and g++-mingw-w64-x86-64-posix).
#
# The -posix compilers use the POSIX thread model (winpthreads), which
# std::thread, std::mutex and Qt need; their runtime DLLs are
# libstdc++-6.dll and libgcc_s_seh-1.dll in /usr/lib/gcc/x86_64-w64-mingw32/12-posix/
# and libwinpthread-1.dll in /usr/x86_64-w64-mingw32/lib/.
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
#
# scripts/windows-qt.sh builds Qt with this file; a program that uses that Qt
# is configured with the Qt's own bin/qt-cmake, which loads this file in turn.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries, headers and CMake packages come from the MinGW-w64 root (and from
# the roots a caller adds, such as Qt's prefix); programs run during the build
# come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
