# Checks of the .deb for CheckPackages.cmake: its control fields, its
# Debian changelog, and lintian, Debian's own package checker. Each
# appends what is wrong to the caller's problems.

function(deb_field deb field out)
  execute_process(COMMAND dpkg-deb -f ${deb} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Name, version (the project's, with a Debian revision), architecture, and
# Depends naming the C and C++ libraries modelhost runs on.
function(check_deb_fields deb)
  get_filename_component(name ${deb} NAME)
  deb_field(${deb} Package value)
  if(NOT value STREQUAL "testmodels")
    problem("${name}: Package is '${value}', expected 'testmodels'")
  endif()
  deb_field(${deb} Version value)
  if(NOT value MATCHES "^${version_pattern}-[0-9]+$")
    problem("${name}: Version is '${value}', expected ${VERSION}-<Debian revision>")
  endif()
  deb_field(${deb} Architecture value)
  if(NOT value STREQUAL arch)
    problem("${name}: Architecture is '${value}', expected '${arch}'")
  endif()
  deb_field(${deb} Depends depends)
  string(REGEX REPLACE " *\\([^)]*\\)" "" packages "${depends}")
  string(REGEX REPLACE " *[,|] *" ";" packages "${packages}")
  foreach(package IN ITEMS libc6 libstdc++6)
    if(NOT package IN_LIST packages)
      problem("${name}: Depends '${depends}' does not name ${package}")
    endif()
  endforeach()
  deb_field(${deb} Suggests value)
  if(NOT value STREQUAL "gnuplot-nox")
    problem("${name}: Suggests is '${value}', expected 'gnuplot-nox' (for --plot)")
  endif()
  check_deb_description(${deb})
endfunction()

# The Description's extended part, read back as dpkg shows it (each line
# after the synopsis indented by one space, an empty line as " ."), is
# packaging/description.txt exactly.
function(check_deb_description deb)
  get_filename_component(name ${deb} NAME)
  execute_process(COMMAND dpkg-deb -f ${deb} Description OUTPUT_VARIABLE field COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" field "${field}")
  string(FIND "${field}" "\n" end)
  if(end EQUAL -1)
    problem("${name}: Description has no extended part")
    return()
  endif()
  math(EXPR start "${end} + 1")
  string(SUBSTRING "${field}" ${start} -1 extended)
  string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" extended "${extended}")
  string(REGEX REPLACE "(^|\n) \\.(\n|$)" "\\1\\2" extended "${extended}")
  string(REGEX REPLACE "(^|\n) " "\\1" extended "${extended}")
  file(READ ${SOURCE_DIR}/packaging/description.txt written)
  string(REGEX REPLACE "\n+$" "" written "${written}")
  if(NOT extended STREQUAL written)
    problem("${name}: the Description reads back as\n${extended}\nnot as packaging/description.txt:\n${written}")
  endif()
endfunction()

# The Debian changelog's latest entry is for the package's version.
function(check_deb_changelog deb root)
  set(changelog ${root}/usr/${docdir}/changelog.Debian.gz)
  if(NOT EXISTS ${changelog})
    return()  # the contents check names it
  endif()
  deb_field(${deb} Version version)
  execute_process(COMMAND gzip -dc ${changelog} OUTPUT_VARIABLE text COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "^[^\n]*" entry "${text}")
  string(REPLACE "." "\\." escaped "${version}")
  string(REPLACE "+" "\\+" escaped "${escaped}")
  if(NOT entry MATCHES "^testmodels \\(${escaped}\\) ")
    problem("${changelog}: the latest entry '${entry}' is not for version ${version}")
  endif()
endfunction()

# No error and no warning. lintian warns when run as root, since it
# unpacks what it checks; the packages it is given here are this build's
# own, so --allow-root. --no-cfg: no user's settings hide a tag.
function(check_lintian deb)
  if(NOT LINTIAN)
    problem("lintian not found, so the .deb is unchecked: apt-get install lintian")
    return()
  endif()
  execute_process(COMMAND ${LINTIAN} --no-cfg --allow-root --fail-on error,warning ${deb}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n[EW]: [^\n]*" tags "\n${out}")
  list(JOIN tags "" tags)
  if(NOT status EQUAL 0 OR tags OR err)
    get_filename_component(name ${deb} NAME)
    problem("lintian ${name} (status ${status}):${tags}\n${err}")
  endif()
endfunction()
