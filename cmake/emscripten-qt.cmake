# The program for the browser, built against Qt for WebAssembly (whose toolchain file
# chain-loads this one) with Debian 13's emscripten inside the root of tools/debian-root.sh.
# That Qt throws and catches native WebAssembly exceptions, and so must everything linked
# with it: the program's libraries without Qt too. Qt's own targets bring the flag as well.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian's qt6-base leaves out its plugins unless asked (a patch of Debian's, for its shared
# libraries); a static Qt has to link its platform plugin into the program.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
