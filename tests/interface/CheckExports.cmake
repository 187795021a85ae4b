# Compares the export and import tables of the built module and substitute
# host with what the host interface allows: exactly these names, nothing
# more, and on Windows no imports but libCalvexCom.dll and system DLLs.
#
#   cmake -DOBJDUMP=... -DMODULE=... -DHOSTLIB=... -DPLATFORM=linux|win32
#         -DMODEL_FACTS=.../generated/Models.cmake -P CheckExports.cmake

cmake_minimum_required(VERSION 3.25)

# Each model's two entry points, by the prefixes of the models' build lines.
include(${MODEL_FACTS})
if(NOT TESTMODELS_PREFIXES)
  message(FATAL_ERROR "${MODEL_FACTS} lists no models")
endif()
set(model_entries "")
foreach(prefix IN LISTS TESTMODELS_PREFIXES)
  list(APPEND model_entries ${prefix}SizeInit_ ${prefix}Simul_)
endforeach()
set(module_exports ${model_entries} typeidentif_ _BLOCK_DATA__ _Z3sqrIdET_S0_)
set(host_exports getpropertyoftype_ getinputaroftype_ getoutputaroftype_ getvariablearoftype_)

set(failures "")

function(dump file out)
  execute_process(COMMAND ${OBJDUMP} ${ARGN} ${file}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} ${ARGN} ${file} failed: ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Names a library exports.
function(exported_names file out)
  set(names "")
  if(PLATFORM STREQUAL "win32")
    # objdump -p lists the export table as "[ordinal] name" lines after
    # "[Ordinal/Name Pointer] Table".
    dump(${file} text -p)
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(.*)" table "${text}")
    string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${CMAKE_MATCH_1}")
    string(REPLACE "\n" ";" rows "${table}")
    foreach(row IN LISTS rows)
      if(row MATCHES "^[ \t]*\\[[ 0-9]+\\][ \t]+([^ \t]+)")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    endforeach()
  else()
    # objdump -T: defined dynamic symbols are those not in *UND*.
    dump(${file} text -T)
    string(REPLACE "\n" ";" rows "${text}")
    foreach(row IN LISTS rows)
      if(row MATCHES "^[0-9a-f]+ " AND NOT row MATCHES "\\*UND\\*")
        string(REGEX MATCH "[^ \t]+$" name "${row}")
        list(APPEND names ${name})
      endif()
    endforeach()
  endif()
  list(SORT names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(expect_exports file expected)
  exported_names(${file} actual)
  set(wanted ${expected})
  list(SORT wanted)
  if(NOT actual STREQUAL wanted)
    set(extra ${actual})
    list(REMOVE_ITEM extra ${wanted})
    set(missing ${wanted})
    if(actual)
      list(REMOVE_ITEM missing ${actual})
    endif()
    set(failures "${failures}\n${file}: exports differ; missing: [${missing}] unexpected: [${extra}]"
        PARENT_SCOPE)
  endif()
endfunction()

expect_exports(${MODULE} "${module_exports}")
expect_exports(${HOSTLIB} "${host_exports}")

# What the module depends on.
dump(${MODULE} private -p)
if(PLATFORM STREQUAL "win32")
  string(REGEX MATCHALL "DLL Name: [^\n]+" dlls "${private}")
  list(TRANSFORM dlls REPLACE "DLL Name: " "")
  if(NOT "libCalvexCom.dll" IN_LIST dlls)
    set(failures "${failures}\n${MODULE}: does not import libCalvexCom.dll (imports: ${dlls})")
  endif()
  foreach(dll IN LISTS dlls)
    string(TOLOWER "${dll}" lower)
    if(NOT dll STREQUAL "libCalvexCom.dll" AND NOT lower MATCHES "^(kernel32|msvcrt|api-ms-win-.*)\\.dll$")
      set(failures "${failures}\n${MODULE}: imports ${dll}, not a system DLL")
    endif()
  endforeach()
  # The names taken from libCalvexCom.dll: the four lookups only.
  string(REGEX MATCH "DLL Name: libCalvexCom\\.dll[^\n]*\n(.*)" section "${private}")
  string(REGEX REPLACE "\n[ \t]*\n.*" "" section "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "[ \t][0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_][A-Za-z0-9_]*" rows "${section}")
  set(imported "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*$" name "${row}")
    list(APPEND imported ${name})
  endforeach()
  list(SORT imported)
  foreach(name IN LISTS imported)
    if(NOT name IN_LIST host_exports)
      set(failures "${failures}\n${MODULE}: imports ${name} from libCalvexCom.dll")
    endif()
  endforeach()
else()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${private}")
  list(TRANSFORM needed REPLACE "NEEDED +" "")
  if(NOT "libCalvexCom.so" IN_LIST needed)
    set(failures "${failures}\n${MODULE}: not linked to libCalvexCom.so (NEEDED: ${needed})")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "Export table check failed:${failures}")
endif()
message(STATUS "exports of ${MODULE}: ${module_exports}")
