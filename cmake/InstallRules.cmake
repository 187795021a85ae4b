# What `cmake --install` and the packages hold, in the layout of
# cmake/InstallLayout.cmake.

# modelhost reaches the module from its own folder: beside itself first (the
# build tree, or a module copied there), else the installed module folder.
target_compile_definitions(host PRIVATE
  "TESTMODELS_MODULE_FROM_PROGRAM=\"${TESTMODELS_MODULE_FROM_PROGRAM}\"")

if(NOT WIN32)
  # The substitute host is loaded with modelhost, so when modelhost opens the
  # module its libCalvexCom.so is already there and is the one used; one
  # lying beside the module is never picked up. On Windows the loader's
  # search flags do the same (host/ModuleLoader.cpp).
  target_link_options(modelhost PRIVATE "LINKER:--no-as-needed")
  target_link_libraries(modelhost PRIVATE CalvexCom)
  set_target_properties(modelhost PROPERTIES INSTALL_RPATH "\$ORIGIN/${TESTMODELS_HOSTLIB_FROM_PROGRAM}")
endif()

install(TARGETS testmodels
  RUNTIME DESTINATION ${TESTMODELS_INSTALL_MODULEDIR}
  LIBRARY DESTINATION ${TESTMODELS_INSTALL_MODULEDIR}
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(TARGETS CalvexCom
  RUNTIME DESTINATION ${TESTMODELS_INSTALL_HOSTLIBDIR}
  LIBRARY DESTINATION ${TESTMODELS_INSTALL_HOSTLIBDIR}
  ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
install(TARGETS modelhost RUNTIME DESTINATION ${TESTMODELS_INSTALL_PROGRAMDIR})

# The data sets modelhost has built in, for a user's own runs and plots.
function(testmodels_install_data)
  testmodels_model_data_files(files)
  install(FILES ${files} DESTINATION ${TESTMODELS_INSTALL_DATADIR})
endfunction()
testmodels_after_models(testmodels_install_data)
# The package's README is the kit's (kit/CMakeLists.txt), not the
# repository's, which is about building from the sources.
if(NOT WIN32)
  install(FILES ${TESTMODELS_MANUAL_PAGE} DESTINATION ${TESTMODELS_INSTALL_MANDIR})
endif()

# What the binaries are made of and under which licences, in Debian's
# machine-readable form; the Windows binaries also have the GCC runtime
# and mingw-w64's linked in.
set(_copyright_parts ${PROJECT_SOURCE_DIR}/packaging/copyright)
if(WIN32)
  list(APPEND _copyright_parts ${PROJECT_SOURCE_DIR}/packaging/copyright-windows)
endif()
set(_copyright "")
foreach(part IN LISTS _copyright_parts)
  file(READ ${part} text)
  string(APPEND _copyright "${text}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_copyright_parts})
file(WRITE ${PROJECT_BINARY_DIR}/generated/copyright "${_copyright}")
install(FILES ${PROJECT_BINARY_DIR}/generated/copyright DESTINATION ${TESTMODELS_INSTALL_DOCDIR})

# The licences of the libraries compiled into the binaries, from Debian's
# copyright files of the packages they came from.
set(TESTMODELS_DEBIAN_DOC_DIR /usr/share/doc CACHE PATH
    "Where Debian's packages keep their copyright files")
set(_licences "CLI11=libcli11-dev" "Eigen=libeigen3-dev" "nlohmann-json=nlohmann-json3-dev"
              "Boost.Math=libboost-math1.74-dev")
if(WIN32)
  # Linked in statically: the C and C++ runtimes and winpthreads.
  list(APPEND _licences "gcc-runtime=gcc-mingw-w64-base" "mingw-w64=mingw-w64-i686-dev")
endif()
foreach(entry IN LISTS _licences)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 package)
  set(file ${TESTMODELS_DEBIAN_DOC_DIR}/${package}/copyright)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} not found: the packages need the licence of ${name} (apt-get install ${package})")
  endif()
  install(FILES ${file} DESTINATION ${TESTMODELS_INSTALL_DOCDIR}/licences RENAME ${name}.txt)
endforeach()
