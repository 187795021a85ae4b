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
  const Eigen::MatrixXd& r = factor.r;
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(r, Eigen::ComputeFullV);
  const Eigen::VectorXd& sigma = svd.singularValues();
  const Eigen::MatrixXd& v = svd.matrixV();
  const double largest = sigma.size() > 0 ? sigma[0] : 0;
  double tolerance = kRankTolerance;
  for (Eigen::Index c = 0; c < k; ++c) {
    const auto j = static_cast<std::size_t>(kept[c]);
    if (j < columnNoise.size()) tolerance = std::max(tolerance, kNoiseMargin * columnNoise[j] / norms[kept[c]]);
  }

  // A parameter with a share in a direction of (near) zero singular value
  // is not determined; the others' covariance is the pseudo-inverse's.
  Eigen::MatrixXd covariance = Eigen::MatrixXd::Zero(k, k);
  std::vector<bool> involved(static_cast<std::size_t>(k), false);
  for (Eigen::Index s = 0; s < k; ++s) {
    const bool null = s >= sigma.size() || sigma[s] <= tolerance * largest;
    if (null) {
      for (Eigen::Index c = 0; c < k; ++c) {
        if (v(c, s) * v(c, s) > 1e-6) involved[static_cast<std::size_t>(c)] = true;
      }
      continue;
    }
    covariance += v.col(s) * v.col(s).transpose() / (sigma[s] * sigma[s]);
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
