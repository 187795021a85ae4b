// Osborne 2 as host programs know it: Moré, Garbow and Hillstrom's problem
// 19, its abscissae, data and published results.
#include "curves/CurveDescription.h"
#include "curves/osborne2/Osborne2Parameters.h"

namespace description {

ModelSpec describeOsborne2() {
  ModelSpec model{.title = "Osborne 2",
                  .alias = "osborne2",
                  .parameters = curves::describeParameters(curves::osborne2::kParameters)};
  // k/10 as a division: k·0.1 differs from it in the last bit for some k.
  for (int k = 0; k < 65; ++k) model.abscissae.push_back(k / 10.0);
  // From 10 x0 and 100 x0 the three bell terms underflow at every point,
  // so their heights, widths and centres cannot move.
  model.published = PublishedFit{2.09342,
                                 4.01377e-2,
                                 {scaledStart(model.parameters, 10, ExpectedEnd::frozen),
                                  scaledStart(model.parameters, 100, ExpectedEnd::frozen)}};
  // Starts around x0 (x0 times 10^(−1…2)) also end at other local minima,
  // the bells elsewhere: each a stationary point with a positive definite
  // Hessian in 50-digit arithmetic (modelhost scan osborne2).
  model.published->localMinima = {0.0875947, 0.113607, 0.301218, 0.309321, 0.357646};
  return model;
}

}  // namespace description
