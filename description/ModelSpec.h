// What host programs know of a model, as its folder describes it: a plain
// alias, its parameters with the property numbers the model looks them up
// by and the published starting values, and for a curve the published
// problem's abscissae and results. Each model's description
// (curves/<model>/<Unit>Description.cpp, surfaces/<model>/...) returns one
// of these; the host's catalog (host/ModelCatalog.h) lists them. This layer
// sits below both the models and the host, and includes neither.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace description {

enum class ModelKind { curve, surface };

struct ParameterSpec {
  std::string name;  // as in the published problem: x1, x2, ... or c1, c2, ...
  int property;
  double start;
};

// How a least-squares fit from a start ends, as the literature (and the
// model's form) says: at the minimum; with parameters that cannot move
// because their terms underflow at every data point; or with parameters
// running off to infinity while the sum of squares approaches a limit.
enum class ExpectedEnd { minimum, frozen, runaway };

// A published starting point other than the standard one.
struct NamedStart {
  std::string name;
  std::vector<double> values;  // in the model's parameter order
  ExpectedEnd expected = ExpectedEnd::minimum;
};

// What the test collection publishes for a curve fitted to its data.
struct PublishedFit {
  double initialSumOfSquares;  // f at the standard start
  double minimumSumOfSquares;  // f at the minimum found from it
  std::vector<NamedStart> hardStarts;
  // A certified minimum, where one exists (NIST StRD: eleven digits).
  std::optional<double> certifiedMinimumSumOfSquares{};
  // The published limit of f where parameters run off to infinity.
  std::optional<double> limitAtInfinity{};
  // Other local minima fits from starts around x0 end at, as measured
  // here (the literature lists none): their sums of squares.
  std::vector<double> localMinima{};
};

struct ModelSpec {
  std::string title;  // as people write it: Osborne 1, Paraboloid, ...
  std::string alias;  // the model's plain name: osborne1, paraboloid, ...
  std::vector<ParameterSpec> parameters;
  std::vector<double> abscissae{};  // curves: the published problem's t values
  std::optional<PublishedFit> published{};
  // From the model's build line (cmake/Models.cmake), not its description.
  std::string unit{};      // its unit's name: Osborne1, Paraboloid, ...
  std::string prefix{};    // its entry points' prefix: Osb1, Paraboloid, ...
  ModelKind kind = ModelKind::curve;
  std::string dataFile{};  // curves: the published data's file name; empty if none
  std::string folder{};    // its folder in the source tree: curves/osborne1, ...
};

// The standard start times factor, named "<factor> x0": the farther starts
// the test collection gives for every problem.
inline NamedStart scaledStart(const std::vector<ParameterSpec>& parameters, double factor,
                              ExpectedEnd expected = ExpectedEnd::minimum) {
  NamedStart start{std::to_string(static_cast<long long>(factor)) + " x0", {}, expected};
  for (const ParameterSpec& parameter : parameters) start.values.push_back(factor * parameter.start);
  return start;
}

}  // namespace description
