# Plays LEVELS levels with the bot twice, each from a fresh data folder under WORK_DIR: both runs
# must win every level, exit 0 and print the same per-level lines.
foreach(run 1 2)
  file(REMOVE_RECURSE ${WORK_DIR}/run${run})
  execute_process(COMMAND ${GAME} --headless --autoplay ${LEVELS} --seed 1 --data-dir ${WORK_DIR}/run${run}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit code ${code}\n${out${run}}${err}")
  endif()
  if(NOT out${run} MATCHES "autoplay: levels ${LEVELS}, wins ${LEVELS}, losses 0")
    message(FATAL_ERROR "run ${run}: the bot did not win every level:\n${out${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs with the same seed differ:\n${out1}\n--\n${out2}")
endif()
