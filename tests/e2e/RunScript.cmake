# Runs one end-to-end script through the app, headless, and fails when the app fails or any
# answer says "ok": false. ctest calls it once per tests/e2e/*.ecto:
#   cmake -DECTOMETER=<exe> -DSCRIPT=<file.ecto> -DWORK=<dir> -P RunScript.cmake
# WORK is emptied first and holds the run afterwards: answers.jsonl (one answer per command),
# stderr.log (the app's log), prefs/ and config/ (a fresh preference store and config home),
# prefs/share-cards/ (where a headless run's share cards go; pictures/ stays empty),
# and any screenshots the script took (relative paths land in WORK). See tests/e2e/README.md.
cmake_minimum_required(VERSION 3.25)

foreach(arg ECTOMETER SCRIPT WORK)
  if(NOT DEFINED ${arg} OR "${${arg}}" STREQUAL "")
    message(FATAL_ERROR "usage: cmake -DECTOMETER=<exe> -DSCRIPT=<file.ecto> -DWORK=<dir> -P RunScript.cmake (${arg} is missing)")
  endif()
endforeach()
if(NOT EXISTS "${SCRIPT}")
  message(FATAL_ERROR "no script at ${SCRIPT}")
endif()
get_filename_component(SCRIPT "${SCRIPT}" ABSOLUTE)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/prefs" "${WORK}/config")

# A script may start from stored preferences: <name>.prefs beside it (a preference file as the
# app writes it, checksum included) becomes the run's preference file.
string(REGEX REPLACE "\\.ecto$" ".prefs" prefs_seed "${SCRIPT}")
if(EXISTS "${prefs_seed}")
  file(COPY_FILE "${prefs_seed}" "${WORK}/prefs/prefs")
endif()
# <name>.config beside it becomes the run's config file, and <name>.env (VAR=VALUE lines) sets
# the run's environment: a script about languages runs under a foreign locale. Every other run
# speaks English whatever the machine's locale is.
string(REGEX REPLACE "\\.ecto$" ".config" config_seed "${SCRIPT}")
if(EXISTS "${config_seed}")
  file(MAKE_DIRECTORY "${WORK}/config/ectometer")
  file(COPY_FILE "${config_seed}" "${WORK}/config/ectometer/config")
endif()
set(run_env "LANGUAGE=" "LC_ALL=" "LC_MESSAGES=" "LANG=C.UTF-8")
string(REGEX REPLACE "\\.ecto$" ".env" env_seed "${SCRIPT}")
if(EXISTS "${env_seed}")
  file(STRINGS "${env_seed}" env_lines REGEX "^[A-Z_]+=")
  list(APPEND run_env ${env_lines})
endif()
set(answers_file "${WORK}/answers.jsonl")
set(log_file "${WORK}/stderr.log")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${run_env} SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "XDG_CONFIG_HOME=${WORK}/config"
          "XDG_PICTURES_DIR=${WORK}/pictures"
          "${ECTOMETER}" --headless --prefs-dir "${WORK}/prefs" --seed 1 --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_FILE "${answers_file}"
  ERROR_FILE "${log_file}"
  RESULT_VARIABLE status
  TIMEOUT 600)

# The end of the log, for messages: the app's last words are usually the interesting ones.
function(log_tail out)
  file(READ "${log_file}" text)
  string(LENGTH "${text}" size)
  if(size GREATER 4000)
    math(EXPR from "${size} - 4000")
    string(SUBSTRING "${text}" ${from} -1 text)
    set(text "...${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(NOT "${status}" STREQUAL "0")
  log_tail(tail)
  message(FATAL_ERROR "${SCRIPT}: the app ended with status '${status}'.\nAnswers: ${answers_file}\nLog (end):\n${tail}")
endif()

# Lines are cut out one at a time with FIND and SUBSTRING instead of being turned into a CMake
# list: answers and scripts hold ';', '[' and '\', which list splitting would misread.
macro(pop_line text line)
  string(FIND "${${text}}" "\n" nl)
  if(nl EQUAL -1)
    set(${line} "${${text}}")
    set(${text} "")
  else()
    string(SUBSTRING "${${text}}" 0 ${nl} ${line})
    math(EXPR nl "${nl} + 1")
    string(SUBSTRING "${${text}}" ${nl} -1 ${text})
  endif()
endmacro()

# The script's commands, in order, with their line numbers: each one gets exactly one answer
# (blank lines and # comments get none), up to and including quit.
file(READ "${SCRIPT}" rest)
string(ASCII 239 187 191 byte_order_mark)  # the driver skips one at the start; so does this count
string(FIND "${rest}" "${byte_order_mark}" bom_at)
if(bom_at EQUAL 0)
  string(SUBSTRING "${rest}" 3 -1 rest)
endif()
set(commands 0)
set(line_no 0)
while(NOT "${rest}" STREQUAL "")
  pop_line(rest line)
  math(EXPR line_no "${line_no} + 1")
  string(STRIP "${line}" line)
  if("${line}" STREQUAL "" OR "${line}" MATCHES "^#")
    continue()
  endif()
  math(EXPR commands "${commands} + 1")
  set(command_${commands} "${line}")
  set(command_line_${commands} ${line_no})
  if("${line}" STREQUAL "quit")
    break()
  endif()
endwhile()

file(READ "${answers_file}" rest)
set(answers 0)
set(failures 0)
set(report "")
while(NOT "${rest}" STREQUAL "")
  pop_line(rest answer)
  if("${answer}" STREQUAL "")
    continue()
  endif()
  math(EXPR answers "${answers} + 1")
  if(answers GREATER commands)
    set(where "after the last command")
  else()
    set(where "line ${command_line_${answers}}: ${command_${answers}}")
  endif()
  string(JSON ok ERROR_VARIABLE json_error GET "${answer}" ok)
  if(json_error OR NOT "${ok}" STREQUAL "ON")
    math(EXPR failures "${failures} + 1")
    string(APPEND report "\n  ${where}\n    -> ${answer}")
  endif()
endwhile()

if(answers LESS commands)
  math(EXPR next "${answers} + 1")
  log_tail(tail)
  message(FATAL_ERROR "${SCRIPT}: ${answers} answers for ${commands} commands; the run stopped before "
                      "line ${command_line_${next}}: ${command_${next}}${report}\nLog (end):\n${tail}")
endif()
if(answers GREATER commands)
  math(EXPR failures "${failures} + 1")
  string(APPEND report "\n  ${answers} answers for ${commands} commands: something else writes to standard output")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${SCRIPT}: ${failures} failed:${report}\nAnswers: ${answers_file}\nLog: ${log_file}")
endif()
message(STATUS "${SCRIPT}: ${commands} commands, all ok")
