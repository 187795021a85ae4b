# Runs the modelhost program on a module and an abscissa file whose names
# are not ASCII, as a user would pass them on the command line: MODEL, a
# curve, evaluated (against what REFERENCE, testmodels_reference_output,
# prints for it) and fitted to DATA, its published data.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DMODULE=... -DMODEL=prefix -DDATA=.../data.csv
#         -DREFERENCE=... -P NonAsciiPaths.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(directory "${MODULE}" DIRECTORY)
get_filename_component(extension "${MODULE}" LAST_EXT)
set(name "mödul-模块-€")
set(module "${directory}/${name}${extension}")
set(abscissae "${directory}/abszïssen-€-😀.txt")
set(data "${directory}/données-€-😀.csv")
file(COPY_FILE "${MODULE}" "${module}")
file(WRITE "${abscissae}" "0\n10\n")
file(COPY_FILE "${DATA}" "${data}")

execute_process(COMMAND ${EMULATOR} ${REFERENCE} ${MODEL} 0 10 OUTPUT_VARIABLE expected COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\r\n" "\n" expected "${expected}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} eval ${MODEL} --module "${module}" --t-file "${abscissae}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT status EQUAL 0 OR NOT out MATCHES "^t,y\n0,[^\n]+\n10,[^\n]+\n$" OR NOT out STREQUAL expected)
  file(REMOVE "${module}" "${abscissae}" "${data}")
  message(FATAL_ERROR "eval: status ${status}\n--- stdout\n${out}--- expected\n${expected}--- stderr\n${err}")
endif()

execute_process(COMMAND ${EMULATOR} ${PROGRAM} fit ${MODEL} --module "${module}" --data "${data}" --json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${module}" "${abscissae}" "${data}")
if(NOT status EQUAL 0 OR NOT out MATCHES "\"model\": \"${MODEL}\"")
  message(FATAL_ERROR "fit: status ${status}\n--- stdout\n${out}--- stderr\n${err}")
endif()
