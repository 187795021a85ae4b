// Least-squares fit of any model that gives its values at the data points
// (a curve's at its abscissae, a surface's at its grid points) with Eigen's
// MINPACK-derived Levenberg-Marquardt. The model gives values only, so
// every Jacobian is by finite differences.
//
// Parameters may be held fixed or bounded; points may be weighted by their
// standard deviations. At the end the fit reports, from a Jacobian at the
// point it returns, the standard errors, the residual standard deviation
// and the correlations, and its verdict on how it ended.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fit {

// The model's values at the data points, in their order: one span, or
// several one after the other where the values come from several calls
// (a surface's blocks), so that they need not be copied together. Or made
// a block at a time as they are read, where one call's layout serves
// every block in turn: then segment(k) has the model evaluated over block
// k, and its span holds only until the next segment is asked for, so the
// segments are to be read once each, in order.
class ModelValues {
 public:
  using BlockValues = std::function<std::span<const double>(std::size_t block)>;

  ModelValues() = default;
  ModelValues(std::span<const double> values) { append(values); }  // NOLINT: one span is the usual case
  ModelValues(std::size_t blocks, std::size_t size, BlockValues values)
      : count_(blocks), size_(size), blockValues_(std::move(values)) {}

  void append(std::span<const double> values) {
    if (count_ < kInline) {
      inline_[count_] = values;
    } else {
      more_.push_back(values);
    }
    ++count_;
    size_ += values.size();
  }
  std::size_t size() const { return size_; }
  std::size_t segments() const { return count_; }
  std::span<const double> segment(std::size_t k) const {
    if (blockValues_) return blockValues_(k);
    return k < kInline ? inline_[k] : more_[k - kInline];
  }

 private:
  static constexpr std::size_t kInline = 16;  // a million points in blocks of 65536
  std::span<const double> inline_[kInline];
  std::vector<std::span<const double>> more_;
  std::size_t count_ = 0, size_ = 0;
  BlockValues blockValues_;
};

// The model's values at the data points for a whole parameter vector (the
// fixed parameters included, in the model's order).
using ModelFunction = std::function<ModelValues(std::span<const double> parameters)>;

struct FitParameter {
  std::string name;
  double start;
  bool fixed = false;  // held exactly at start
  double lower = -std::numeric_limits<double>::infinity();
  double upper = std::numeric_limits<double>::infinity();
};

// The measured values; sigma, if not empty, their standard deviations
// (each finite and positive): the fit then minimises the chi-square
// Σ((y − f)/σ)² instead of Σ(y − f)².
struct FitData {
  std::span<const double> y;
  std::span<const double> sigma{};
};

struct FitSettings {
  // Calls of the model the search may make; 0 takes kEvaluationsPerParameter
  // per free parameter. Judging the end takes a few more (see FitResult).
  int budget = 0;
  // Take sigma as known standard deviations: the standard errors are not
  // scaled by the chi-square per degree of freedom.
  bool absoluteSigma = false;
};

// The default budget per parameter: Osborne 1 from 100 x0 (NIST Start 1)
// takes about 5100 of its 10000.
inline constexpr int kEvaluationsPerParameter = 2000;

// How a fit ended. Only `minimum` is a success.
enum class FitVerdict {
  minimum,         // a stationary point with finite parameters and a reduced sum of squares
  nonFiniteStart,  // the model is infinite or NaN at the start
  frozen,          // some parameters cannot move: their Jacobian columns are zero
  runaway,         // some parameters run off towards infinity, the sum of squares to a limit
  budget,          // the evaluation budget was spent first
  noReduction,     // no trial point lowered the sum of squares
  stalled,         // the engine stopped where the gradient is not zero
};

// "minimum", "frozen", ... as the JSON report names them.
const char* verdictName(FitVerdict verdict);

enum class Bound { none, lower, upper };

struct FitResult {
  std::vector<std::string> names;
  std::vector<double> start;
  std::vector<double> fitted;
  std::vector<bool> fixed;
  std::vector<Bound> atBound;  // a bound the fitted value sits on
  double initialNorm = 0;      // ||y − f||_2 at the start
  double finalNorm = 0;        // ||y − f||_2 at the fitted parameters
  bool weighted = false;
  double chiSquare = 0;  // the minimised Σ((y − f)/σ)², = the sum of squares unweighted
  double initialChiSquare = 0;  // Σ((y − f)/σ)² at the start
  int evaluations = 0;   // calls of the model, judging the end included
  int budget = 0;        // the budget the search had
  int status = 0;        // the engine's last stop code (MINPACK's info numbering)
  // The verdict's stationarity measure at the end: max over the free j of
  // |J_j·r| / (|J_j| |r|) (on a bound only its share pointing out of the
  // feasible side); 0 where not measured, NaN where not finite.
  double gradientCosine = 0;
  FitVerdict verdict = FitVerdict::stalled;
  std::string message;     // one line: what happened, and for a failure what to do
  bool converged = false;  // verdict == minimum

  // From the Jacobian at the fitted parameters. p counts the free
  // parameters; a parameter the data do not determine there (a zero or a
  // dependent Jacobian column) has no standard error and no correlations.
  int degreesOfFreedom = 0;                          // m − p
  std::optional<double> residualStandardDeviation;   // sqrt(chi-square / (m − p))
  std::vector<std::optional<double>> standardErrors;  // none for fixed parameters
  std::vector<std::vector<std::optional<double>>> correlation;
  std::vector<std::string> undetermined;  // names of the free parameters not determined
  // Where free parameters end on a bound: the others' standard errors with
  // those held there, on m − (free parameters off their bounds) degrees of
  // freedom, as the fit with them fixed at the bound would give them. Empty
  // when no parameter is on a bound; none for those on it.
  std::vector<std::optional<double>> conditionalStandardErrors;
  int conditionalDegreesOfFreedom = 0;

  double sumOfSquares() const { return finalNorm * finalNorm; }
};

FitResult fitModel(const ModelFunction& model, const FitData& data,
                   const std::vector<FitParameter>& parameters, const FitSettings& settings = {});

}  // namespace fit
