# Layers point one way: no source file in the folders below a layer
# includes that layer's headers. Names every include that does. Run as
#   cmake -DROOT=<source dir> "-DBELOW=input|host|..." -DABOVE=modelhost -P.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" below "${BELOW}")

set(checked 0)
set(wrong "")
foreach(folder IN LISTS below)
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    message(FATAL_ERROR "no folder ${folder}/ under ${ROOT}")
  endif()
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${ABOVE}/")
    foreach(include IN LISTS includes)
      string(STRIP "${include}" include)
      list(APPEND wrong "${source}: ${include}")
    endforeach()
  endforeach()
endforeach()

# A folder that lost its sources would pass without checking anything.
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources in ${BELOW}")
endif()
if(wrong)
  list(JOIN wrong "\n  " listed)
  message(FATAL_ERROR "${ABOVE}/ included from below it:\n  ${listed}")
endif()
message(STATUS "${checked} files in ${BELOW} include nothing of ${ABOVE}/")
