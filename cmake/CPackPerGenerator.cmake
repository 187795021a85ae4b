# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE): the .deb
# installs under /usr; the archives hold the tree relative to their top
# folder, to be unpacked anywhere. Every package's binaries are stripped;
# the .deb gains what Debian's tools would add.
set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_TESTMODELS_SOURCE_DIR}/cmake/CPackStripBinaries.cmake)

# Two package builds of one tree give the same bytes: every time stamp in
# the archives is SOURCE_DATE_EPOCH, which cpack and the tar runs below
# read from the environment. Unless the caller set it, it is the time of
# the source's last commit, or, outside a git checkout, the date of the
# latest packaging/changelog entry (Debian's own choice).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C ${CPACK_TESTMODELS_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _status ERROR_QUIET)
  if(NOT _status EQUAL 0 OR NOT _epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_TESTMODELS_SOURCE_DIR}/packaging/changelog
                            -S Timestamp
                    OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _status ERROR_QUIET)
  endif()
  if(NOT _status EQUAL 0 OR NOT _epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set, and neither git nor dpkg-parsechangelog gives a date for it")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${_epoch})
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # The description file as it is written: CPack's own copy of it
  # (CPACK_PACKAGE_DESCRIPTION) is escaped for XML, an apostrophe as &apos;.
  file(READ ${CPACK_PACKAGE_DESCRIPTION_FILE} CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CPACK_TESTMODELS_SOURCE_DIR}/cmake/CPackDebianFiles.cmake)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
