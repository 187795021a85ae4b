// Bard as host programs know it: Moré, Garbow and Hillstrom's problem 8,
// its abscissae, data and published results.
#include "curves/CurveDescription.h"
#include "curves/bard/BardParameters.h"

namespace description {

ModelSpec describeBard() {
  ModelSpec model{.title = "Bard",
                  .alias = "bard",
                  .parameters = curves::describeParameters(curves::bard::kParameters)};
  for (int k = 1; k <= 15; ++k) model.abscissae.push_back(k);
  // The other published end: f = 17.4286 as x2 and x3 run off to minus
  // infinity (x1 then tends to the mean of the data), which is where the
  // fits from 10 x0 and 100 x0 go.
  model.published = PublishedFit{41.6817,
                                 8.21487e-3,
                                 {scaledStart(model.parameters, 10, ExpectedEnd::runaway),
                                  scaledStart(model.parameters, 100, ExpectedEnd::runaway)},
                                 std::nullopt,
                                 17.4286,
                                 // With x2 < 0 < x3 the denominator changes
                                 // sign between two abscissae (between t = 6
                                 // and 7, 1 and 2, 5 and 6, 2 and 3, 4 and
                                 // 5, 3 and 4): a pole between the data, and
                                 // a local minimum each, which fits from x0
                                 // times 10^(−1…2) meet; each a stationary
                                 // point with a positive definite Hessian in
                                 // 50-digit arithmetic.
                                 {0.932775, 1.00382, 1.77493, 1.88627, 2.28991, 2.36292}};
  return model;
}

}  // namespace description
