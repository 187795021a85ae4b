// The command-line host: loads the module by name and runs its models.
// Kept apart from main() so tests can run it in-process.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace modelhost {

// arguments excludes the program name; in is read for a file named "-".
// Returns the exit status.
int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace modelhost
