# Flags shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Only what is marked for export leaves a shared library.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra)

# What ships (the module, the substitute host, modelhost and the libraries
# it is made of) is built warning-free, and kept so.
function(testmodels_warnings_are_errors)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endforeach()
endfunction()

# No fused multiply-add anywhere, and SSE2 rather than x87 on i686, so every
# operation rounds to double on both builds and they agree bit for bit
# (except where the platforms' exp differ).
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(MINGW)
  # Link the C and C++ runtimes and winpthread in, so the DLLs import only
  # libCalvexCom.dll and system DLLs, and the programs start under wine.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
