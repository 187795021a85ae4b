// Standard errors and correlations of fitted parameters from the Jacobian
// at the fitted point, through a rank-revealing factorisation of J (a QR
// factorisation, then the singular values of R), never by inverting JᵀJ:
// a parameter the Jacobian cannot separate from the others is reported as
// undetermined rather than with a huge or NaN error.
#pragma once

#include <optional>
#include <vector>

#include <Eigen/Dense>

namespace fit {

struct Uncertainty {
  std::vector<std::optional<double>> standardErrors;  // one per column
  std::vector<std::vector<std::optional<double>>> correlation;
  std::vector<bool> undetermined;
  int rank = 0;  // the directions the Jacobian determines
};

// Columns whose singular-value share falls below this, relative to the
// largest, of the column-scaled Jacobian span a direction the data do not
// determine. Far above the rounding of a Jacobian by differences (about
// 1e-10 relative here) and far below the conditioning of any problem
// whose parameters the data do fix.
inline constexpr double kRankTolerance = 1e-8;

// Where a column's rounding error, relative to its length, comes within
// this factor of the rank tolerance's share, the share is raised to it:
// columns that differ by no more than their own rounding are not told
// apart (a parameter near 0 beside larger ones gets a small difference
// step, and so a noisy column).
inline constexpr double kNoiseMargin = 10;

// What the uncertainties take from a Jacobian (m × p, the derivatives of
// the (weighted) model values): its column norms, the columns that are not
// zero, and the R of the QR factorisation of those columns scaled to unit
// length. Small (p × p), so that a fit of many points can keep it in place
// of J, and take it once for the several uncertainties it asks for.
struct JacobianFactor {
  Eigen::Index columns = 0;
  bool finite = false;
  bool usable = false;  // finite, with a column that is not zero
  Eigen::VectorXd norms;
  std::vector<Eigen::Index> kept;
  Eigen::MatrixXd r;
};

// The factor, in J's own storage (no second m × p matrix), which it then
// gives back; or from a copy of J.
JacobianFactor factorJacobian(Eigen::MatrixXd&& jacobian);
JacobianFactor factorJacobian(const Eigen::MatrixXd& jacobian);

// variance: the factor of (JᵀJ)⁻¹, s² or 1 when sigma is known;
// columnNoise, if given: each column's rounding error (its norm).
Uncertainty uncertaintyFrom(const JacobianFactor& factor, double variance,
                            const std::vector<double>& columnNoise = {});
Uncertainty uncertaintyFrom(const Eigen::MatrixXd& jacobian, double variance,
                            const std::vector<double>& columnNoise = {});

}  // namespace fit
