#include "fit/Uncertainty.h"

#include <algorithm>
#include <cmath>

namespace fit {

JacobianFactor factorJacobian(Eigen::MatrixXd&& jacobian) {
  // Taken over, so that its room is given back when the factor is made.
  Eigen::MatrixXd scaled = std::move(jacobian);
  JacobianFactor factor;
  factor.columns = scaled.cols();
  factor.finite = scaled.allFinite();
  if (factor.columns == 0 || !factor.finite) return factor;
  // Columns scaled to unit length, so that the rank does not depend on the
  // parameters' units; a zero column determines nothing. The kept columns
  // move left, each into a place at or before its own, so the scaling
  // needs no second matrix.
  factor.norms = scaled.colwise().norm().transpose();
  for (Eigen::Index j = 0; j < factor.columns; ++j) {
    if (factor.norms[j] > 0) factor.kept.push_back(j);
  }
  if (factor.kept.empty()) return factor;
  factor.usable = true;
  const auto k = static_cast<Eigen::Index>(factor.kept.size());
  for (Eigen::Index c = 0; c < k; ++c) scaled.col(c) = scaled.col(factor.kept[c]) / factor.norms[factor.kept[c]];

  // J = Q R in place, then R = U Σ Vᵀ (in uncertaintyFrom): the singular
  // values and right vectors of J.
  Eigen::Ref<Eigen::MatrixXd> keptColumns = scaled.leftCols(k);
  const Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(keptColumns);
  factor.r = qr.matrixQR().topRows(std::min(k, keptColumns.rows())).triangularView<Eigen::Upper>();
  return factor;
}

JacobianFactor factorJacobian(const Eigen::MatrixXd& jacobian) { return factorJacobian(Eigen::MatrixXd(jacobian)); }

Uncertainty uncertaintyFrom(const Eigen::MatrixXd& jacobian, double variance,
                            const std::vector<double>& columnNoise) {
  return uncertaintyFrom(factorJacobian(jacobian), variance, columnNoise);
}

Uncertainty uncertaintyFrom(const JacobianFactor& factor, double variance,
                            const std::vector<double>& columnNoise) {
  const Eigen::Index p = factor.columns;
  Uncertainty result;
  result.standardErrors.assign(static_cast<std::size_t>(p), std::nullopt);
  result.correlation.assign(static_cast<std::size_t>(p),
                            std::vector<std::optional<double>>(static_cast<std::size_t>(p)));
  result.undetermined.assign(static_cast<std::size_t>(p), true);
  if (!factor.usable) return result;
  const std::vector<Eigen::Index>& kept = factor.kept;
  const Eigen::VectorXd& norms = factor.norms;
  const auto k = static_cast<Eigen::Index>(kept.size());
  // A column no longer than its rounding by the noise margin is no
  // measured direction: like a zero column it determines nothing, and it
  // neither raises the tolerance of the others nor takes part in their
  // rank (a rate whose term has all but vanished at every point, on its
  // bound, has a column of pure rounding, which would otherwise make every
  // parameter look undetermined). R's other columns are the factor of J's
  // other columns, Q the same.
  std::vector<Eigen::Index> measured;  // into kept
  double tolerance = kRankTolerance;
  for (Eigen::Index c = 0; c < k; ++c) {
    const auto j = static_cast<std::size_t>(kept[c]);
    const double share = j < columnNoise.size() ? kNoiseMargin * columnNoise[j] / norms[kept[c]] : 0;
    if (!(share < 1)) continue;
    measured.push_back(c);
    tolerance = std::max(tolerance, share);
  }
  const auto q = static_cast<Eigen::Index>(measured.size());
  if (q == 0) return result;
  Eigen::MatrixXd r(factor.r.rows(), q);
  for (Eigen::Index c = 0; c < q; ++c) r.col(c) = factor.r.col(measured[static_cast<std::size_t>(c)]);
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(r, Eigen::ComputeFullV);
  const Eigen::VectorXd& sigma = svd.singularValues();
  const Eigen::MatrixXd& v = svd.matrixV();
  const double largest = sigma.size() > 0 ? sigma[0] : 0;

  // A parameter with a share in a direction of (near) zero singular value
  // is not determined; the others' covariance is the pseudo-inverse's.
  Eigen::MatrixXd covariance = Eigen::MatrixXd::Zero(k, k);
  std::vector<bool> involved(static_cast<std::size_t>(k), true);
  for (Eigen::Index c = 0; c < q; ++c) involved[static_cast<std::size_t>(measured[static_cast<std::size_t>(c)])] = false;
  for (Eigen::Index s = 0; s < q; ++s) {
    const bool null = s >= sigma.size() || sigma[s] <= tolerance * largest;
    if (null) {
      for (Eigen::Index c = 0; c < q; ++c) {
        if (v(c, s) * v(c, s) > 1e-6) involved[static_cast<std::size_t>(measured[static_cast<std::size_t>(c)])] = true;
      }
      continue;
    }
    for (Eigen::Index a = 0; a < q; ++a) {
      for (Eigen::Index b = 0; b < q; ++b) {
        covariance(measured[static_cast<std::size_t>(a)], measured[static_cast<std::size_t>(b)]) +=
            v(a, s) * v(b, s) / (sigma[s] * sigma[s]);
      }
    }
    ++result.rank;
  }
  for (Eigen::Index a = 0; a < k; ++a) {
    if (involved[static_cast<std::size_t>(a)]) continue;
    const auto ja = static_cast<std::size_t>(kept[a]);
    result.undetermined[ja] = false;
    result.standardErrors[ja] = std::sqrt(variance * covariance(a, a)) / norms[kept[a]];
    for (Eigen::Index b = 0; b < k; ++b) {
      if (involved[static_cast<std::size_t>(b)]) continue;
      result.correlation[ja][static_cast<std::size_t>(kept[b])] =
          covariance(a, b) / std::sqrt(covariance(a, a) * covariance(b, b));
    }
  }
  return result;
}

}  // namespace fit
