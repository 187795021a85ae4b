# The time every date of a build stands for, as SOURCE_DATE_EPOCH
# (https://reproducible-builds.org/specs/source-date-epoch/) holds it:
# the caller's, when it is set; else the time of the source's last commit;
# outside a git checkout, the date of the latest packaging/changelog entry
# (Debian's own choice). The packages' time stamps and the manual page's
# date are both this one.
function(testmodels_source_date_epoch source_dir out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND dpkg-parsechangelog -l ${source_dir}/packaging/changelog -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
  endif()
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set, and neither git nor dpkg-parsechangelog gives a date for it")
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
