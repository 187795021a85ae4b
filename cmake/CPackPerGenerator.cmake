# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE): the .deb
# installs under /usr; the archives hold the tree relative to their top
# folder, to be unpacked anywhere. Every package's binaries are stripped;
# the .deb gains what Debian's tools would add.
set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_TESTMODELS_SOURCE_DIR}/cmake/CPackStripBinaries.cmake)

# Two package builds of one tree give the same bytes: every time stamp in
# the archives is SOURCE_DATE_EPOCH, which cpack and the tar runs below
# read from the environment; unless the caller set it, the time
# cmake/SourceDateEpoch.cmake gives, which the manual page's date is too.
include(${CPACK_TESTMODELS_SOURCE_DIR}/cmake/SourceDateEpoch.cmake)
testmodels_source_date_epoch(${CPACK_TESTMODELS_SOURCE_DIR} _epoch)
set(ENV{SOURCE_DATE_EPOCH} ${_epoch})

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # The description file as it is written: CPack's own copy of it
  # (CPACK_PACKAGE_DESCRIPTION) is escaped for XML, an apostrophe as &apos;.
  file(READ ${CPACK_PACKAGE_DESCRIPTION_FILE} CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CPACK_TESTMODELS_SOURCE_DIR}/cmake/CPackDebianFiles.cmake)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
