# Makes a manual page from its markdown source with go-md2man, giving it
# the title line go-md2man reads (name, section, date, source, manual).
# OUTPUT is rewritten only when the page changes, so that it can be made
# on every build.
#
#   cmake -DGO_MD2MAN=... -DSOURCE=docs/modelhost.1.md -DSOURCE_DIR=...
#         -DVERSION=x.y.z -DOUTPUT=.../modelhost.1 -P MakeManualPage.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)

get_filename_component(page ${SOURCE} NAME)
if(NOT page MATCHES "^(.+)\\.([1-9])\\.md$")
  message(FATAL_ERROR "${SOURCE} is not named NAME.SECTION.md")
endif()
set(name ${CMAKE_MATCH_1})
set(section ${CMAKE_MATCH_2})

# The day, in UTC, of the time the packages' time stamps are.
testmodels_source_date_epoch(${SOURCE_DIR} epoch)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})  # what string(TIMESTAMP) gives
string(TIMESTAMP date "%Y-%m-%d" UTC)

set(title "${name} ${section} \"${date}\" \"testmodels ${VERSION}\" \"User Commands\"")
string(LENGTH "${title}" length)
string(REPEAT "=" ${length} underline)
file(READ ${SOURCE} text)
file(WRITE ${OUTPUT}.md "${title}\n${underline}\n\n${text}")
execute_process(COMMAND ${GO_MD2MAN} -in ${OUTPUT}.md -out ${OUTPUT}.new
                RESULT_VARIABLE status ERROR_VARIABLE error)
file(REMOVE ${OUTPUT}.md)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "go-md2man failed on ${SOURCE}: ${error}")
endif()
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
