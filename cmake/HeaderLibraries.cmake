# Header-only libraries from Debian's packages. A native build finds their
# CMake packages; the cross build cannot search /usr/include as a whole (it
# holds glibc's headers), so it gets a directory with just these headers.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  return()
endif()

set(_staged ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${_staged})
if(NOT EXISTS /usr/include/CLI/CLI.hpp)
  message(FATAL_ERROR "CLI11 headers not found: apt-get install libcli11-dev")
endif()
file(CREATE_LINK /usr/include/CLI ${_staged}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${_staged})
