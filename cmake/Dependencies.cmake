# Header-only libraries from Debian's packages: CLI11, nlohmann-json,
# Eigen (with its unsupported Levenberg-Marquardt module) and Boost.Math
# (the t, F and normal quantiles of the fits' intervals). A native build
# finds their CMake packages; the cross build cannot search /usr/include as
# a whole (it holds glibc's headers), so it gets a directory with links to
# just these libraries' headers.

# The cross build compiles GoogleTest from Debian's sources (googletest).
set(TESTMODELS_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, for the cross build (googletest)")

if(NOT CMAKE_CROSSCOMPILING)
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json CONFIG REQUIRED)
  find_package(Eigen3 3.4 CONFIG REQUIRED)
  find_package(Boost 1.74 CONFIG REQUIRED)
  return()
endif()

# Where Debian's packages put the headers.
set(TESTMODELS_CLI11_INCLUDE_DIR /usr/include/CLI CACHE PATH "CLI11's headers (libcli11-dev)")
set(TESTMODELS_NLOHMANN_JSON_INCLUDE_DIR /usr/include/nlohmann CACHE PATH
    "nlohmann-json's headers (nlohmann-json3-dev)")
set(TESTMODELS_EIGEN_INCLUDE_DIR /usr/include/eigen3 CACHE PATH "Eigen's headers (libeigen3-dev)")
# Boost.Math's headers and the parts of Boost they include, the same
# architecture-independent files the native build uses.
set(TESTMODELS_BOOST_INCLUDE_DIR /usr/include/boost CACHE PATH "Boost's headers (libboost-math-dev)")

set(_staged ${CMAKE_BINARY_DIR}/staged-include)
file(MAKE_DIRECTORY ${_staged})

# Links ${_staged}/NAME to SOURCE, which the named package provides.
function(stage_headers name source package)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} not found: apt-get install ${package}")
  endif()
  file(CREATE_LINK ${source} ${_staged}/${name} SYMBOLIC)
endfunction()

stage_headers(CLI ${TESTMODELS_CLI11_INCLUDE_DIR} libcli11-dev)
stage_headers(nlohmann ${TESTMODELS_NLOHMANN_JSON_INCLUDE_DIR} nlohmann-json3-dev)
stage_headers(Eigen ${TESTMODELS_EIGEN_INCLUDE_DIR}/Eigen libeigen3-dev)
stage_headers(unsupported ${TESTMODELS_EIGEN_INCLUDE_DIR}/unsupported libeigen3-dev)
if(NOT EXISTS ${TESTMODELS_BOOST_INCLUDE_DIR}/math/distributions/students_t.hpp)
  message(FATAL_ERROR "Boost.Math's headers not found in ${TESTMODELS_BOOST_INCLUDE_DIR}: apt-get install libboost-math-dev")
endif()
stage_headers(boost ${TESTMODELS_BOOST_INCLUDE_DIR} libboost-math-dev)

foreach(_target CLI11::CLI11 nlohmann_json::nlohmann_json Eigen3::Eigen Boost::headers)
  add_library(${_target} INTERFACE IMPORTED)
  target_include_directories(${_target} SYSTEM INTERFACE ${_staged})
endforeach()
# Boost 1.74's configuration takes mingw's thread_local for missing and has
# Boost.Math warn of a pre-C++11 compiler; nothing Boost.Math does here
# needs thread_local.
target_compile_definitions(Boost::headers INTERFACE BOOST_MATH_DISABLE_DEPRECATED_03_WARNING)
