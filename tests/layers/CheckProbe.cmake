# Builds one layer probe and checks the outcome:
#   cmake -DBUILD=<build folder> -DTARGET=<probe> -DHEADER=<header> -DEXPECT=compiles|refused -P CheckProbe.cmake
# "refused" holds only when the compiler did not find the header: a probe that
# fails for any other reason fails the test.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(APPEND output "${errors}")
if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TARGET}: ${HEADER} should compile here:\n${output}")
  endif()
elseif(EXPECT STREQUAL "refused")
  if(status EQUAL 0)
    message(FATAL_ERROR "${TARGET}: ${HEADER} compiled, but this library may not include it")
  endif()
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" header_pattern "${HEADER}")
  if(NOT output MATCHES "${header_pattern}: No such file or directory|'${header_pattern}' file not found")
    message(FATAL_ERROR "${TARGET} failed, but not for want of ${HEADER}:\n${output}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is compiles or refused, not '${EXPECT}'")
endif()
