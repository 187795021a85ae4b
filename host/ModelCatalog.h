// What a host program knows of each model in the module: its entry-point
// prefix, a plain alias, its parameters with the property numbers the model
// looks them up by and the published starting values, and for a curve the
// published problem's abscissae, data and results. Each model's facts are
// written once: what the build needs on its build line (cmake/Models.cmake),
// the rest in the description beside its unit (curves/*Description.cpp,
// surfaces/*Description.cpp); the catalog lists them in the build's order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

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
};

struct ModelSpec {
  std::string alias;  // the model's plain name: osborne1, paraboloid, ...
  std::vector<ParameterSpec> parameters;
  std::vector<double> abscissae{};  // curves: the published problem's t values
  std::optional<PublishedFit> published{};
  // From the model's build line (cmake/Models.cmake), not its description.
  std::string unit{};      // its unit's name: Osborne1, Paraboloid, ...
  std::string prefix{};    // its entry points' prefix: Osb1, Paraboloid, ...
  ModelKind kind = ModelKind::curve;
  std::string dataFile{};  // curves: the published data, data/<dataFile>; empty if none
};

const std::vector<ModelSpec>& models();

// The published starting values, and the properties they are looked up
// by, in the model's parameter order.
std::vector<double> startValues(const ModelSpec& model);
std::vector<int> parameterProperties(const ModelSpec& model);

// Names of models and parameters compare without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b);

// By prefix or alias, case-insensitive; nullptr when unknown.
const ModelSpec* findModel(std::string_view name);

// "Osb1 (osborne1), ..." for messages.
std::string modelNames();

}  // namespace host
