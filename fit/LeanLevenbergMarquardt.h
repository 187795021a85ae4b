// Derived from Eigen's unsupported/Eigen/src/NonLinearOptimization
// (LevenbergMarquardt.h, lmpar.h), Copyright (C) 2009 Thomas Capricelli
// <orzel@freehackers.org>, itself from MINPACK. Like the original, this
// file is subject to the terms of the Mozilla Public License v. 2.0; a copy
// of the MPL is at http://mozilla.org/MPL/2.0/ and, in the packages, in
// licences/Eigen.txt.
//
// Eigen's Levenberg-Marquardt (MINPACK's lmdif with central differences,
// as unsupported/Eigen/NonLinearOptimization and NumericalDiff write it),
// step for step and operation for operation, so that every fit's path and
// result stay as they were, but with the room a big fit needs cut to one
// m × n Jacobian: Eigen's step copies the Jacobian into its QR, copies the
// factor back, and its lmpar2 copies it again (three m × n matrices at once,
// 72 bytes a point for three parameters, 144 for six) and allocates them
// afresh every step. Here the QR factorises the Jacobian in place, the
// Levenberg-Marquardt parameter's iteration copies only the n × n factor R,
// and the differences' backward residuals kept from step to step, their
// forward ones taken straight into the Jacobian's column. The functor's
// operator()(x, r) is called with an Eigen::VectorXd and with a column of
// the Jacobian for r.
#pragma once

#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/Dense>

namespace fit {

namespace lean {

using Status = Eigen::LevenbergMarquardtSpace::Status;
using Index = Eigen::DenseIndex;
using VectorXd = Eigen::VectorXd;
using MatrixXd = Eigen::MatrixXd;
using InPlaceQR = Eigen::ColPivHouseholderQR<Eigen::Ref<MatrixXd>>;

// Eigen's internal::lmpar2 over the in-place factorisation: the same
// arithmetic, its working copy of the factor only R's n rows (qrsolv uses
// no other).
inline void lmpar(const InPlaceQR& qr, const VectorXd& diag, const VectorXd& qtb, double delta, double& par,
                  VectorXd& x) {
  using std::abs;
  using std::sqrt;
  const double dwarf = (std::numeric_limits<double>::min)();
  const Index n = qr.matrixQR().cols();
  VectorXd wa1, wa2;
  const Index rank = qr.rank();
  wa1 = qtb;
  wa1.tail(n - rank).setZero();
  qr.matrixQR().topLeftCorner(rank, rank).template triangularView<Eigen::Upper>().solveInPlace(wa1.head(rank));
  x = qr.colsPermutation() * wa1;
  Index iter = 0;
  wa2 = diag.cwiseProduct(x);
  double dxnorm = wa2.blueNorm();
  double fp = dxnorm - delta;
  if (fp <= 0.1 * delta) {
    par = 0;
    return;
  }
  double parl = 0.;
  double temp;
  if (rank == n) {
    wa1 = qr.colsPermutation().inverse() * diag.cwiseProduct(wa2) / dxnorm;
    qr.matrixQR().topLeftCorner(n, n).transpose().template triangularView<Eigen::Lower>().solveInPlace(wa1);
    temp = wa1.blueNorm();
    parl = fp / delta / temp / temp;
  }
  for (Index j = 0; j < n; ++j) {
    wa1[j] = qr.matrixQR().col(j).head(j + 1).dot(qtb.head(j + 1)) / diag[qr.colsPermutation().indices()(j)];
  }
  const double gnorm = wa1.stableNorm();
  double paru = gnorm / delta;
  if (paru == 0.) paru = dwarf / (std::min)(delta, 0.1);
  par = (std::max)(par, parl);
  par = (std::min)(par, paru);
  if (par == 0.) par = gnorm / dxnorm;
  MatrixXd s = qr.matrixQR().topRows(n);
  while (true) {
    ++iter;
    if (par == 0.) par = (std::max)(dwarf, 0.001 * paru);
    wa1 = sqrt(par) * diag;
    VectorXd sdiag(n);
    Eigen::internal::qrsolv<double>(s, qr.colsPermutation().indices(), wa1, qtb, x, sdiag);
    wa2 = diag.cwiseProduct(x);
    dxnorm = wa2.blueNorm();
    temp = fp;
    fp = dxnorm - delta;
    if (abs(fp) <= 0.1 * delta || (parl == 0. && fp <= temp && temp < 0.) || iter == 10) break;
    wa1 = qr.colsPermutation().inverse() * diag.cwiseProduct(wa2 / dxnorm);
    for (Index j = 0; j < n; ++j) {
      wa1[j] /= sdiag[j];
      temp = wa1[j];
      for (Index i = j + 1; i < n; ++i) wa1[i] -= s(i, j) * temp;
    }
    temp = wa1.blueNorm();
    const double parc = fp / delta / temp / temp;
    if (fp > 0.) parl = (std::max)(parl, par);
    if (fp < 0.) paru = (std::min)(paru, par);
    par = (std::max)(parl, par + parc);
  }
  if (iter == 0) par = 0.;
}

}  // namespace lean

// The engine over a functor with values() and operator()(x, r) as Eigen's
// take them (a negative return stops the search); minimizeInit and
// minimizeOneStep as Eigen's, with its statuses.
template <class Functor>
class LeanLevenbergMarquardt {
 public:
  struct Parameters {
    double factor = 100.;
    Eigen::DenseIndex maxfev = 400;
    double ftol = std::sqrt(std::numeric_limits<double>::epsilon());
    double xtol = std::sqrt(std::numeric_limits<double>::epsilon());
    double gtol = 0.;
    double epsfcn = 0.;  // the differences' relative step is sqrt(max(epsfcn, eps))
  };

  explicit LeanLevenbergMarquardt(Functor& functor) : functor_(functor) {}

  Parameters parameters;

  lean::Status minimizeInit(lean::VectorXd& x) {
    n_ = x.size();
    m_ = functor_.values();
    wa1_.resize(n_);
    wa2_.resize(n_);
    wa3_.resize(n_);
    wa4_.resize(m_);
    fvec_.resize(m_);
    fjac_.resize(m_, n_);
    diag_.resize(n_);
    qtf_.resize(n_);
    nfev_ = 0;
    if (n_ <= 0 || m_ < n_ || parameters.ftol < 0. || parameters.xtol < 0. || parameters.gtol < 0. ||
        parameters.maxfev <= 0 || parameters.factor <= 0.) {
      return Eigen::LevenbergMarquardtSpace::ImproperInputParameters;
    }
    nfev_ = 1;
    if (functor_(x, fvec_) < 0) return Eigen::LevenbergMarquardtSpace::UserAsked;
    fnorm_ = fvec_.stableNorm();
    par_ = 0.;
    iter_ = 1;
    return Eigen::LevenbergMarquardtSpace::NotStarted;
  }

  lean::Status minimizeOneStep(lean::VectorXd& x) {
    using std::abs;
    using std::sqrt;
    using lean::Index;
    namespace space = Eigen::LevenbergMarquardtSpace;
    const int differences = centralDifferences(x);
    if (differences < 0) return space::UserAsked;
    nfev_ += differences;

    wa2_ = fjac_.colwise().blueNorm();
    lean::InPlaceQR qrfac(fjac_);  // fjac_ holds the factors from here on
    const auto& permutation = qrfac.colsPermutation();

    if (iter_ == 1) {
      for (Index j = 0; j < n_; ++j) diag_[j] = (wa2_[j] == 0.) ? 1. : wa2_[j];
      xnorm_ = diag_.cwiseProduct(x).stableNorm();
      delta_ = parameters.factor * xnorm_;
      if (delta_ == 0.) delta_ = parameters.factor;
    }

    wa4_ = fvec_;
    wa4_.applyOnTheLeft(qrfac.householderQ().adjoint());
    qtf_ = wa4_.head(n_);

    double gnorm = 0.;
    if (fnorm_ != 0.) {
      for (Index j = 0; j < n_; ++j) {
        if (wa2_[permutation.indices()[j]] != 0.) {
          gnorm = (std::max)(gnorm, abs(fjac_.col(j).head(j + 1).dot(qtf_.head(j + 1) / fnorm_) /
                                        wa2_[permutation.indices()[j]]));
        }
      }
    }
    if (gnorm <= parameters.gtol) return space::CosinusTooSmall;
    diag_ = diag_.cwiseMax(wa2_);

    double ratio;
    do {
      lean::lmpar(qrfac, diag_, qtf_, delta_, par_, wa1_);
      wa1_ = -wa1_;
      wa2_ = x + wa1_;
      const double pnorm = diag_.cwiseProduct(wa1_).stableNorm();
      if (iter_ == 1) delta_ = (std::min)(delta_, pnorm);
      if (functor_(wa2_, wa4_) < 0) return space::UserAsked;
      ++nfev_;
      const double fnorm1 = wa4_.stableNorm();
      double actred = -1.;
      if (0.1 * fnorm1 < fnorm_) actred = 1. - Eigen::numext::abs2(fnorm1 / fnorm_);
      wa3_ = fjac_.template triangularView<Eigen::Upper>() * (permutation.inverse() * wa1_);
      const double temp1 = Eigen::numext::abs2(wa3_.stableNorm() / fnorm_);
      const double temp2 = Eigen::numext::abs2(sqrt(par_) * pnorm / fnorm_);
      const double prered = temp1 + temp2 / 0.5;
      const double dirder = -(temp1 + temp2);
      ratio = 0.;
      if (prered != 0.) ratio = actred / prered;
      if (ratio <= 0.25) {
        if (actred >= 0.) temp_ = 0.5;
        if (actred < 0.) temp_ = 0.5 * dirder / (dirder + 0.5 * actred);
        if (0.1 * fnorm1 >= fnorm_ || temp_ < 0.1) temp_ = 0.1;
        delta_ = temp_ * (std::min)(delta_, pnorm / 0.1);
        par_ /= temp_;
      } else if (!(par_ != 0. && ratio < 0.75)) {
        delta_ = pnorm / 0.5;
        par_ = 0.5 * par_;
      }
      if (ratio >= 1e-4) {
        x = wa2_;
        wa2_ = diag_.cwiseProduct(x);
        fvec_ = wa4_;
        xnorm_ = wa2_.stableNorm();
        fnorm_ = fnorm1;
        ++iter_;
      }
      const double eps = std::numeric_limits<double>::epsilon();
      if (abs(actred) <= parameters.ftol && prered <= parameters.ftol && 0.5 * ratio <= 1. &&
          delta_ <= parameters.xtol * xnorm_) {
        return space::RelativeErrorAndReductionTooSmall;
      }
      if (abs(actred) <= parameters.ftol && prered <= parameters.ftol && 0.5 * ratio <= 1.) {
        return space::RelativeReductionTooSmall;
      }
      if (delta_ <= parameters.xtol * xnorm_) return space::RelativeErrorTooSmall;
      if (nfev_ >= parameters.maxfev) return space::TooManyFunctionEvaluation;
      if (abs(actred) <= eps && prered <= eps && 0.5 * ratio <= 1.) return space::FtolTooSmall;
      if (delta_ <= eps * xnorm_) return space::XtolTooSmall;
      if (gnorm <= eps) return space::GtolTooSmall;
    } while (ratio < 1e-4);
    return space::Running;
  }

 private:
  // NumericalDiff's central differences into fjac_, the backward residual
  // vector kept; returns the calls made, or −1 where the functor stopped.
  int centralDifferences(const lean::VectorXd& at) {
    using std::abs;
    const double eps = std::sqrt((std::max)(parameters.epsfcn, std::numeric_limits<double>::epsilon()));
    lean::VectorXd& x = differenceAt_;  // not wa3_: that keeps its m elements from step to step
    x = at;
    val1_.resize(m_);
    int calls = 0;
    for (lean::Index j = 0; j < n_; ++j) {
      double h = eps * abs(x[j]);
      if (h == 0.) h = eps;
      // The forward residuals straight into the Jacobian's column, which
      // the difference then overwrites element by element: the same
      // (r₊ − r₋)/(2h), with one m-vector fewer held.
      auto column = fjac_.col(j);
      x[j] += h;
      if (functor_(x, column) < 0) return -1;
      ++calls;
      x[j] -= 2 * h;
      if (functor_(x, val1_) < 0) return -1;
      ++calls;
      x[j] = at[j];
      column = (column - val1_) / (2 * h);
    }
    return calls;
  }

  Functor& functor_;
  lean::Index n_ = 0, m_ = 0;
  lean::VectorXd fvec_, qtf_, diag_, wa1_, wa2_, wa3_, wa4_, val1_, differenceAt_;
  lean::MatrixXd fjac_;
  lean::Index nfev_ = 0, iter_ = 0;
  double fnorm_ = 0, par_ = 0, delta_ = 0, xnorm_ = 0, temp_ = 0;
};

}  // namespace fit
