# Run by cpack on the staged tree of each package, before packing it
# (CPACK_PRE_BUILD_SCRIPTS): every binary (ELF or PE) loses its symbol table
# and debug sections, and keeps a .gnu_debuglink naming the file they went
# to. Those files make the debug archive <package>-debug.tar.gz (.zip on
# Windows) beside the packages, under the same top folder: unpacked over
# the package's tree, each lies beside its binary, where gdb looks for it.
# The .deb holds the same binaries as the .tar.gz, so only the archive
# generators write the debug archive.
#
# Set by cmake/Packaging.cmake: CPACK_TESTMODELS_OBJCOPY and
# CPACK_TESTMODELS_STRIP, the platform's binutils.

set(_staged ${CPACK_TEMPORARY_DIRECTORY})
set(_debug_top ${CPACK_PACKAGE_FILE_NAME})
set(_debug_root ${CPACK_TOPLEVEL_DIRECTORY}/debug-symbols/${_debug_top})
file(REMOVE_RECURSE ${CPACK_TOPLEVEL_DIRECTORY}/debug-symbols)

function(_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}): ${error}")
  endif()
endfunction()

file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE ${_staged} ${_staged}/*)
set(_binaries "")
foreach(file IN LISTS _files)
  if(IS_SYMLINK ${_staged}/${file})
    continue()
  endif()
  file(READ ${_staged}/${file} magic LIMIT 4 HEX)
  # ELF, or a PE file's MS-DOS header.
  if(magic STREQUAL "7f454c46")
    list(APPEND _binaries ${file})
    set(_kind_${file} elf)
  elseif(magic MATCHES "^4d5a")
    list(APPEND _binaries ${file})
    set(_kind_${file} pe)
  endif()
endforeach()
if(NOT _binaries)
  message(FATAL_ERROR "no binaries found in ${_staged}")
endif()

foreach(binary IN LISTS _binaries)
  set(path ${_staged}/${binary})
  set(debug ${_debug_root}/${binary}.debug)
  get_filename_component(debug_dir ${debug} DIRECTORY)
  file(MAKE_DIRECTORY ${debug_dir})
  _run(${CPACK_TESTMODELS_OBJCOPY} --only-keep-debug ${path} ${debug})
  file(CHMOD ${debug} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(_kind_${binary} STREQUAL "elf")
    # As Debian's dh_strip does: the symbols the dynamic linker does not
    # need, the debug sections and the compiler's .comment and .note.
    _run(${CPACK_TESTMODELS_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note ${path})
  else()
    # A PE file's loader reads its export and import tables, never its COFF
    # symbols, which --strip-unneeded would leave in part.
    _run(${CPACK_TESTMODELS_STRIP} --strip-all ${path})
  endif()
  _run(${CPACK_TESTMODELS_OBJCOPY} --add-gnu-debuglink=${debug} ${path})
endforeach()
list(JOIN _binaries ", " _shown)
message(STATUS "stripped ${_shown}")

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_GENERATOR STREQUAL "ZIP")
    set(_archive ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-debug.zip)
    set(_mode cf)
    set(_format --format=zip)
  else()
    set(_archive ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-debug.tar.gz)
    set(_mode cfz)
    set(_format --format=gnutar)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar ${_mode} ${_archive} ${_format} ${_debug_top}
                  WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}/debug-symbols
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write ${_archive}: ${error}")
  endif()
  message(STATUS "debug symbols: ${_archive}")
endif()
