# Header-only libraries from Debian's packages: CLI11, nlohmann-json and
# Eigen (with its unsupported Levenberg-Marquardt module). A native build
# finds their CMake packages; the cross build cannot search /usr/include as
# a whole (it holds glibc's headers), so it gets a directory with links to
# just these libraries' headers.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json CONFIG REQUIRED)
  find_package(Eigen3 3.4 CONFIG REQUIRED)
  return()
endif()

set(_staged ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${_staged})

# Links ${_staged}/NAME to SOURCE, which the named package provides.
function(stage_headers name source package)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} not found: apt-get install ${package}")
  endif()
  file(CREATE_LINK ${source} ${_staged}/${name} SYMBOLIC)
endfunction()

stage_headers(CLI /usr/include/CLI libcli11-dev)
stage_headers(nlohmann /usr/include/nlohmann nlohmann-json3-dev)
stage_headers(Eigen /usr/include/eigen3/Eigen libeigen3-dev)
stage_headers(unsupported /usr/include/eigen3/unsupported libeigen3-dev)

foreach(_target CLI11::CLI11 nlohmann_json::nlohmann_json Eigen3::Eigen)
  add_library(${_target} INTERFACE IMPORTED)
  target_include_directories(${_target} SYSTEM INTERFACE ${_staged})
endforeach()
