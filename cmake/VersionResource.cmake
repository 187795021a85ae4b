# A Windows version resource (the file properties Windows shows and a host
# can log) from the project version, compiled by the toolchain's windres.
#
#   testmodels_version_resource(target FILE_NAME "x.dll" DESCRIPTION "...")
# Does nothing outside Windows.

if(WIN32)
  enable_language(RC)
endif()

function(testmodels_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 resource "" "FILE_NAME;DESCRIPTION" "")
  set(TARGET_FILE_NAME ${resource_FILE_NAME})
  get_filename_component(TARGET_BASE_NAME ${resource_FILE_NAME} NAME_WE)
  set(FILE_DESCRIPTION ${resource_DESCRIPTION})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(FILE_TYPE VFT_APP)
  else()
    set(FILE_TYPE VFT_DLL)
  endif()
  set(rc ${PROJECT_BINARY_DIR}/generated/${target}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
