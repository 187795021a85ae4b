// modelhost run in-process, its exit status and both streams captured.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "modelhost/Modelhost.h"

namespace testing_support {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// standardInput is what a file named "-" reads.
inline Outcome runModelhost(const std::vector<std::string>& arguments,
                            const std::string& standardInput = "") {
  std::istringstream in(standardInput);
  std::ostringstream out, err;
  const int status = modelhost::run(arguments, in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace testing_support
