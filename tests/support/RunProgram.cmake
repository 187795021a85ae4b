# Runs the modelhost program itself, as a user would, and checks its exit
# status and output. STDOUT_AS names a program and its arguments (run the
# same way) whose output the program's must equal, such as
# testmodels_reference_output's for a model.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DARGS=a|b|c -DSTATUS=n
#         [-DSTDIN=file] [-DSTDOUT=regex] [-DSTDOUT_AS=program|a|b] [-DSTDERR=regex]
#         -P RunProgram.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" ARGS "${ARGS}")
set(input "")
if(DEFINED STDIN)
  set(input INPUT_FILE "${STDIN}")
endif()
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS} ${input}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
# Windows programs end their lines with \r\n.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

set(problems "")
if(NOT status STREQUAL STATUS)
  string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  string(APPEND problems "stdout does not match '${STDOUT}'\n")
endif()
if(DEFINED STDOUT_AS)
  string(REPLACE "|" ";" expected_command "${STDOUT_AS}")
  execute_process(COMMAND ${EMULATOR} ${expected_command}
                  RESULT_VARIABLE expected_status OUTPUT_VARIABLE expected ERROR_VARIABLE expected_err)
  string(REPLACE "\r\n" "\n" expected "${expected}")
  if(NOT expected_status EQUAL 0 OR expected STREQUAL "")
    string(APPEND problems "${expected_command} gave status ${expected_status}: ${expected_err}\n")
  elseif(NOT out STREQUAL expected)
    string(APPEND problems "stdout is not what ${expected_command} prints:\n${expected}")
  endif()
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  string(APPEND problems "stderr does not match '${STDERR}'\n")
endif()
if(problems)
  message(FATAL_ERROR "modelhost ${ARGS}:\n${problems}--- stdout\n${out}--- stderr\n${err}")
endif()
