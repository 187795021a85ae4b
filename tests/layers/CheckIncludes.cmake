# Layers point one way: a folder includes headers only of its own and of
# the layers below it, never of its own layer's other folders or of a
# layer above. Names every include that does. Run as
#   cmake -DROOT=<source dir> "-DLAYERS=a,b|c|d,e" -P CheckIncludes.cmake
# with the layers lowest first, "|" between layers, "," between a layer's
# folders.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" layers "${LAYERS}")

# The layer of every folder, by name.
set(index 0)
set(folders "")
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" members "${layer}")
  foreach(folder IN LISTS members)
    if(NOT IS_DIRECTORY ${ROOT}/${folder})
      message(FATAL_ERROR "no folder ${folder}/ under ${ROOT}")
    endif()
    set(layer_of_${folder} ${index})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

set(checked 0)
set(wrong "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.c)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    # Quoted or in angle brackets (the source root is on the include path,
    # so <host/X.h> finds the same header as "host/X.h"), or a path up from
    # the file's own folder ("../../host/X.h"), taken from the source root.
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z0-9_]+|\\.\\.)/")
    get_filename_component(directory ${ROOT}/${source} DIRECTORY)
    foreach(include IN LISTS includes)
      string(REGEX MATCH "[\"<]([^\">]+)[\">]" matched "${include}")
      set(path ${CMAKE_MATCH_1})
      if(path MATCHES "^\\.\\./")
        get_filename_component(path ${directory}/${path} ABSOLUTE)
        file(RELATIVE_PATH path ${ROOT} ${path})
      endif()
      string(REGEX MATCH "^([A-Za-z0-9_]+)/" matched "${path}")
      set(target ${CMAKE_MATCH_1})
      # Files the build generates are not a layer of the sources.
      if(target STREQUAL folder OR NOT DEFINED layer_of_${target})
        continue()
      endif()
      if(NOT layer_of_${target} LESS layer_of_${folder})
        string(STRIP "${include}" include)
        list(APPEND wrong "${source}: ${include} (${target}/ is not below ${folder}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

# Folders that lost their sources would pass without checking anything.
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources in ${LAYERS}")
endif()
if(wrong)
  list(JOIN wrong "\n  " listed)
  message(FATAL_ERROR "includes against the layers:\n  ${listed}")
endif()
message(STATUS "${checked} files include only their own and lower layers")
