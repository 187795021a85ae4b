# Turns the models' data files into a C++ unit of target, so the built-in
# data travel inside modelhost and it works from any directory. Written at
# configure time; editing a data file configures again.
function(testmodels_embed_data target output)
  testmodels_model_data_files(inputs)
  set(body "")
  foreach(input IN LISTS inputs)
    get_filename_component(name ${input} NAME)
    file(READ ${input} text)
    # A raw string cannot hold its own delimiter; the data files never do.
    if(text MATCHES "\\)data\"")
      message(FATAL_ERROR "${input} holds the raw-string delimiter")
    endif()
    string(APPEND body "    {\"${name}\", R\"data(${text})data\"},\n")
  endforeach()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
  file(CONFIGURE OUTPUT ${output} CONTENT
"// Generated from data/ by cmake/EmbedData.cmake; do not edit.
#include \"input/BuiltinData.h\"

#include <array>
#include <utility>

namespace input {

std::optional<std::string_view> builtinData(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> files[] = {
@body@  };
  for (const auto& [fileName, text] : files) {
    if (fileName == name) return text;
  }
  return std::nullopt;
}

}  // namespace input
" @ONLY)
  target_sources(${target} PRIVATE ${output})
endfunction()
