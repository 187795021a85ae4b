# Debian packages the build needs, and installing the missing ones.
# Sourced by the other scripts.

# The native build, its tests and the tools; go-md2man makes the manual
# page, man-db shows it to its test, cmark-gfm makes the kit's HTML pages,
# GNU parallel runs the shards of modelhost batch in its test.
native_packages=(cmake ninja-build g++ pkg-config libgtest-dev googletest libbenchmark-dev
                 libcli11-dev libeigen3-dev libboost-math-dev nlohmann-json3-dev python3-mpmath gnuplot-nox valgrind
                 go-md2man man-db cmark-gfm parallel)
# The libFuzzer run: clang and its sanitizer runtimes.
fuzz_packages=(clang-14 libclang-rt-14-dev)
# The Linux packages: dpkg-shlibdeps for the .deb's dependencies, lintian
# to check the .deb.
package_packages=(dpkg-dev lintian)
# The 32-bit Windows build and wine to run it.
win32_packages=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386)

# Installs what is missing of the given packages when run as root;
# otherwise prints the apt-get line to run and exits.
ensure_packages() {
  local wanted=("$@") missing=() package
  local need_i386=no
  for package in "${wanted[@]}"; do
    if [[ $package == *:i386 ]]; then need_i386=yes; fi
    if [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) != installed ]]; then
      missing+=("$package")
    fi
  done
  local have_i386=yes
  if [[ $need_i386 == yes ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    have_i386=no
  fi
  if [[ ${#missing[@]} -eq 0 && $have_i386 == yes ]]; then return 0; fi

  local line="apt-get update && apt-get install -y ${missing[*]}"
  if [[ $have_i386 == no ]]; then line="dpkg --add-architecture i386 && $line"; fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages. Run as root:" >&2
    echo "  $line" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  if [[ $have_i386 == no ]]; then dpkg --add-architecture i386; fi
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
