# Run by cpack on the .deb's staged tree, after the binaries are stripped
# (CPACK_PRE_BUILD_SCRIPTS): what Debian's own tools would add to the
# package.
#   - manual pages compressed with gzip -9n (no file name or time in them);
#   - the Debian changelog, as share/doc/<package>/changelog.Debian.gz;
#   - lintian's overrides, each with the reason it is there;
#   - the registration of the HTML pages with doc-base;
#   - Depends, from dpkg-shlibdeps. CPack's own run of it
#     (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would also give the package
#     maintainer scripts calling ldconfig, for any library under /usr/lib,
#     though ours lie in a private folder that ldconfig never reads.
#
# Set by cmake/Packaging.cmake: CPACK_TESTMODELS_DEBIAN_CHANGELOG,
# CPACK_TESTMODELS_LINTIAN_OVERRIDES and CPACK_TESTMODELS_DOC_BASE (their sources), CPACK_TESTMODELS_DOCDIR
# and CPACK_TESTMODELS_HOSTLIBDIR (below the prefix).

set(_root ${CPACK_TEMPORARY_DIRECTORY})
set(_prefix ${_root}${CPACK_PACKAGING_INSTALL_PREFIX})

find_program(_gzip gzip REQUIRED)
function(_gzip_to source target)
  execute_process(COMMAND ${_gzip} -9n -c ${source} OUTPUT_FILE ${target}
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${source} failed: ${error}")
  endif()
endfunction()

file(GLOB_RECURSE _pages LIST_DIRECTORIES false ${_prefix}/share/man/*)
foreach(page IN LISTS _pages)
  if(NOT page MATCHES "\\.gz$")
    _gzip_to(${page} ${page}.gz)
    file(REMOVE ${page})
  endif()
endforeach()

_gzip_to(${CPACK_TESTMODELS_DEBIAN_CHANGELOG} ${_prefix}/${CPACK_TESTMODELS_DOCDIR}/changelog.Debian.gz)
file(MAKE_DIRECTORY ${_prefix}/share/doc-base)
file(COPY_FILE ${CPACK_TESTMODELS_DOC_BASE} ${_prefix}/share/doc-base/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${_prefix}/share/lintian/overrides)
file(COPY_FILE ${CPACK_TESTMODELS_LINTIAN_OVERRIDES} ${_prefix}/share/lintian/overrides/${CPACK_PACKAGE_NAME})

# dpkg-shlibdeps reads the binaries where a Debian package build has them,
# debian/<package>/..., beside a debian/control; a copy of them there keeps
# the staged tree as it is.
set(_build ${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps)
set(_package_dir ${_build}/debian/${CPACK_PACKAGE_NAME})
file(REMOVE_RECURSE ${_build})
file(MAKE_DIRECTORY ${_package_dir}/DEBIAN)
file(TOUCH ${_build}/debian/control)
file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE ${_root} ${_root}/*)
set(_elf_files "")
foreach(file IN LISTS _files)
  file(READ ${_root}/${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    get_filename_component(directory ${_package_dir}/${file} DIRECTORY)
    file(COPY ${_root}/${file} DESTINATION ${directory})
    list(APPEND _elf_files debian/${CPACK_PACKAGE_NAME}/${file})
  endif()
endforeach()
find_program(_shlibdeps dpkg-shlibdeps REQUIRED)
# -l: the private folder of the substitute libCalvexCom, which the module
# finds already loaded by modelhost rather than through its own RUNPATH.
execute_process(
  COMMAND ${_shlibdeps} -O -l${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TESTMODELS_HOSTLIBDIR} ${_elf_files}
  WORKING_DIRECTORY ${_build}
  RESULT_VARIABLE _status OUTPUT_VARIABLE _output ERROR_VARIABLE _warnings)
if(NOT _status EQUAL 0 OR NOT _output MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps failed (${_status}):\n${_output}${_warnings}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
# libCalvexCom.so has no version in its name, as the host's library has
# none; being the package's own, it needs no dependency information.
string(REGEX REPLACE "[^\n]*can't extract name and version from library name 'libCalvexCom\\.so'\n?" ""
       _warnings "${_warnings}")
if(_warnings)
  message(WARNING "dpkg-shlibdeps: ${_warnings}")
endif()
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
