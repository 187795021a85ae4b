# Checks of the host developer's kit in a package's tree, for
# CheckPackages.cmake: the header, the interface's page and the command
# reference as Markdown and HTML, the README written for the package,
# and no link in them that leads nowhere. Each appends what is wrong to
# the caller's problems.
#
# Needs: PLATFORM, docdir, readme, SOURCE_DIR, BINARY_DIR, C_COMPILER.

if(PLATFORM STREQUAL "win32")
  set(kit_header include/testmodels.h)
  set(kit_docdir doc)
  set(kit_readme_source ${BINARY_DIR}/kit/README.win32.md)
else()
  set(kit_header include/testmodels/testmodels.h)
  set(kit_docdir ${docdir})
  set(kit_readme_source ${BINARY_DIR}/kit/README.linux.md)
endif()
set(kit_pages interface modelhost.1)
set(kit_files ${kit_header})
foreach(page IN LISTS kit_pages)
  list(APPEND kit_files ${kit_docdir}/${page}.md ${kit_docdir}/${page}.html)
endforeach()

# The links of a Markdown or HTML file that lead into the package: every
# target that is no address of the web, mail or an anchor of the page.
function(local_links file out)
  file(READ ${file} text)
  if(file MATCHES "\\.html$")
    string(REGEX MATCHALL "(href|src)=\"[^\"]*\"" links "${text}")
    list(TRANSFORM links REPLACE "^(href|src)=\"([^\"]*)\"$" "\\2")
  else()
    # [text](target), outside code spans: a code span's brackets are no link.
    string(REGEX REPLACE "`[^`\n]*`" "" text "${text}")
    # (A CMake list keeps an element with an unmatched bracket whole, so
    # the "](" goes before the targets are listed.)
    string(REPLACE "](" "@LINK@" text "${text}")
    string(REGEX MATCHALL "@LINK@[^) \n]+" links "${text}")
    list(TRANSFORM links REPLACE "^@LINK@" "")
  endif()
  list(FILTER links EXCLUDE REGEX "^([a-z]+:|#)")
  list(TRANSFORM links REPLACE "#.*$" "")
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

function(check_kit tree)
  foreach(file IN LISTS kit_files readme)
    if(NOT EXISTS ${tree}/${file})
      return()  # the layout check names it
    endif()
  endforeach()
  # The README is the package's own, not the repository's: its template
  # with the README's model table, as configuring wrote it.
  file(READ ${tree}/${readme} shipped)
  file(READ ${kit_readme_source} written)
  if(NOT shipped STREQUAL written)
    problem("${tree}/${readme} is not ${kit_readme_source}")
  endif()
  # The pages as they are in docs/, and their HTML made from them.
  foreach(page IN LISTS kit_pages)
    file(SHA256 ${tree}/${kit_docdir}/${page}.md shipped)
    file(SHA256 ${SOURCE_DIR}/docs/${page}.md source)
    if(NOT shipped STREQUAL source)
      problem("${tree}/${kit_docdir}/${page}.md is not docs/${page}.md")
    endif()
    file(READ ${tree}/${kit_docdir}/${page}.html html)
    if(NOT html MATCHES "^<!DOCTYPE html>\n" OR NOT html MATCHES "<table>" AND page STREQUAL "interface")
      problem("${tree}/${kit_docdir}/${page}.html is not the page made from docs/${page}.md (no doctype, or no tables)")
    endif()
  endforeach()
  # The identifier block's table reached the HTML, a row for position 20.
  file(READ ${tree}/${kit_docdir}/interface.html html)
  if(NOT html MATCHES "<td>20</td>[ \n]*<td>13</td>")
    problem("${tree}/${kit_docdir}/interface.html has no row for position 20 of the identifier block")
  endif()
  # No link that leads nowhere, from the README and the pages.
  foreach(file IN LISTS readme kit_files)
    if(file STREQUAL kit_header)
      continue()
    endif()
    get_filename_component(folder ${tree}/${file} DIRECTORY)
    local_links(${tree}/${file} links)
    foreach(link IN LISTS links)
      if(link STREQUAL "" OR NOT EXISTS ${folder}/${link})
        problem("${tree}/${file} links to '${link}', which the package does not hold")
      endif()
    endforeach()
  endforeach()
  # The header compiles as strict C89 with the platform's compiler, and
  # is the one the build made.
  file(SHA256 ${tree}/${kit_header} shipped)
  file(SHA256 ${BINARY_DIR}/kit/testmodels.h built)
  if(NOT shipped STREQUAL built)
    problem("${tree}/${kit_header} is not the header the build made")
  endif()
  execute_process(COMMAND ${C_COMPILER} -fsyntax-only -std=c89 -pedantic-errors -Wall -Wextra -Werror
                          -x c ${tree}/${kit_header}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    problem("${tree}/${kit_header} does not compile as C89:\n${out}${err}")
  endif()
endfunction()
