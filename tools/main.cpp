/*
 * Passes the arguments, without the program name, to modelhost::run.
 */
#include <iostream>

#include "tools/Modelhost.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return modelhost::run(arguments, std::cout, std::cerr);
}
