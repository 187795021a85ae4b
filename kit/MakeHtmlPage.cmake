# Makes an HTML page of a Markdown page of docs/ with cmark-gfm (tables on),
# its title the page's first heading; a link to another page of the kit
# (PAGES, by name without .md) goes to that page's HTML.
#
#   cmake -DCMARK_GFM=... -DSOURCE=docs/interface.md -DOUTPUT=.../interface.html
#         -DPAGES=interface,modelhost.1 -P MakeHtmlPage.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMARK_GFM} --extension table --to html ${SOURCE}
                OUTPUT_VARIABLE body RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark-gfm failed on ${SOURCE}: ${error}")
endif()
string(REPLACE "," ";" PAGES "${PAGES}")
foreach(page IN LISTS PAGES)
  string(REPLACE "href=\"${page}.md\"" "href=\"${page}.html\"" body "${body}")
  string(REPLACE "href=\"${page}.md#" "href=\"${page}.html#" body "${body}")
endforeach()
file(STRINGS ${SOURCE} headings REGEX "^# ")
get_filename_component(name ${SOURCE} NAME_WE)
set(title "${name}")
if(headings)
  list(GET headings 0 title)
  string(REGEX REPLACE "^# " "" title "${title}")
  if(title STREQUAL "NAME")  # a manual page's source
    get_filename_component(title ${SOURCE} NAME)
    string(REGEX REPLACE "\\.([1-9])\\.md$" "(\\1)" title "${title}")
  endif()
endif()
string(REPLACE "&" "&amp;" title "${title}")
string(REPLACE "<" "&lt;" title "${title}")
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>body { max-width: 50em; margin: auto; padding: 0 1em; font-family: sans-serif; line-height: 1.4 }
table { border-collapse: collapse } th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left }
code, pre { font-family: monospace }</style>
</head>
<body>
${body}</body>
</html>
")
