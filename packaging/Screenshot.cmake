# Takes the listing's screenshot: runs ECTOMETER headless through SCRIPT (written in WORK, then moved
# to SHOT) with a fixed seed and a config folder of its own under WORK, so this machine's settings
# and preferences never show in it. Stops the build with the run's log when the run fails.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/empty.config "")
file(READ ${SCRIPT} text)
string(REPLACE "@SHOT@" "${WORK}/screenshot.png" text "${text}")
file(WRITE ${WORK}/screenshot.ecto "${text}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=${WORK}
          ${ECTOMETER} --headless --seed 7 --prefs-dir ${WORK}/prefs --config ${WORK}/empty.config
          --script ${WORK}/screenshot.ecto
  OUTPUT_FILE ${WORK}/run.log
  ERROR_FILE ${WORK}/run.err
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/screenshot.png)
  file(READ ${WORK}/run.log log)
  file(READ ${WORK}/run.err err)
  message(FATAL_ERROR "The screenshot run failed (${status}):\n${log}\n${err}")
endif()
file(RENAME ${WORK}/screenshot.png ${SHOT})
