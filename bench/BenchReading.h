// read/curve/<n> and read/surface/<n>: a data file of n points read as
// modelhost fit --data reads it, from a file the benchmark writes once.
#pragma once

namespace bench {

void registerReading();

}  // namespace bench
