# The models. Each lives in its own folder, curves/<model>/ or
# surfaces/<model>/, which curves/CMakeLists.txt or surfaces/CMakeLists.txt
# adds (one line a model), and whose CMakeLists.txt is its build line:
#
#   testmodels_add_model(<Unit> PREFIX <prefix> KIND curve|surface [DATA <file>])
#
# In the folder: <Unit>.cpp, its unit in the module (defining
# <prefix>SizeInit_ and <prefix>Simul_); <Unit>Description.cpp, what host
# programs know of it (defining description::describe<Unit>());
# <Unit>Reference.h, its formula written again for the tests;
# <Unit>Expectations.cpp, its test expectations; exact_minimum.py, its case
# for scripts/exact-minima.py; <file>, its published measurements; and
# README.md. The build lines are the one place that lists the models: the
# catalog, the reference list, the export table the tests expect, the
# built-in and installed data and the test expectations are all derived
# from them, in their order.
function(testmodels_add_model unit)
  cmake_parse_arguments(PARSE_ARGV 1 model "" "PREFIX;KIND;DATA" "")
  if(NOT model_PREFIX OR NOT model_KIND MATCHES "^(curve|surface)$" OR model_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "testmodels_add_model(${unit} PREFIX <prefix> KIND curve|surface [DATA <file>])")
  endif()
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(file ${unit}.cpp ${unit}Description.cpp ${model_DATA})
    if(NOT EXISTS ${folder}/${file})
      message(FATAL_ERROR "model ${model_PREFIX}: ${folder}/${file} is missing")
    endif()
  endforeach()
  target_sources(testmodels PRIVATE ${folder}/${unit}.cpp)
  set_property(GLOBAL APPEND PROPERTY TESTMODELS_UNITS ${unit})
  set_property(GLOBAL APPEND PROPERTY TESTMODELS_PREFIXES ${model_PREFIX})
  set_property(GLOBAL APPEND PROPERTY TESTMODELS_KINDS ${model_KIND})
  if(NOT model_DATA)
    set(model_DATA -)  # (a placeholder keeps the lists aligned)
  endif()
  set_property(GLOBAL APPEND PROPERTY TESTMODELS_DATA ${model_DATA})
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
  set_property(GLOBAL APPEND PROPERTY TESTMODELS_FOLDERS ${relative})
endfunction()

# The prefixes of the models, in build order, into the variable named out.
function(testmodels_model_prefixes out)
  get_property(prefixes GLOBAL PROPERTY TESTMODELS_PREFIXES)
  set(${out} ${prefixes} PARENT_SCOPE)
endfunction()

# The data files of the models (full paths), into the variable named out.
function(testmodels_model_data_files out)
  get_property(entries GLOBAL PROPERTY TESTMODELS_DATA)
  get_property(folders GLOBAL PROPERTY TESTMODELS_FOLDERS)
  set(files "")
  foreach(name folder IN ZIP_LISTS entries folders)
    if(NOT name STREQUAL "-")
      list(APPEND files ${PROJECT_SOURCE_DIR}/${folder}/${name})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The model a test or a benchmark picks when it needs any model of a kind,
# never naming one: the first in build order of that kind (curve or
# surface), with published data if WITH_DATA is given. Its prefix into the
# variable named out, and the full path of its data file into the one
# DATA_FILE names.
#
#   testmodels_pick_model(<out> curve|surface [WITH_DATA] [DATA_FILE <var>])
function(testmodels_pick_model out kind)
  cmake_parse_arguments(PARSE_ARGV 2 pick "WITH_DATA" "DATA_FILE" "")
  get_property(prefixes GLOBAL PROPERTY TESTMODELS_PREFIXES)
  get_property(kinds GLOBAL PROPERTY TESTMODELS_KINDS)
  get_property(entries GLOBAL PROPERTY TESTMODELS_DATA)
  get_property(folders GLOBAL PROPERTY TESTMODELS_FOLDERS)
  foreach(prefix model_kind name folder IN ZIP_LISTS prefixes kinds entries folders)
    if(model_kind STREQUAL kind AND (NOT pick_WITH_DATA OR NOT name STREQUAL "-"))
      set(${out} ${prefix} PARENT_SCOPE)
      if(pick_DATA_FILE AND NOT name STREQUAL "-")
        set(${pick_DATA_FILE} ${PROJECT_SOURCE_DIR}/${folder}/${name} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  set(what ${kind})
  if(pick_WITH_DATA)
    string(APPEND what " with published data")
  endif()
  message(FATAL_ERROR "the build lists no ${what}, which a test or benchmark needs")
endfunction()

# Runs command (a function's name) with the given arguments once every model
# has been added, whatever the order of the folders: at the end of the top
# folder.
function(testmodels_after_models command)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL ${command} ${ARGN})")
endfunction()

# The catalog's list of descriptions, as a unit of target: each
# description with the facts of its build line.
function(testmodels_add_model_list target output)
  get_property(units GLOBAL PROPERTY TESTMODELS_UNITS)
  get_property(prefixes GLOBAL PROPERTY TESTMODELS_PREFIXES)
  get_property(kinds GLOBAL PROPERTY TESTMODELS_KINDS)
  get_property(data GLOBAL PROPERTY TESTMODELS_DATA)
  get_property(folders GLOBAL PROPERTY TESTMODELS_FOLDERS)
  set(descriptions "")
  set(declarations "")
  set(calls "")
  foreach(unit prefix kind file folder IN ZIP_LISTS units prefixes kinds data folders)
    if(file STREQUAL "-")
      set(file "")
    endif()
    list(APPEND descriptions ${PROJECT_SOURCE_DIR}/${folder}/${unit}Description.cpp)
    string(APPEND declarations "ModelSpec describe${unit}();\n")
    string(APPEND calls "      built(describe${unit}(), \"${unit}\", \"${prefix}\", ModelKind::${kind}, \"${file}\", \"${folder}\"),\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated by cmake/Models.cmake from the models' build lines; do not edit.
#include \"host/ModelCatalog.h\"

namespace description {

@declarations@
}  // namespace description

namespace host {

namespace {

ModelSpec built(ModelSpec model, const char* unit, const char* prefix, ModelKind kind,
                const char* dataFile, const char* folder) {
  model.unit = unit;
  model.prefix = prefix;
  model.kind = kind;
  model.dataFile = dataFile;
  model.folder = folder;
  return model;
}

using namespace description;

}  // namespace

std::vector<ModelSpec> describedModels() {
  return {
@calls@  };
}

}  // namespace host
" @ONLY)
  target_sources(${target} PRIVATE ${descriptions} ${output})
endfunction()

# The build lines' facts for the check scripts run by the tests (the export
# table's names, the models with exact minima, the packaged data), as CMake
# code they include. TESTMODELS_DATA has "-" for a model without data.
function(testmodels_write_model_facts output)
  get_property(units GLOBAL PROPERTY TESTMODELS_UNITS)
  get_property(prefixes GLOBAL PROPERTY TESTMODELS_PREFIXES)
  get_property(kinds GLOBAL PROPERTY TESTMODELS_KINDS)
  get_property(data GLOBAL PROPERTY TESTMODELS_DATA)
  get_property(folders GLOBAL PROPERTY TESTMODELS_FOLDERS)
  file(CONFIGURE OUTPUT ${output} CONTENT
"# Generated by cmake/Models.cmake from the models' build lines; do not edit.
set(TESTMODELS_UNITS \"${units}\")
set(TESTMODELS_PREFIXES \"${prefixes}\")
set(TESTMODELS_KINDS \"${kinds}\")
set(TESTMODELS_DATA \"${data}\")
set(TESTMODELS_FOLDERS \"${folders}\")
")
endfunction()
set(TESTMODELS_MODEL_FACTS ${PROJECT_BINARY_DIR}/generated/Models.cmake)
testmodels_after_models(testmodels_write_model_facts ${TESTMODELS_MODEL_FACTS})

# The models' reference formulas, as a header: each model folder's
# <Unit>Reference.h (defining reference::k<Unit>Reference), curves in one
# tuple and surfaces in one array, in the build's order. A model whose
# folder lacks the header is left out; the completeness test names it.
function(testmodels_write_model_references output)
  get_property(units GLOBAL PROPERTY TESTMODELS_UNITS)
  get_property(kinds GLOBAL PROPERTY TESTMODELS_KINDS)
  get_property(folders GLOBAL PROPERTY TESTMODELS_FOLDERS)
  set(includes "")
  set(curves "")
  set(surfaces "")
  foreach(unit kind folder IN ZIP_LISTS units kinds folders)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/${unit}Reference.h)
      string(APPEND includes "#include \"${folder}/${unit}Reference.h\"\n")
      string(APPEND ${kind}s "    k${unit}Reference,\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated by cmake/Models.cmake from the models' build lines; do not edit.
#pragma once

#include <tuple>

@includes@
namespace reference {

inline constexpr std::tuple kCurveReferences{
@curves@};

inline constexpr SurfaceReference kSurfaceReferences[] = {
@surfaces@};

}  // namespace reference
" @ONLY)
endfunction()
