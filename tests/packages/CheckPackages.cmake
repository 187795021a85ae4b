# Packs the build with its own CPack configuration and checks what a user
# gets: the archive's name and layout (the module alone in its folder, the
# substitute libCalvexCom only beside modelhost, the documents, licences,
# data and manual page where the README says, the host developer's kit,
# and nothing more), the
# licences being those the copyright file names, the manual page's title
# line with the version and the day of the archive's time stamps, the
# unpacked modelhost evaluating through the unpacked module from another
# directory, binaries without symbols, .comment or notes Debian's strip
# removes and their symbols in the debug archive (the files their
# .gnu_debuglink names, CRC and all), the packaged libraries' export
# tables, and on Windows the version resources; on Linux the installed
# tree and the .deb holding the same files, the .deb unpacked into a
# scratch root and run from there, its control fields and changelog, and
# lintian finding nothing.
#
# The unpacked program evaluates CURVE, any curve, as the built one does,
# which must print what REFERENCE (testmodels_reference_output) gives.
#
#   cmake -DPLATFORM=linux|win32 -DBINARY_DIR=... -DSOURCE_DIR=... -DCPACK=...
#         -DVERSION=x.y.z -DMODEL_FACTS=.../generated/Models.cmake
#         -DBUILD_MODELHOST=... -DCURVE=prefix -DREFERENCE=...
#         -DCHECK_EXPORTS=.../CheckExports.cmake -DOBJDUMP=...
#         -DC_COMPILER=... [-DLINTIAN=...] [-DEMULATOR=wine -DWINDRES=... -DVERSION_PROBE=...]
#         -P CheckPackages.cmake
cmake_minimum_required(VERSION 3.25)
include(${MODEL_FACTS})

set(work ${BINARY_DIR}/package-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/elsewhere)

# What is wrong, from anywhere (the checks are functions of their own).
set(problems "")
function(problem text)
  set_property(GLOBAL APPEND_STRING PROPERTY package_problems "${text}\n")
endfunction()

# The layout a user is told about in the README.
if(PLATFORM STREQUAL "win32")
  set(package testmodels-${VERSION}-win32)
  set(archives ${package}.zip)
  set(debug_archive ${package}-debug.zip)
  set(program modelhost/modelhost.exe)
  set(hostlib modelhost/libCalvexCom.dll)
  set(module module/testmodels.dll)
  set(docdir .)
  set(readme README.md)
  set(copyright copyright)
  set(licences_dir licences)
  set(data_dir data)
  set(manual_page "")
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(package testmodels-${VERSION}-linux-${arch})
  set(archives ${package}.tar.gz ${package}.deb)
  set(debug_archive ${package}-debug.tar.gz)
  set(program bin/modelhost)
  set(hostlib lib/testmodels/libCalvexCom.so)
  set(module lib/testmodels/module/libtestmodels.so)
  set(docdir share/doc/testmodels)
  set(readme ${docdir}/README.md)
  set(copyright ${docdir}/copyright)
  set(licences_dir ${docdir}/licences)
  set(data_dir share/testmodels/data)
  set(manual_page share/man/man1/modelhost.1)
endif()
get_filename_component(module_folder ${module} DIRECTORY)
get_filename_component(module_name ${module} NAME)
get_filename_component(hostlib_name ${hostlib} NAME)
string(REPLACE "." "\\." version_pattern "${VERSION}")

# Files (not directories) under a tree, relative to it, sorted.
function(tree_files root out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/PackageContents.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KitContents.cmake)
set(required ${program} ${hostlib} ${module} ${readme} ${copyright} ${licence_files} ${data_files}
    ${manual_page} ${kit_files})

execute_process(COMMAND ${CPACK} --config ${BINARY_DIR}/CPackConfig.cmake -B ${work}/packages
                WORKING_DIRECTORY ${BINARY_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()
foreach(archive IN LISTS archives)
  if(NOT EXISTS ${work}/packages/${archive})
    file(GLOB made RELATIVE ${work}/packages ${work}/packages/*.*)
    message(FATAL_ERROR "cpack made no ${archive} (made: ${made})")
  endif()
endforeach()

# The layout rules, for any tree: the files a user is told about, and
# nothing else (the licences folder holds what the copyright file names).
function(check_layout what files)
  foreach(file IN LISTS required)
    if(NOT file IN_LIST files)
      problem("${what}: no ${file}")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(NOT file IN_LIST required AND NOT file MATCHES "^${licences_dir}/")
      problem("${what}: ${file} is none of the files the package is to hold")
    endif()
  endforeach()
  set(in_module_folder ${files})
  list(FILTER in_module_folder INCLUDE REGEX "^${module_folder}/")
  if(NOT in_module_folder STREQUAL module)
    problem("${what}: ${module_folder}/ holds [${in_module_folder}], not the module alone")
  endif()
  set(substitutes ${files})
  list(FILTER substitutes INCLUDE REGEX "(^|/)libCalvexCom[^/]*$")
  if(NOT substitutes STREQUAL hostlib)
    problem("${what}: libCalvexCom at [${substitutes}], expected only ${hostlib}")
  endif()
  set(in_data_folder ${files})
  list(FILTER in_data_folder INCLUDE REGEX "^${data_dir}/")
  list(SORT in_data_folder)
  set(expected_data ${data_files})
  list(SORT expected_data)
  if(NOT in_data_folder STREQUAL expected_data)
    problem("${what}: ${data_dir}/ holds [${in_data_folder}], expected [${expected_data}]")
  endif()
endfunction()

# The main archive: every entry under one top folder named as the package.
list(GET archives 0 main)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${work}/packages/${main}
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" entries "${listing}")
set(archive_files "")
foreach(entry IN LISTS entries)
  if(entry STREQUAL "" OR entry MATCHES "/$")
    continue()
  endif()
  if(NOT entry MATCHES "^${package}/(.+)$")
    problem("${main}: ${entry} is not under ${package}/")
    continue()
  endif()
  list(APPEND archive_files ${CMAKE_MATCH_1})
endforeach()
list(SORT archive_files)
check_layout(${main} "${archive_files}")

file(MAKE_DIRECTORY ${work}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/packages/${main}
                WORKING_DIRECTORY ${work}/unpacked COMMAND_ERROR_IS_FATAL ANY)
set(trees ${work}/unpacked/${package})
# Its files' times are those the packaging stamped (the installed tree's
# are the install's).
set(archive_tree ${work}/unpacked/${package})

if(PLATFORM STREQUAL "linux")
  # The installed tree holds what the archives hold.
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${work}/installed
                  OUTPUT_QUIET RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${err}")
  endif()
  tree_files(${work}/installed installed_files)
  if(NOT installed_files STREQUAL archive_files)
    problem("installed tree [${installed_files}] differs from ${main} [${archive_files}]")
  endif()
  list(APPEND trees ${work}/installed)

  # The .deb holds the archive's files under /usr, its manual page
  # compressed, and what Debian's tools add: the Debian changelog,
  # lintian's overrides and the HTML pages' doc-base registration.
  set(deb ${work}/packages/${package}.deb)
  set(expected_deb_files ${archive_files})
  list(TRANSFORM expected_deb_files REPLACE "^(share/man/.*)$" "\\1.gz")
  list(APPEND expected_deb_files ${docdir}/changelog.Debian.gz share/lintian/overrides/testmodels
       share/doc-base/testmodels)
  list(SORT expected_deb_files)
  execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" rows "${listing}")
  set(deb_files "")
  foreach(row IN LISTS rows)
    # "-rw-r--r-- root/root  1234 date time ./usr/path"; directories start with d.
    if(row MATCHES "^-[^ ]+ .* \\./usr/(.+)$")
      list(APPEND deb_files ${CMAKE_MATCH_1})
    elseif(row MATCHES "^[^d]" AND NOT row STREQUAL "")
      problem("${package}.deb: unexpected entry ${row}")
    endif()
  endforeach()
  list(SORT deb_files)
  if(NOT deb_files STREQUAL expected_deb_files)
    problem("${package}.deb holds [${deb_files}], expected [${expected_deb_files}] from ${main}")
  endif()
  check_deb_fields(${deb})
  check_lintian(${deb})

  # Installed into a scratch root, it is a tree like the others, with the
  # same binaries and manual page as the archive.
  set(deb_root ${work}/deb-root)
  execute_process(COMMAND dpkg-deb -x ${deb} ${deb_root} COMMAND_ERROR_IS_FATAL ANY)
  check_deb_changelog(${deb} ${deb_root})
  set(unpacked ${work}/unpacked/${package})
  foreach(binary IN ITEMS ${program} ${hostlib} ${module})
    if(NOT EXISTS ${deb_root}/usr/${binary})
      continue()  # the list of its files names it
    endif()
    file(SHA256 ${unpacked}/${binary} in_archive)
    file(SHA256 ${deb_root}/usr/${binary} in_deb)
    if(NOT in_archive STREQUAL in_deb)
      problem("${package}.deb: ${binary} differs from the one in ${main}")
    endif()
  endforeach()
  if(EXISTS ${deb_root}/usr/${manual_page}.gz)
    execute_process(COMMAND gzip -dc ${deb_root}/usr/${manual_page}.gz OUTPUT_VARIABLE in_deb
                    COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${unpacked}/${manual_page} in_archive)
    if(NOT in_deb STREQUAL in_archive)
      problem("${package}.deb: ${manual_page}.gz is not ${main}'s ${manual_page}")
    endif()
  endif()
  list(APPEND trees ${deb_root}/usr)
endif()

# What each tree holds beyond its layout; the packaged binaries without
# symbols (the installed tree keeps them, as cmake --install does).
foreach(tree IN LISTS trees)
  check_copyright(${tree})
  check_licences(${tree})
  check_licences_named(${tree})
  check_data(${tree})
  check_kit(${tree})
  if(manual_page)
    check_manual_page(${tree})
  endif()
  if(NOT tree STREQUAL "${work}/installed")
    check_stripped(${tree})
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/SectionBytes.cmake)

# The CRC-32 of a file as a .gnu_debuglink holds it, 8 hex digits in
# little-endian order: the trailer of the file's gzip stream.
function(file_crc32 file out)
  set(gz ${work}/crc32.gz)
  file(ARCHIVE_CREATE OUTPUT ${gz} PATHS ${file} FORMAT raw COMPRESSION GZip)
  file(SIZE ${gz} size)
  math(EXPR at "${size} - 8")
  file(READ ${gz} crc OFFSET ${at} LIMIT 4 HEX)
  file(REMOVE ${gz})
  set(${out} ${crc} PARENT_SCOPE)
endfunction()

# gdb takes the file a binary's .gnu_debuglink names, beside the binary,
# only if the CRC-32 the link holds is that file's. The link: the name, a
# NUL, padding to four bytes, the CRC.
function(check_debuglink binary symbols_file)
  execute_process(COMMAND ${OBJDUMP} -s -j .gnu_debuglink ${work}/unpacked/${package}/${binary}
                  OUTPUT_VARIABLE dump RESULT_VARIABLE status ERROR_VARIABLE err)
  section_bytes_from_dump("${dump}" link)
  get_filename_component(name ${symbols_file} NAME)
  string(HEX "${name}" expected)
  string(LENGTH "${name}" length)
  math(EXPR padding "(4 - (${length} + 1) % 4) % 4 + 1")
  string(REPEAT "00" ${padding} nuls)
  file_crc32(${symbols_file} crc)
  string(LENGTH "${expected}${nuls}" name_length)
  string(SUBSTRING "${link}" 0 ${name_length} link_name)
  if(NOT status EQUAL 0 OR NOT link_name STREQUAL "${expected}${nuls}")
    problem("${package}/${binary}: its .gnu_debuglink does not name ${name}:\n${dump}${err}")
    return()
  endif()
  string(SUBSTRING "${link}" ${name_length} -1 link_crc)
  if(NOT link_crc STREQUAL crc)
    problem("${package}/${binary}: its .gnu_debuglink's CRC-32 ${link_crc} is not that of ${debug_archive}'s ${binary}.debug, ${crc}; gdb would not load it")
  endif()
endfunction()

# The symbols, in the debug archive: under the package's top folder, each
# binary's file of symbols at its path with .debug added, the one its
# .gnu_debuglink names.
if(NOT EXISTS ${work}/packages/${debug_archive})
  problem("cpack made no ${debug_archive}")
else()
  file(MAKE_DIRECTORY ${work}/debug)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/packages/${debug_archive}
                  WORKING_DIRECTORY ${work}/debug COMMAND_ERROR_IS_FATAL ANY)
  foreach(binary IN ITEMS ${program} ${hostlib} ${module})
    set(symbols_file ${work}/debug/${package}/${binary}.debug)
    if(NOT EXISTS ${symbols_file})
      problem("${debug_archive}: no ${package}/${binary}.debug")
      continue()
    endif()
    execute_process(COMMAND ${OBJDUMP} -t ${symbols_file} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    if(symbols MATCHES "\nno symbols\n" OR NOT symbols MATCHES "\nSYMBOL TABLE:\n")
      problem("${debug_archive}: ${binary}.debug holds no symbols")
    endif()
    check_debuglink(${binary} ${symbols_file})
  endforeach()
endif()

# What a user sees running the packaged program, from a directory that
# holds nothing of it.
function(run_program tree out_status out_stdout out_stderr)
  execute_process(COMMAND ${EMULATOR} ${tree}/${program} ${ARGN}
                  WORKING_DIRECTORY ${work}/elsewhere
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_stdout} "${out}" PARENT_SCOPE)
  set(${out_stderr} "${err}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${EMULATOR} ${BUILD_MODELHOST} eval ${CURVE}
                OUTPUT_VARIABLE built_eval COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\r\n" "\n" built_eval "${built_eval}")
# The curve at its published start, as its reference formula gives it.
execute_process(COMMAND ${EMULATOR} ${REFERENCE} ${CURVE} OUTPUT_VARIABLE reference_eval COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\r\n" "\n" reference_eval "${reference_eval}")
if(NOT built_eval MATCHES "^t,y\n[^\n]+,[^\n]+\n" OR NOT built_eval STREQUAL reference_eval)
  message(FATAL_ERROR "the built modelhost's ${CURVE} is not the published curve:\n${built_eval}"
                      "--- its reference formula gives\n${reference_eval}")
endif()
foreach(tree IN LISTS trees)
  run_program(${tree} status out err --version)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^modelhost ${version_pattern}\n$")
    problem("${tree}: --version gave status ${status}, '${out}' ${err}")
  endif()

  run_program(${tree} status out err eval ${CURVE})
  if(NOT status EQUAL 0 OR NOT out STREQUAL built_eval)
    problem("${tree}: eval ${CURVE} gave status ${status}, not the built program's output:\n${out}${err}")
  endif()

  # Something named like the substitute host beside the module is not
  # what the module gets; modelhost's own libCalvexCom is.
  file(WRITE ${tree}/${module_folder}/${hostlib_name} "not a library\n")
  run_program(${tree} status out err eval ${CURVE})
  if(NOT status EQUAL 0 OR NOT out STREQUAL built_eval)
    problem("${tree}: with a stray ${hostlib_name} beside the module, eval gave status ${status}:\n${out}${err}")
  endif()
  file(REMOVE ${tree}/${module_folder}/${hostlib_name})

  # Without the packaged module the program has none: it was that one it
  # used. (A tree that lacks one of them is reported above.)
  if(NOT EXISTS ${tree}/${module} OR NOT EXISTS ${tree}/${hostlib})
    continue()
  endif()
  file(RENAME ${tree}/${module} ${tree}/${module}.away)
  run_program(${tree} status out err eval ${CURVE})
  if(NOT status EQUAL 2 OR NOT err MATCHES "${module_folder}(/|\\\\)${module_name}")
    problem("${tree}: without the module, eval gave status ${status} (expected 2 naming it): ${err}")
  endif()
  file(RENAME ${tree}/${module}.away ${tree}/${module})

  # Likewise the substitute host beside modelhost.
  file(RENAME ${tree}/${hostlib} ${tree}/${hostlib}.away)
  run_program(${tree} status out err eval ${CURVE})
  if(status EQUAL 0)
    problem("${tree}: without ${hostlib}, eval still succeeded")
  endif()
  file(RENAME ${tree}/${hostlib}.away ${tree}/${hostlib})
endforeach()

# The packaged libraries export what the built ones are checked for.
list(GET trees 0 unpacked)
set(MODULE ${unpacked}/${module})
set(HOSTLIB ${unpacked}/${hostlib})
include(${CHECK_EXPORTS})

if(PLATFORM STREQUAL "win32")
  # No time of the link in a packaged DLL: its export directory's stamp is
  # 0 (the linker's default is the clock, which made two builds of one
  # commit differ). Packing twice cannot show it: both pack the same link.
  foreach(binary IN ITEMS ${module} ${hostlib})
    execute_process(COMMAND ${OBJDUMP} -p ${unpacked}/${binary}
                    OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT headers MATCHES "\nThe Export Tables[^\n]*\n(.*)")
      problem("${binary}: ${OBJDUMP} -p shows no export table (status ${status}): ${err}")
    elseif(NOT CMAKE_MATCH_1 MATCHES "\nTime/Date stamp[ \t]+([0-9a-fA-F]+)\n")
      problem("${binary}: the export table has no Time/Date stamp line")
    elseif(NOT CMAKE_MATCH_1 STREQUAL "0")
      problem("${binary}: the export directory's time stamp is ${CMAKE_MATCH_1}, not 0: the time of the link")
    endif()
  endforeach()

  # Version resources, read back from the packaged binaries.
  string(REPLACE "." ";" parts "${VERSION}")
  list(JOIN parts ", " numbers)
  foreach(binary IN ITEMS ${module} ${program} ${hostlib})
    execute_process(COMMAND ${WINDRES} -J coff -O rc -i ${unpacked}/${binary}
                    OUTPUT_VARIABLE rc RESULT_VARIABLE status ERROR_VARIABLE err)
    get_filename_component(name ${binary} NAME)
    set(wanted
        "\n FILEVERSION ${numbers}, 0\n"
        "\n PRODUCTVERSION ${numbers}, 0\n"
        "VALUE \"FileVersion\", \"${version_pattern}\"\n"
        "VALUE \"ProductVersion\", \"${version_pattern}\"\n"
        "VALUE \"FileDescription\", \"[^\"\n]+\"\n"
        "VALUE \"OriginalFilename\", \"${name}\"\n")
    foreach(pattern IN LISTS wanted)
      if(NOT rc MATCHES "${pattern}")
        problem("${binary}: version resource lacks '${pattern}' (${err}):\n${rc}")
      endif()
    endforeach()

    # And as Windows reads it, through GetFileVersionInfoW.
    execute_process(COMMAND ${EMULATOR} ${VERSION_PROBE} ${unpacked}/${binary}
                    OUTPUT_VARIABLE info RESULT_VARIABLE status ERROR_VARIABLE err)
    string(REPLACE "\r\n" "\n" info "${info}")
    set(wanted
        "^FixedFileVersion=${version_pattern}\\.0\n"
        "\nFixedProductVersion=${version_pattern}\\.0\n"
        "\nFileVersion=${version_pattern}\n"
        "\nProductVersion=${version_pattern}\n"
        "\nFileDescription=[^\n]+\n"
        "\nOriginalFilename=${name}\n")
    foreach(pattern IN LISTS wanted)
      if(NOT status EQUAL 0 OR NOT info MATCHES "${pattern}")
        problem("${binary}: GetFileVersionInfoW gives no '${pattern}' (status ${status} ${err}):\n${info}")
      endif()
    endforeach()
  endforeach()
endif()

get_property(reported GLOBAL PROPERTY package_problems)
string(APPEND problems "${reported}")
if(problems)
  message(FATAL_ERROR "Package check failed:\n${problems}")
endif()
message(STATUS "${archives}: layout, contents, programs, exports checked")
