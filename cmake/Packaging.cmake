# CPack: a zip of the Windows build, a .tar.gz and a .deb of the Linux
# build, each named testmodels-<version>-<target> and holding the installed
# tree (cmake/InstallRules.cmake). scripts/package.sh makes all three;
# `cpack -B DIR` in a build directory makes that build's.

set(CPACK_PACKAGE_NAME testmodels)
set(CPACK_PACKAGE_VENDOR testmodels)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Analytic test models (Osborne 1 and 2, Bard, Paraboloid, Test3D2) as a plug-in module, with a command-line host")
set(CPACK_PACKAGE_CONTACT "testmodels maintainers")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

if(WIN32)
  set(TESTMODELS_PACKAGE_TARGET win32)
  set(CPACK_GENERATOR ZIP)
else()
  execute_process(COMMAND dpkg --print-architecture
                  OUTPUT_VARIABLE _architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0 OR NOT _architecture)
    set(_architecture ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(TESTMODELS_PACKAGE_TARGET linux-${_architecture})
  set(CPACK_GENERATOR "TGZ;DEB")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${_architecture})
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # Depends from the shared libraries the binaries need (dpkg-shlibdeps);
  # libCalvexCom.so is the package's own.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${TESTMODELS_PACKAGE_TARGET})

include(CPack)
