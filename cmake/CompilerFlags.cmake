# Flags shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Only what is marked for export leaves a shared library.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra)

# What ships (the module, the substitute host, modelhost and the libraries
# it is made of) is built warning-free, and kept so: each such target says
# so where it is added, and this one switch turns the errors off.
option(TESTMODELS_WARNINGS_AS_ERRORS "Build what ships with -Werror" ON)
function(testmodels_ships target)
  if(TESTMODELS_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Sanitizers for everything built, as -fsanitize= takes them (the asan,
# tsan and fuzz presets set it). The fuzz build adds libFuzzer's coverage
# hooks to what it compiles; its fuzz target links libFuzzer itself.
set(TESTMODELS_SANITIZE "" CACHE STRING "Sanitizers for every target: address,undefined or thread")
if(TESTMODELS_SANITIZE)
  set(_sanitize -fsanitize=${TESTMODELS_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_sanitize})
  add_link_options(${_sanitize})
endif()
if(TESTMODELS_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# No fused multiply-add anywhere, and SSE2 rather than x87 on i686, so every
# operation rounds to double on both builds and they agree bit for bit
# (except where the platforms' exp differ).
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# A shared library is linked against the C library it runs on, as Debian's
# tools require of every shared library, even where only the start-up
# code's weak reference to __cxa_finalize binds to it: the toolchain's
# default --as-needed would drop it. Nothing else of what it imports changes.
function(testmodels_links_libc target)
  if(NOT WIN32)
    target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed,-lc,--pop-state")
  endif()
endfunction()

if(MINGW)
  # Link the C and C++ runtimes and winpthread in, so the DLLs import only
  # libCalvexCom.dll and system DLLs, and the programs start under wine.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # GNU ld stamps a PE's header and a DLL's export directory with the time
  # of the link, so two builds of one commit gave DLLs differing in those
  # bytes and in the checksum. Both stamps are left 0; the header's is set
  # to SOURCE_DATE_EPOCH when the packaging strips the binaries.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
