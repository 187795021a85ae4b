# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE): the .deb
# installs under /usr; the archives hold the tree relative to their top
# folder, to be unpacked anywhere.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
