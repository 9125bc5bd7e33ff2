# Runs PROGRAM with ARGS (a ;-list) and checks:
#   EXPECTED_CODE         the exit code;
#   EXPECTED_STDOUT_FILE  standard output equals this file's text plus a line break;
#   EXPECTED_STDERR       a part of standard error;
#   OUT_FILE / EXPECTED_OUT_FILE   a written file equals an expected one;
#   UNCHANGED_FILE / ORIGINAL_FILE a file the program read is still byte for byte its original.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED_CODE)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_CODE}\n${out}${err}")
endif()
if(DEFINED EXPECTED_STDOUT_FILE)
  file(READ ${EXPECTED_STDOUT_FILE} expected)
  if(NOT out STREQUAL "${expected}\n")
    message(FATAL_ERROR "standard output:\n${out}\nexpected:\n${expected}")
  endif()
endif()
if(DEFINED EXPECTED_STDERR)
  string(FIND "${err}" "${EXPECTED_STDERR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks '${EXPECTED_STDERR}':\n${err}")
  endif()
endif()
if(DEFINED OUT_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_FILE} ${EXPECTED_OUT_FILE} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${OUT_FILE} differs from ${EXPECTED_OUT_FILE}")
  endif()
endif()
if(DEFINED UNCHANGED_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${UNCHANGED_FILE} ${ORIGINAL_FILE} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${UNCHANGED_FILE} was changed")
  endif()
endif()
