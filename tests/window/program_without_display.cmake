# Starts the program where no window can be shown and expects a clear message on stderr and
# exit status 1, not a crash: once with no display named at all, once with a display that
# does not answer (Qt's platform plugin then fails to start). That display cannot exist, as
# no socket lies under /nonexistent: no X server of another program's answers there.
foreach(case unset unreachable)
  set(environment --unset=QT_QPA_PLATFORM --unset=WAYLAND_DISPLAY --unset=XDG_SESSION_TYPE)
  if(case STREQUAL "unset")
    list(APPEND environment --unset=DISPLAY)
  else()
    list(APPEND environment DISPLAY=unix:/nonexistent/tharnel-pocken-simulator/X0)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  TIMEOUT 60)
  message(STATUS "${case}: status ${status}; stderr:\n${errors}")
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "${case}: expected exit status 1, got '${status}'")
  endif()
  if(NOT errors MATCHES "tharnel-pocken-simulator: cannot show the window: ")
    message(FATAL_ERROR "${case}: no clear message on stderr")
  endif()
endforeach()
