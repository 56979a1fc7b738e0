# cmake -DGAME=... -DDATA_DIR=... -DFIRST=a.zs -DSECOND=b.zs -P two_runs.cmake
# Runs the game headless on a fresh store with the first script, then again on the same data
# directory (not fresh) with the second. Fails when either run does not exit with status 0.
foreach(var GAME DATA_DIR FIRST SECOND)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "two_runs.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS ${SECOND})
  message(FATAL_ERROR "${FIRST} has no second run ${SECOND}")
endif()

execute_process(COMMAND ${GAME} --headless --fresh --data-dir ${DATA_DIR} ${FIRST}
                RESULT_VARIABLE first_status)
if(NOT first_status EQUAL 0)
  message(FATAL_ERROR "the first run (${FIRST}) ended with status ${first_status}")
endif()
execute_process(COMMAND ${GAME} --headless --data-dir ${DATA_DIR} ${SECOND}
                RESULT_VARIABLE second_status)
if(NOT second_status EQUAL 0)
  message(FATAL_ERROR "the second run (${SECOND}) ended with status ${second_status}")
endif()
