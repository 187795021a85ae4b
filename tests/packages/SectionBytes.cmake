# The bytes of a section as `objdump -s -j SECTION` prints them, as one
# string of hex digits.
#
# Each row is " ADDR HHHHHHHH HHHHHHHH HHHHHHHH HHHHHHHH  TEXT": the hex
# column is 35 characters wide, short rows padded with blanks, and TEXT
# shows the bytes as ASCII. TEXT can hold ';', '[', ']' and '\', which a
# CMake list splits on or nests by, so the rows are cut to their hex
# columns before the dump is ever treated as a list.
function(section_bytes_from_dump dump out)
  string(REPLACE ";" "." dump "${dump}")
  string(REPLACE "[" "." dump "${dump}")
  string(REPLACE "]" "." dump "${dump}")
  string(REPLACE "\\" "." dump "${dump}")
  string(REGEX MATCHALL "\n [0-9a-f]+ [^\n]*" rows "${dump}")
  set(bytes "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\n [0-9a-f]+ " "" row "${row}")
    string(SUBSTRING "${row}" 0 35 row)
    string(REPLACE " " "" row "${row}")
    string(APPEND bytes "${row}")
  endforeach()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()
