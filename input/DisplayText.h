// Text from outside (values, file names, other programs' messages) made
// safe to show on one terminal line: nothing that a terminal would act on,
// and a bounded length whatever the input held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace input {

// The text with every control character (C0, DEL, C1) and every byte that
// is not part of well-formed UTF-8 shown escaped, so that the cause of a
// refusal stays visible: \t, \n, \r, other C0 and DEL as \x1b, C1 as
// \u009b, a stray byte as \xff. Cut after limit characters (an escape is
// one) with "..." marking the cut.
std::string printable(std::string_view text, std::size_t limit);

// A value from the input, quoted, at most 60 characters of it.
std::string inputText(std::string_view text);

// A file name from the input, quoted, at most 200 characters of it.
std::string pathText(std::string_view path);

}  // namespace input
