// The search against bounds: the engine (fit/FitEngine.cpp) run with the
// parameters that start on a bound or step through it held there while
// the sum of squares would rise inside, let go when it falls inwards, and
// a wall the search came near kept by the transform from there on.
#include "fit/BoundedSearch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <unsupported/Eigen/NonLinearOptimization>

#include "fit/FitEngine.h"
#include "fit/FitVerdict.h"

namespace fit {

namespace {

// Against bounds: how far inside a parameter let go from its bound starts,
// in max(|bound|, 1), and how often one may be held; the one-sided
// differences at a bound, as at the end (fit/EndRefinement.cpp).
constexpr double kInsideStep = 1e-3;
constexpr int kMostHolds = 3;
const double kOneSidedStep = std::cbrt(kEpsilon);
constexpr double kLeastRelativeScale = 1e-6;

// A search against bounds kept by transforms. Where the transform meets
// its bound its slope is zero, and x is the same on either side (x(u) =
// x(−u) at a one-sided bound): the engine's linear model, blind to that
// fold, counts on a reduction from stepping through it that never comes.
// Pressed against a bound, the engine then steps to and fro across the
// fold, its ratio of actual to predicted reduction stays middling, its
// damping never falls, and the other parameters crawl (Osborne 1 with
// x1 ≤ 0.3 from x1 = 0.3 spent 10000 calls), and from on the bound it
// cannot move at all. So a parameter whose step goes through its bound,
// or that starts on it, is held there while the sum of squares does not
// fall into the feasible side, the others searching on; and when they
// stop, a held one is let go, from just inside, if it does fall there.
struct BoundedSearch {
  Problem& problem;
  const std::vector<FitParameter>& parameters;
  Vector& u;                  // every free parameter's internal value
  std::vector<Bound> held;    // per free parameter
  std::vector<int> holds;     // how often each was held

  double at(std::size_t c, Bound b) const {
    const FitParameter& parameter = parameters[problem.free[c]];
    return b == Bound::lower ? parameter.lower : parameter.upper;
  }

  // problem.whole at u, the held parameters on their bounds.
  void setWhole() {
    for (std::size_t c = 0; c < problem.free.size(); ++c) {
      problem.whole[problem.free[c]] =
          held[c] != Bound::none ? at(c, held[c]) : problem.transforms[c].external(u[static_cast<Eigen::Index>(c)]);
    }
  }

  // With the others at problem.whole and parameter c on bound b: the
  // cosine between r and ∂r/∂x_c taken into the feasible side (one-sided,
  // second order, as at the end). Negative where the sum of squares falls
  // inwards; none where it cannot be told, or the budget has no room.
  std::optional<double> inwardCosine(std::size_t c, Bound b) {
    if (problem.evaluations + 3 > problem.budget) {
      problem.budgetSpent = true;
      return std::nullopt;
    }
    std::vector<double> x = problem.whole;
    const std::size_t j = problem.free[c];
    const double bound = at(c, b), inwards = b == Bound::lower ? 1.0 : -1.0;
    double largest = 0;
    for (std::size_t k : problem.free) largest = std::max(largest, std::fabs(x[k]));
    double scale = std::max(std::fabs(bound), kLeastRelativeScale * largest);
    if (scale == 0) scale = 1;
    double h = kOneSidedStep * scale;
    const double span = parameters[j].upper - parameters[j].lower;
    if (2 * h > span) h = span / 2;
    const Eigen::Index m = static_cast<Eigen::Index>(problem.data->y.size());
    Vector r0(m), r1(m), r2(m);
    x[j] = bound;
    bool finite = residualsAt(problem, x, r0);
    x[j] = bound + inwards * h;
    finite = residualsAt(problem, x, r1) && finite;
    x[j] = bound + inwards * 2 * h;
    finite = residualsAt(problem, x, r2) && finite;
    if (!finite || !(h > 0)) return std::nullopt;
    const Vector column = (-3 * r0 + 4 * r1 - r2) / (2 * inwards * h);
    const double norms = column.norm() * r0.norm();
    if (!(norms > 0) || !std::isfinite(norms)) return std::nullopt;
    return inwards * column.dot(r0) / norms;
  }

  void hold(std::size_t c, Bound b) {
    held[c] = b;
    ++holds[c];
    u[static_cast<Eigen::Index>(c)] = problem.transforms[c].internal(at(c, b));
  }

  // Just inside bound b, where the transform has a slope: 1e-3 of the
  // bound's scale in, or half the way to the other bound.
  void moveInside(std::size_t c, Bound b) {
    const FitParameter& parameter = parameters[problem.free[c]];
    double step = kInsideStep * std::max(std::fabs(at(c, b)), 1.0);
    step = std::min(step, (parameter.upper - parameter.lower) / 2);
    held[c] = Bound::none;
    u[static_cast<Eigen::Index>(c)] =
        problem.transforms[c].internal(at(c, b) + (b == Bound::lower ? step : -step));
  }

  // The bound nearer x.
  Bound nearerBound(std::size_t c, double x) const {
    const FitParameter& parameter = parameters[problem.free[c]];
    return std::fabs(x - parameter.lower) <= std::fabs(x - parameter.upper) ? Bound::lower : Bound::upper;
  }

  bool holdsThere(std::optional<double> cosine) const { return cosine && *cosine >= -kStationaryCosine; }

  int run() {
    const std::size_t n = problem.free.size();
    // Starts on a bound.
    setWhole();
    for (std::size_t c = 0; c < n; ++c) {
      if (!problem.transforms[c].bounded()) continue;
      const FitParameter& parameter = parameters[problem.free[c]];
      const double x = problem.transforms[c].external(u[static_cast<Eigen::Index>(c)]);
      const Bound b = boundAt(x, parameter.lower, parameter.upper);
      if (b == Bound::none) continue;
      if (holdsThere(inwardCosine(c, b))) {
        hold(c, b);
      } else {
        moveInside(c, b);
      }
    }
    int status = Eigen::LevenbergMarquardtSpace::RelativeReductionTooSmall;
    while (!problem.budgetSpent) {
      std::vector<std::size_t> moving;
      for (std::size_t c = 0; c < n; ++c) {
        if (held[c] == Bound::none) moving.push_back(c);
      }
      setWhole();
      std::optional<std::pair<std::size_t, Bound>> reached;
      if (!moving.empty()) {
        Vector v(static_cast<Eigen::Index>(moving.size()));
        std::vector<double> branch(moving.size());
        std::vector<bool> near(moving.size());
        for (std::size_t k = 0; k < moving.size(); ++k) {
          v[static_cast<Eigen::Index>(k)] = u[static_cast<Eigen::Index>(moving[k])];
          branch[k] = problem.transforms[moving[k]].branch(v[static_cast<Eigen::Index>(k)]);
        }
        const auto back = [&](const Vector& from) {
          for (std::size_t k = 0; k < moving.size(); ++k) {
            u[static_cast<Eigen::Index>(moving[k])] = from[static_cast<Eigen::Index>(k)];
          }
        };
        status = runSteps(problem, v, &moving, [&](const Vector& now) {
          for (std::size_t k = 0; k < moving.size(); ++k) {
            const std::size_t c = moving[k];
            const BoundTransform& transform = problem.transforms[c];
            if (!transform.bounded() || holds[c] >= kMostHolds) continue;
            const FitParameter& parameter = parameters[problem.free[c]];
            const double value = now[static_cast<Eigen::Index>(k)];
            const double x = transform.external(value);
            const bool nearNow = boundAt(x, parameter.lower, parameter.upper) != Bound::none;
            const double branchNow = transform.branch(value);
            const bool through = branchNow != branch[k] || (nearNow && !near[k]);
            branch[k] = branchNow;
            near[k] = nearNow;
            if (!through) continue;
            back(now);
            setWhole();
            const Bound b = nearerBound(c, x);
            if (holdsThere(inwardCosine(c, b))) {
              reached = std::pair{c, b};
              return true;
            }
          }
          return false;
        });
        back(v);
      }
      if (problem.budgetSpent) break;
      if (reached) {
        hold(reached->first, reached->second);
        continue;
      }
      // The others have stopped: let go the held parameter whose inward
      // slope is steepest, if any falls inwards.
      setWhole();
      std::optional<std::pair<std::size_t, Bound>> release;
      double steepest = -kStationaryCosine;
      for (std::size_t c = 0; c < n; ++c) {
        if (held[c] == Bound::none) continue;
        const std::optional<double> cosine = inwardCosine(c, held[c]);
        if (cosine && *cosine < steepest) {
          steepest = *cosine;
          release = std::pair{c, held[c]};
        }
      }
      if (!release || problem.budgetSpent) break;
      moveInside(release->first, release->second);
    }
    setWhole();
    return status;
  }
};

}  // namespace

int searchWithBounds(Problem& problem, const std::vector<FitParameter>& parameters, Vector& u) {
  const std::size_t n = problem.free.size();
  bool transformed = false;
  for (const BoundTransform& transform : problem.transforms) transformed = transformed || transform.bounded();
  const auto search = [&] {
    BoundedSearch bounded{problem, parameters, u, std::vector<Bound>(n, Bound::none), std::vector<int>(n, 0)};
    return transformed ? bounded.run() : runEngine(problem, u);
  };
  int status = search();
  // A wall the search came near, measured from where it ended, is kept
  // by the transform from there on, and the search goes on.
  bool changed = false;
  for (std::size_t c = 0; c < n && !problem.budgetSpent; ++c) {
    BoundTransform& transform = problem.transforms[c];
    if (!transform.hasWalls()) continue;
    const FitParameter& parameter = parameters[problem.free[c]];
    const double x = transform.external(u[static_cast<Eigen::Index>(c)]);
    const BoundTransform fromThere = BoundTransform::forStart(parameter.lower, parameter.upper, x);
    if (fromThere == transform) continue;
    transform = fromThere;
    u[static_cast<Eigen::Index>(c)] = transform.internal(x);
    changed = true;
    transformed = transformed || transform.bounded();
  }
  if (changed) status = search();
  return status;
}

}  // namespace fit
