# Libraries from Debian's packages. A native build finds their CMake
# packages; the cross build cannot search /usr/include as a whole (it holds
# glibc's headers), so it gets a directory with just the headers of CLI11
# and nlohmann's JSON (both header-only), and goes without cminpack, which
# Debian does not build for mingw.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json CONFIG REQUIRED)
  find_package(CMinpack CONFIG REQUIRED)
  add_library(CMinpack::cminpack INTERFACE IMPORTED)
  target_include_directories(CMinpack::cminpack INTERFACE ${CMINPACK_INCLUDE_DIRS})
  target_link_libraries(CMinpack::cminpack INTERFACE ${CMINPACK_LIBRARIES})
  set(TESTMODELS_HAVE_CMINPACK ON)
  return()
endif()

set(TESTMODELS_HAVE_CMINPACK OFF)
set(_staged ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${_staged})
if(NOT EXISTS /usr/include/CLI/CLI.hpp)
  message(FATAL_ERROR "CLI11 headers not found: apt-get install libcli11-dev")
endif()
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann JSON headers not found: apt-get install nlohmann-json3-dev")
endif()
file(CREATE_LINK /usr/include/CLI ${_staged}/CLI SYMBOLIC)
file(CREATE_LINK /usr/include/nlohmann ${_staged}/nlohmann SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${_staged})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_staged})
