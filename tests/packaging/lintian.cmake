# Builds the Debian package from the build given and checks it with lintian, Debian's own
# checker: no error and no warning may remain.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB package ${OUT}/*.deb)
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${package}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian finds fault with ${package}")
endif()
file(REMOVE_RECURSE ${OUT})
