# Runs the late-loading program and passes only when it exits 0 and says that
# the tree window was shown with rows and closed.
# FILLERS, if given, are opened first to use up static TLS; then at least one
# of them must have found room.
#   cmake -DPROGRAM=<program> -DLIBRARY=<library> [-DFILLERS=<a|b|...>] -P RunLateLoad.cmake
string(REPLACE "|" ";" FILLERS "${FILLERS}")
execute_process(COMMAND ${PROGRAM} ${LIBRARY} ${FILLERS} OUTPUT_VARIABLE output ERROR_VARIABLE errors
  RESULT_VARIABLE status TIMEOUT 120)
message(STATUS "${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program ended with ${status}")
endif()
if(NOT output MATCHES "ok: tree window shown on thread [0-9]+ with [1-9][0-9]* rows, closed")
  message(FATAL_ERROR "the program did not report a tree shown and closed")
endif()
if(FILLERS AND NOT output MATCHES "static TLS taken by [1-9][0-9]* of")
  message(FATAL_ERROR "no library took static TLS: it was not used up")
endif()
