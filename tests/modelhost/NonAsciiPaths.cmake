# Runs the modelhost program on a module and an abscissa file whose names
# are not ASCII, as a user would pass them on the command line.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DMODULE=... -DDATA=osborne1.csv -P NonAsciiPaths.cmake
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

execute_process(COMMAND ${EMULATOR} ${PROGRAM} eval osborne1 --module "${module}" --t-file "${abscissae}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT status EQUAL 0 OR NOT out MATCHES "^t,y\n0,1\n10,1\\.03852537397595[0-9]*\n$")
  file(REMOVE "${module}" "${abscissae}" "${data}")
  message(FATAL_ERROR "eval: status ${status}\n--- stdout\n${out}--- stderr\n${err}")
endif()

execute_process(COMMAND ${EMULATOR} ${PROGRAM} fit osborne1 --module "${module}" --data "${data}" --json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE "${module}" "${abscissae}" "${data}")
if(NOT status EQUAL 0 OR NOT out MATCHES "\"model\": \"Osb1\"")
  message(FATAL_ERROR "fit: status ${status}\n--- stdout\n${out}--- stderr\n${err}")
endif()
