#include "bench/BenchReading.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "input/CurveData.h"
#include "input/SurfaceData.h"

namespace bench {

namespace {

constexpr int kPoints = 65536;

// n points of the given header with a weight column, values of the widths
// a spreadsheet or scripts/surface_data.py writes (17 significant digits).
std::string writeDataFile(const std::string& header, int coordinates) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("testmodels-bench-" + std::to_string(coordinates) + ".csv");
  std::ofstream out(path, std::ios::binary);
  out << header << "\n";
  char line[160];
  for (int i = 0; i < kPoints; ++i) {
    const double u = i / double(kPoints), v = 1 - u / 3;
    if (coordinates == 1) {
      std::snprintf(line, sizeof line, "%.17g,%.17g,0.25\n", u * 40, v * 0.1 + 1e-3);
    } else {
      std::snprintf(line, sizeof line, "%.17g,%.17g,%.17g,0.25\n", u * 2 - 1, v * 2 - 1, u * v);
    }
    out << line;
  }
  return path.string();
}

template <class Read>
void runReading(benchmark::State& state, const std::string& path, Read read) {
  std::istringstream none;
  for (auto _ : state) {
    auto data = read(path, none);
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

void registerReading() {
  const std::string size = std::to_string(kPoints);
  benchmark::RegisterBenchmark(("read/curve/" + size).c_str(), [](benchmark::State& state) {
    const std::string path = writeDataFile("t,y,sigma", 1);
    runReading(state, path, [](const std::string& p, std::istream& in) { return input::readCurveData(p, in); });
    std::filesystem::remove(path);
  });
  benchmark::RegisterBenchmark(("read/surface/" + size).c_str(), [](benchmark::State& state) {
    const std::string path = writeDataFile("x,y,z,sigma", 2);
    runReading(state, path, [](const std::string& p, std::istream& in) { return input::readSurfaceData(p, in); });
    std::filesystem::remove(path);
  });
}

}  // namespace bench
