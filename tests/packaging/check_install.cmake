# Installs the build into a fresh prefix and follows what the installed files name: the
# metainfo's desktop file, the desktop file's program and icon must all be installed where
# desktops look for them.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(expect_installed path)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

set(metainfo ${DATADIR}/metainfo/${ID}.metainfo.xml)
expect_installed(${metainfo})
file(READ ${PREFIX}/${metainfo} xml)
if(NOT xml MATCHES "<launchable type=\"desktop-id\">([^<]+)</launchable>")
  message(FATAL_ERROR "the metainfo names no desktop file")
endif()
set(desktop ${DATADIR}/applications/${CMAKE_MATCH_1})
expect_installed(${desktop})

file(STRINGS ${PREFIX}/${desktop} exec REGEX "^Exec=")
file(STRINGS ${PREFIX}/${desktop} icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
expect_installed(${PROGRAM_DIR}/${exec})
expect_installed(${DATADIR}/icons/hicolor/scalable/apps/${icon}.svg)
file(REMOVE_RECURSE ${PREFIX})
