# The manual page documents what the built modelhost's help offers: every
# subcommand `modelhost --help` lists has a section "## modelhost SUB" in
# the page's source, every option of `modelhost SUB --help` is named in
# that section, and every option of `modelhost --help` in the page. Where
# the page is made (Linux), `man -l` on it shows each subcommand's section
# and each option.
#
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DSOURCE=.../docs/modelhost.1.md
#         [-DPAGE=.../modelhost.1 -DMAN=man] -P CheckManualPage.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(source_name ${SOURCE} NAME)
set(shown_source docs/${source_name})
set(problems "")

function(help out)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN} --help
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" text "${text}")
  list(JOIN ARGN " " command)
  if(NOT status EQUAL 0 OR NOT text MATCHES "\nOptions:\n")
    message(FATAL_ERROR "modelhost ${command} --help gave status ${status}:\n${text}${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The rows of one section of CLI11's help ("Options:", "Subcommands:"),
# each starting with two spaces and the names it documents.
function(help_section text heading out)
  set(rows "")
  if(text MATCHES "\n${heading}:\n(.*)")
    string(REGEX REPLACE "\n\n.*" "" section "${CMAKE_MATCH_1}")
    string(REPLACE "\n" ";" lines "${section}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^  ([^ ]+)")
        list(APPEND rows "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The option names of a help text: "-h,--help" gives -h and --help.
function(help_options text out)
  help_section("${text}" Options rows)
  set(names "")
  foreach(row IN LISTS rows)
    string(REPLACE "," ";" row_names "${row}")
    foreach(name IN LISTS row_names)
      if(NOT name MATCHES "^--?[A-Za-z0-9][A-Za-z0-9-]*$")
        message(FATAL_ERROR "cannot read an option name from '${row}' in:\n${text}")
      endif()
      list(APPEND names ${name})
    endforeach()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "no options in:\n${text}")
  endif()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Whether text names the option as a whole word (--t is not --t-file).
function(names_option text option out)
  if(text MATCHES "(^|[^A-Za-z0-9-])${option}([^A-Za-z0-9-]|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The part of a text from a line equal to heading to the next line that
# starts with one of the given heading marks.
function(text_section text heading next out)
  string(FIND "\n${text}" "\n${heading}\n" start)
  if(start EQUAL -1)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(LENGTH "${heading}" length)
  string(SUBSTRING "${rest}" ${length} -1 rest)
  string(REGEX REPLACE "\n(${next})[^\n]*.*" "" rest "${rest}")
  set(${out} "${heading}${rest}" PARENT_SCOPE)
endfunction()

help(main_help)
help_options("${main_help}" main_options)
help_section("${main_help}" Subcommands subcommands)
if(NOT subcommands)
  message(FATAL_ERROR "modelhost --help lists no subcommands:\n${main_help}")
endif()

file(READ ${SOURCE} page)

if(DEFINED PAGE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C MANWIDTH=1000 ${MAN} -P cat -l ${PAGE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE rendered ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR err)
    message(FATAL_ERROR "man -l ${PAGE} gave status ${status}: ${err}")
  endif()
  # man-db leaves the text bare when it writes to a pipe; take out any
  # overstriking all the same.
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" rendered "${rendered}")
endif()

foreach(option IN LISTS main_options)
  names_option("${page}" ${option} found)
  if(NOT found)
    string(APPEND problems
           "${shown_source} does not mention ${option}, which `modelhost --help` lists: document it under # OPTIONS\n")
  endif()
  if(DEFINED PAGE)
    names_option("${rendered}" ${option} found)
    if(NOT found)
      string(APPEND problems "man -l ${PAGE} does not show ${option}\n")
    endif()
  endif()
endforeach()

foreach(subcommand IN LISTS subcommands)
  help(sub_help ${subcommand})
  help_options("${sub_help}" options)
  set(heading "## modelhost ${subcommand}")
  text_section("${page}" "${heading}" "# |## " section)
  if(NOT section)
    string(APPEND problems
           "${shown_source} has no section '${heading}' for the subcommand ${subcommand} that `modelhost --help` lists\n")
    continue()
  endif()
  foreach(option IN LISTS options)
    if(option IN_LIST main_options)
      continue()  # -h, --help: every subcommand's, documented once
    endif()
    names_option("${section}" ${option} found)
    if(NOT found)
      string(APPEND problems
             "${shown_source}: option ${option} of `modelhost ${subcommand} --help` is missing from its section '${heading}'\n")
    endif()
  endforeach()

  if(DEFINED PAGE)
    text_section("${rendered}" "modelhost ${subcommand}" "[^ \n]" shown)
    if(NOT shown)
      string(APPEND problems "man -l ${PAGE} shows no section 'modelhost ${subcommand}'\n")
    endif()
    foreach(option IN LISTS options)
      names_option("${shown}" ${option} found)
      if(shown AND NOT option IN_LIST main_options AND NOT found)
        string(APPEND problems "man -l ${PAGE} does not show ${option} in the section 'modelhost ${subcommand}'\n")
      endif()
    endforeach()
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The manual page does not cover modelhost's help:\n${problems}")
endif()
list(JOIN subcommands ", " shown_subcommands)
message(STATUS "${shown_source} documents modelhost's options and the subcommands ${shown_subcommands}")
