# Starts the program where no window can be shown and expects exit status 1, not a crash, and
# on stderr the program's own reason and what to do, without Qt's advice to reinstall it: once
# with no display named at all, once with an X11 display that does not answer (Qt's platform
# plugin then fails to start), once with a Wayland display alone. The displays named cannot
# exist, as no socket lies under /nonexistent: no server of another program's answers there.
set(unreachable /nonexistent/tharnel-pocken-simulator)
set(none_environment --unset=DISPLAY)
set(none_reason "no display found: neither DISPLAY nor WAYLAND_DISPLAY is set")
set(x11_environment DISPLAY=unix:${unreachable}/X0)
set(x11_reason "the X11 display \"unix:${unreachable}/X0\" does not answer")
set(wayland_environment --unset=DISPLAY WAYLAND_DISPLAY=${unreachable}/wayland-0)
set(wayland_reason "no X11 display: DISPLAY is not set")

set(program tharnel-pocken-simulator)
foreach(case none x11 wayland)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM
                          --unset=WAYLAND_DISPLAY --unset=XDG_SESSION_TYPE ${${case}_environment}
                          ${PROGRAM}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  TIMEOUT 60)
  message(STATUS "${case}: status ${status}; stderr:\n${errors}")
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "${case}: expected exit status 1, got '${status}'")
  endif()
  string(FIND "${errors}" "${program}: cannot show the window: ${${case}_reason}\n" reason)
  string(FIND "${errors}" "${program}: start it on an X11 desktop" advice)
  if(reason EQUAL -1 OR advice EQUAL -1)
    message(FATAL_ERROR "${case}: not the program's reason and what to do")
  endif()
  if(errors MATCHES "[Rr]einstall")
    message(FATAL_ERROR "${case}: Qt's advice to reinstall the program is shown")
  endif()
endforeach()
