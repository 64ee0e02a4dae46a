# Cross build of this program for 64-bit Windows with Debian's mingw-w64.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

# Static run-time libraries, so that the executables need no DLL besides Windows' own; and
# no time of linking in the header, so that two builds give the same executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

find_program(POCKEN_WINE NAMES wine64 wine)
if(POCKEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${POCKEN_WINE}")
endif()

# List the tests when CTest runs, not at build time, so the build itself never starts wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
