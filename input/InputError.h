// Input that cannot be read or is not what it should be: a file that is
// missing or not text, a header or a value that is wrong. The person who
// gave it can mend it, so it is told apart from a failure of the work; the
// message names the source and, where there is one, the line.
#pragma once

#include <stdexcept>

namespace input {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace input
