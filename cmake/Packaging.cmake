# CPack: a zip of the Windows build, a .tar.gz and a .deb of the Linux
# build, each named testmodels-<version>-<target> and holding the installed
# tree (cmake/InstallRules.cmake) with its binaries stripped, and beside
# them the binaries' symbols, testmodels-<version>-<target>-debug.zip or
# .tar.gz (cmake/CPackStripBinaries.cmake). scripts/package.sh makes all
# of them; `cpack -B DIR` in a build directory makes that build's.

set(CPACK_PACKAGE_NAME testmodels)
set(CPACK_PACKAGE_VENDOR testmodels)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian's synopsis: under 80 characters, no article, no full stop; the
# description file is the extended description beneath it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analytic test models as a plug-in module, with a command-line host")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

set(TESTMODELS_PACKAGE_CONTACT "testmodels maintainers <testmodels@example.org>" CACHE STRING
    "Who maintains the packages, as 'Name <address>' (the .deb's Maintainer); set it for a release")
if(NOT TESTMODELS_PACKAGE_CONTACT MATCHES "^[^<>@ ][^<>@]* <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "TESTMODELS_PACKAGE_CONTACT '${TESTMODELS_PACKAGE_CONTACT}' is not 'Name <address>'")
endif()
set(CPACK_PACKAGE_CONTACT ${TESTMODELS_PACKAGE_CONTACT})

# The binaries are stripped in the staged tree (cmake/CPackPerGenerator.cmake).
set(CPACK_TESTMODELS_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TESTMODELS_STRIP ${CMAKE_STRIP})
set(CPACK_TESTMODELS_SOURCE_DIR ${PROJECT_SOURCE_DIR})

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
  # modelhost's --plot runs gnuplot.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS gnuplot-nox)

  # The package's version is the project's with the Debian revision of the
  # changelog's latest entry, which must be for this version.
  set(_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
  file(STRINGS ${_changelog} _entry LIMIT_COUNT 1)
  string(REPLACE "\\;" ";" _entry "${_entry}")  # (file(STRINGS) escapes them)
  string(REPLACE "." "\\." _version_pattern "${PROJECT_VERSION}")
  if(NOT _entry MATCHES "^testmodels \\(${_version_pattern}-([0-9][0-9.]*)\\) ")
    message(FATAL_ERROR "${_changelog}: the latest entry, '${_entry}', is not for "
                        "testmodels ${PROJECT_VERSION}: add one, 'testmodels (${PROJECT_VERSION}-1) ...'")
  endif()
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})
  # Depends, the changelog and compressed manual pages are added to the
  # staged tree (cmake/CPackDebianFiles.cmake).
  set(CPACK_TESTMODELS_DEBIAN_CHANGELOG ${_changelog})
  set(CPACK_TESTMODELS_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
  set(CPACK_TESTMODELS_DOC_BASE ${PROJECT_SOURCE_DIR}/packaging/doc-base)
  set(CPACK_TESTMODELS_DOCDIR ${TESTMODELS_INSTALL_DOCDIR})
  set(CPACK_TESTMODELS_HOSTLIBDIR ${TESTMODELS_INSTALL_HOSTLIBDIR})
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackPerGenerator.cmake)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${TESTMODELS_PACKAGE_TARGET})

include(CPack)
