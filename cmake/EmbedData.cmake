# Turns the data files into a C++ unit, so the built-in data travel inside
# modelhost and it works from any directory.
#
#   cmake -DOUTPUT=file.cpp -DINPUTS=a.csv|b.csv -P EmbedData.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(body "")
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME)
  file(READ ${input} text)
  # A raw string cannot hold its own delimiter; the data files never do.
  if(text MATCHES "\\)data\"")
    message(FATAL_ERROR "${input} holds the raw-string delimiter")
  endif()
  string(APPEND body "    {\"${name}\", R\"data(${text})data\"},\n")
endforeach()

file(WRITE ${OUTPUT}.new
"// Generated from data/ by cmake/EmbedData.cmake; do not edit.
#include \"tools/BuiltinData.h\"

#include <array>
#include <utility>

namespace modelhost {

std::optional<std::string_view> builtinData(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> files[] = {
${body}  };
  for (const auto& [fileName, text] : files) {
    if (fileName == name) return text;
  }
  return std::nullopt;
}

}  // namespace modelhost
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
