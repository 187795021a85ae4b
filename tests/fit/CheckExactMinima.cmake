# Recomputes the exact minimisers with scripts/exact-minima.py (or the
# exact intervals with scripts/exact-intervals.py) and checks that each
# model's expectations (<folder>/<Unit>Expectations.cpp) hold the line the
# script prints for it, so the values the accuracy tests use cannot drift
# from their source; and that the script covers every model whose
# expectations have the member it prints (MEMBER: exactMinimum unless
# given). Exits with 77 (skipped) when mpmath is not installed.
#
# With -DFILE=Description the rows are looked for in the model's
# description (<folder>/<Unit>Description.cpp) instead, and ARGUMENTS are
# passed to the script.
#
#   cmake -DPYTHON=... -DSCRIPT=... -DSOURCE_DIR=... -DMODEL_FACTS=... [-DMEMBER=...]
#         [-DFILE=Description] [-DARGUMENTS=...] -P CheckExactMinima.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${PYTHON} -c "import mpmath" RESULT_VARIABLE have_mpmath OUTPUT_QUIET ERROR_QUIET)
if(NOT have_mpmath EQUAL 0)
  message("python3-mpmath is not installed (apt-get install python3-mpmath); skipped")
  cmake_language(EXIT 77)
endif()
include(${MODEL_FACTS})
if(NOT DEFINED MEMBER)
  set(MEMBER exactMinimum)
endif()
if(NOT DEFINED FILE)
  set(FILE Expectations)
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ARGUMENTS} OUTPUT_VARIABLE rows RESULT_VARIABLE status)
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
  list(GET TESTMODELS_FOLDERS ${index} folder)
  set(file ${folder}/${unit}${FILE}.cpp)
  file(READ ${SOURCE_DIR}/${file} expectations)
  string(FIND "${expectations}" "${line}" where)
  if(where EQUAL -1)
    message(FATAL_ERROR "${prefix}: ${file} lacks the line\n  ${line}")
  endif()
  list(APPEND covered ${prefix})
endforeach()
# Every model whose expectations have the member (every curve with data an
# exact minimum) must have it from the script.
foreach(unit prefix folder IN ZIP_LISTS TESTMODELS_UNITS TESTMODELS_PREFIXES TESTMODELS_FOLDERS)
  set(file ${folder}/${unit}${FILE}.cpp)
  if(EXISTS ${SOURCE_DIR}/${file})
    file(READ ${SOURCE_DIR}/${file} expectations)
    if(expectations MATCHES "\\.${MEMBER} =" AND NOT prefix IN_LIST covered)
      message(FATAL_ERROR "${prefix}: ${file} has .${MEMBER}, for which ${SCRIPT} prints nothing (${folder}/exact_minimum.py)")
    endif()
  endif()
endforeach()
list(LENGTH covered count)
message("all ${count} rows present: ${covered}")
