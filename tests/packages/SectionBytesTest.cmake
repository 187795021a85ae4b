# Section dumps read back to their bytes, whatever their ASCII column
# shows: each case is objdump's output for a .gnu_debuglink and the bytes
# it holds (the file name, its NULs, the CRC-32).
include(${CMAKE_CURRENT_LIST_DIR}/SectionBytes.cmake)

set(failures "")
function(expect_bytes label dump expected)
  section_bytes_from_dump("${dump}" bytes)
  if(NOT bytes STREQUAL expected)
    string(APPEND failures "${label}: read ${bytes}, expected ${expected}\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()

# A short last row, padded to the ASCII column.
expect_bytes("short last row" "
Contents of section .gnu_debuglink:
 0000 6c696274 6573746d 6f64656c 732e736f  libtestmodels.so
 0010 2e646562 75670000 537a51f9           .debug..SzQ.    
" "6c6962746573746d6f64656c732e736f2e64656275670000537a51f9")

# A CRC whose second byte is 0x3b shows as ';' in the ASCII column.
expect_bytes("';' in the text" "
Contents of section .gnu_debuglink:
 0000 6c696274 6573746d 6f64656c 732e736f  libtestmodels.so
 0010 2e646562 75670000 8f3b9d5f           .debug...;._    
" "6c6962746573746d6f64656c732e736f2e646562756700008f3b9d5f")

# An unmatched '[' in one row's text, with a row after it.
expect_bytes("'[' in the text" "
Contents of section .gnu_debuglink:
 0000 6c69625b 742e736f 2e646562 75670000  lib[t.so.debug..
 0010 c2412435                             .A$5            
" "6c69625b742e736f2e64656275670000c2412435")

# A backslash before the text's end.
expect_bytes("'\\' in the text" "
Contents of section .gnu_debuglink:
 0000 785c792e 64656275 67000000 76688ae3  x\\y.debug...vh..
" "785c792e646562756700000076688ae3")

if(failures)
  message(FATAL_ERROR "Section bytes misread:\n${failures}")
endif()
