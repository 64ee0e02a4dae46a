# The model, the save file and the text layer with their tests, for node, with this
# machine's Debian emscripten (the program itself: emscripten-qt.cmake).
# Commands report their errors as exceptions, which emscripten leaves uncatchable unless
# told otherwise, in the compiled code and in its run time. This emscripten's system
# libraries come built for its JavaScript-based exceptions, which these builds use.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "-sDISABLE_EXCEPTION_CATCHING=0")

# Node 20 has fetch(), which this emscripten's loader prefers to reading the .wasm beside it
# and which cannot open a plain file path.
find_program(POCKEN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${POCKEN_NODE};--no-experimental-fetch")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
