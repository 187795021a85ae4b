#include "fit/Uncertainty.h"

#include <algorithm>
#include <cmath>

namespace fit {

Uncertainty uncertaintyFrom(const Eigen::MatrixXd& jacobian, double variance,
                            const std::vector<double>& columnNoise) {
  const Eigen::Index p = jacobian.cols();
  Uncertainty result;
  result.standardErrors.assign(static_cast<std::size_t>(p), std::nullopt);
  result.correlation.assign(static_cast<std::size_t>(p),
                            std::vector<std::optional<double>>(static_cast<std::size_t>(p)));
  result.undetermined.assign(static_cast<std::size_t>(p), true);
  if (p == 0 || !jacobian.allFinite()) return result;

  // Columns scaled to unit length, so that the rank does not depend on the
  // parameters' units; a zero column determines nothing.
  Eigen::VectorXd norms = jacobian.colwise().norm().transpose();
  std::vector<Eigen::Index> kept;
  for (Eigen::Index j = 0; j < p; ++j) {
    if (norms[j] > 0) kept.push_back(j);
  }
  if (kept.empty()) return result;
  const auto k = static_cast<Eigen::Index>(kept.size());
  Eigen::MatrixXd scaled(jacobian.rows(), k);
  for (Eigen::Index c = 0; c < k; ++c) scaled.col(c) = jacobian.col(kept[c]) / norms[kept[c]];

  // J = Q R (in place: no second copy of J), then R = U Σ Vᵀ: the
  // singular values and right vectors of J.
  const Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr(scaled);
  const Eigen::MatrixXd r = qr.matrixQR().topRows(std::min(k, scaled.rows())).triangularView<Eigen::Upper>();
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
