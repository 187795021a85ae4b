# The packages' READMEs: kit/README.<platform>.md with the README's model
# table put where its line @MODEL_TABLE@ stands, so the table people read
# in the repository is the one every package carries and a new model's row
# is written once. Configuring runs again when the README or a template
# changes.

# The README's model table: its header line "| Model | Entry points | ..."
# and every table line after it.
function(testmodels_model_table readme out)
  file(READ ${readme} text)
  string(REGEX MATCH "\n\\| Model \\| Entry points \\|[^\n]*\n(\\|[^\n]*\n)*" table "${text}")
  if(table STREQUAL "")
    message(FATAL_ERROR "${readme} has no model table (a line beginning \"| Model | Entry points |\")")
  endif()
  string(SUBSTRING "${table}" 1 -1 table)
  set(${out} "${table}" PARENT_SCOPE)
endfunction()

# template → output, the table in place of the template's placeholder line.
function(testmodels_write_kit_readme template output table)
  file(READ ${template} text)
  string(FIND "${text}" "\n@MODEL_TABLE@\n" where)
  if(where EQUAL -1)
    message(FATAL_ERROR "${template} has no line @MODEL_TABLE@ where the README's model table goes")
  endif()
  string(REPLACE "\n@MODEL_TABLE@\n" "\n${table}" text "${text}")
  # Written only when it changes, so that packaging does not run again.
  set(old "")
  if(EXISTS ${output})
    file(READ ${output} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${output} "${text}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
endfunction()
