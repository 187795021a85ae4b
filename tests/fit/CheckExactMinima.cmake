# Recomputes the exact minimisers with scripts/exact-minima.py and checks
# that each model's expectations (tests/models/<Unit>.cpp) hold the line the
# script prints for it, so the values the accuracy tests use cannot drift
# from their source; and that the script covers every curve with data.
# Exits with 77 (skipped) when mpmath is not installed.
#
#   cmake -DPYTHON=... -DSCRIPT=... -DMODELS_DIR=tests/models -DMODEL_FACTS=... -P CheckExactMinima.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PYTHON} -c "import mpmath" RESULT_VARIABLE have_mpmath OUTPUT_QUIET ERROR_QUIET)
if(NOT have_mpmath EQUAL 0)
  message("python3-mpmath is not installed (apt-get install python3-mpmath); skipped")
  cmake_language(EXIT 77)
endif()
include(${MODEL_FACTS})
execute_process(COMMAND ${PYTHON} ${SCRIPT} OUTPUT_VARIABLE rows RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed")
endif()
# "<prefix> <line>": the line as the model's expectations file holds it.
string(REPLACE "\n" ";" rows "${rows}")
set(covered "")
foreach(row IN LISTS rows)
  if(row STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "^([^ ]+) (.*)$" matched "${row}")
  set(prefix ${CMAKE_MATCH_1})
  set(line "${CMAKE_MATCH_2}")
  list(FIND TESTMODELS_PREFIXES ${prefix} index)
  if(index EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} prints a row for ${prefix}, which no build line adds")
  endif()
  list(GET TESTMODELS_UNITS ${index} unit)
  file(READ ${MODELS_DIR}/${unit}.cpp expectations)
  string(FIND "${expectations}" "${line}" where)
  if(where EQUAL -1)
    message(FATAL_ERROR "${MODELS_DIR}/${unit}.cpp lacks the line\n  ${line}")
  endif()
  list(APPEND covered ${prefix})
endforeach()
# Every curve with data has an exact minimum in its expectations; each must
# come from the script.
foreach(unit prefix IN ZIP_LISTS TESTMODELS_UNITS TESTMODELS_PREFIXES)
  if(EXISTS ${MODELS_DIR}/${unit}.cpp)
    file(READ ${MODELS_DIR}/${unit}.cpp expectations)
    if(expectations MATCHES "\\.exactMinimum =" AND NOT prefix IN_LIST covered)
      message(FATAL_ERROR "${SCRIPT} prints no exact minimum for ${prefix}, which ${MODELS_DIR}/${unit}.cpp has")
    endif()
  endif()
endforeach()
list(LENGTH covered count)
message("all ${count} rows present: ${covered}")
