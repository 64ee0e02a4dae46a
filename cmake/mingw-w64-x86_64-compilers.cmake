# The compilers of Debian's mingw-w64 for 64-bit Windows, and nothing else: the toolchain
# that Qt for Windows is built with. The posix threading variant is the one that has
# std::thread and std::mutex, which GoogleTest and Qt need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
