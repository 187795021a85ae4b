# Two package builds of one build tree give the same bytes: cpack is run
# twice, more than a second apart and without SOURCE_DATE_EPOCH in its
# environment (so the packaging sets it), and every file the two runs made
# is compared. A time stamp taken from the clock, or from the staged
# files' times, differs between them.
#
#   cmake -DBINARY_DIR=... -DCPACK=... -P CheckReproducible.cmake
cmake_minimum_required(VERSION 3.25)

set(work ${BINARY_DIR}/reproducible-check)
file(REMOVE_RECURSE ${work})

foreach(run IN ITEMS first second)
  if(run STREQUAL "second")
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.2)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH
                          ${CPACK} --config ${BINARY_DIR}/CPackConfig.cmake -B ${work}/${run}
                  WORKING_DIRECTORY ${BINARY_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack (${run} run) failed (${status}):\n${out}${err}")
  endif()
  file(GLOB made_${run} RELATIVE ${work}/${run} ${work}/${run}/testmodels-*)
  list(SORT made_${run})
endforeach()

if(NOT made_first)
  message(FATAL_ERROR "cpack made no packages in ${work}/first")
endif()
if(NOT made_first STREQUAL made_second)
  message(FATAL_ERROR "the two runs made different files: [${made_first}] and [${made_second}]")
endif()
set(differ "")
foreach(file IN LISTS made_first)
  file(SHA256 ${work}/first/${file} first)
  file(SHA256 ${work}/second/${file} second)
  if(NOT first STREQUAL second)
    list(APPEND differ ${file})
  endif()
endforeach()
if(differ)
  list(JOIN differ ", " differ)
  message(FATAL_ERROR "two package builds differ in: ${differ} (in ${work}/first and ${work}/second)")
endif()
file(REMOVE_RECURSE ${work})
list(JOIN made_first ", " made)
message(STATUS "two package builds gave the same bytes: ${made}")
