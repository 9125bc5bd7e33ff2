# Runs the headless game with a fresh data folder and checks that its pause left a save there
# that cubeshot-save decodes.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(COMMAND ${GAME} --headless --frames 3 --data-dir ${DATA_DIR} RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}\n${out}${err}")
endif()
execute_process(COMMAND ${SAVE_TOOL} decode ${DATA_DIR}/engineconfig.slsy RESULT_VARIABLE code
                OUTPUT_VARIABLE json ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT json MATCHES "^\\{\"levelsDb\":")
  message(FATAL_ERROR "no readable save in ${DATA_DIR}: ${code}\n${json}${err}")
endif()
