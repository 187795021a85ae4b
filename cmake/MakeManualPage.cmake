# Makes a manual page from its markdown source with go-md2man, giving it
# the title line go-md2man reads (name, section, date, source, manual).
#
#   cmake -DGO_MD2MAN=... -DSOURCE=docs/modelhost.1.md -DCHANGELOG=packaging/changelog
#         -DVERSION=x.y.z -DOUTPUT=.../modelhost.1 -P MakeManualPage.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(page ${SOURCE} NAME)
if(NOT page MATCHES "^(.+)\\.([1-9])\\.md$")
  message(FATAL_ERROR "${SOURCE} is not named NAME.SECTION.md")
endif()
set(name ${CMAKE_MATCH_1})
set(section ${CMAKE_MATCH_2})

# The date of the latest release: its changelog entry's sign-off line.
file(STRINGS ${CHANGELOG} signoffs REGEX "^ -- ")
list(GET signoffs 0 signoff)
if(NOT signoff MATCHES ">  [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) ")
  message(FATAL_ERROR "${CHANGELOG}: no date in '${signoff}'")
endif()
set(date ${CMAKE_MATCH_1})

set(title "${name} ${section} \"${date}\" \"testmodels ${VERSION}\" \"User Commands\"")
string(LENGTH "${title}" length)
string(REPEAT "=" ${length} underline)
file(READ ${SOURCE} text)
file(WRITE ${OUTPUT}.md "${title}\n${underline}\n\n${text}")
execute_process(COMMAND ${GO_MD2MAN} -in ${OUTPUT}.md -out ${OUTPUT}
                RESULT_VARIABLE status ERROR_VARIABLE error)
file(REMOVE ${OUTPUT}.md)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "go-md2man failed on ${SOURCE}: ${error}")
endif()
