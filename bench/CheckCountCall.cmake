# Runs testmodels_count on one call of a curve at one point and checks what
# it reports: the point, and the lookups a curve's evaluation makes, its
# count, each of its parameters (as `modelhost models --json` lists them),
# its abscissae and its output.
#
#   cmake -DCOUNT=.../testmodels_count -DMODELHOST=.../modelhost -DMODEL=prefix -P CheckCountCall.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${MODELHOST} models --json OUTPUT_VARIABLE catalog COMMAND_ERROR_IS_FATAL ANY)
string(JSON models LENGTH "${catalog}")
math(EXPR last "${models} - 1")
set(parameters "")
foreach(index RANGE ${last})
  string(JSON name GET "${catalog}" ${index} model)
  if(name STREQUAL MODEL)
    string(JSON parameters LENGTH "${catalog}" ${index} parameters)
  endif()
endforeach()
if(parameters STREQUAL "")
  message(FATAL_ERROR "modelhost models --json lists no ${MODEL}")
endif()
math(EXPR lookups "${parameters} + 3")

execute_process(COMMAND ${COUNT} module ${MODEL} 1 OUTPUT_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "(^|\n)points=1 lookups=${lookups}\n")
  message(FATAL_ERROR "testmodels_count module ${MODEL} 1: status ${status}, expected points=1 lookups=${lookups}:\n${out}")
endif()
