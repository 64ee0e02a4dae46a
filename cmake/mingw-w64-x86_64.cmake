# Cross build for 64-bit Windows with Debian's mingw-w64. The posix threading variant is
# the one that has std::thread, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Static run-time libraries, so that the executables start under wine without extra DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(POCKEN_WINE NAMES wine64 wine)
if(POCKEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${POCKEN_WINE}")
endif()

# List the tests when CTest runs, not at build time, so the build itself never starts wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
