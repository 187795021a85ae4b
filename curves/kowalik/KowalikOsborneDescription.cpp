// Kowalik–Osborne as host programs know it: Moré, Garbow and Hillstrom's
// problem 15 (also NIST StRD MGH09), its abscissae, data and published
// results.
#include "curves/CurveDescription.h"
#include "curves/kowalik/KowalikOsborneParameters.h"

namespace description {

ModelSpec describeKowalikOsborne() {
  ModelSpec model{.title = "Kowalik–Osborne",
                  .alias = "kowalik",
                  .parameters = curves::describeParameters(curves::kowalik::kParameters)};
  // The published u, from 4 down to 0.0625, in the published order.
  model.abscissae = {4, 2, 1, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625};
  // f(x0) = 5.31317e-3 is not published: it is the sum of squares at x0 on
  // the data as doubles, in 50-digit mpmath (5.3131722721085413e-3), the
  // way scripts/exact-minima.py evaluates. The minimum 3.07505e-4 is Moré,
  // Garbow and Hillstrom's; 3.0750560385e-4 NIST MGH09's certified value,
  // whose start 2 is x0 and start 1 100 x0. They also give f = 1.02734e-3
  // as x1 → +∞ with x3, x4 → −∞, a limit, not a minimum, which is where
  // the fit from 10 x0 goes; from 100 x0 it reaches the minimum.
  model.published = PublishedFit{5.31317e-3,
                                 3.07505e-4,
                                 {scaledStart(model.parameters, 10, ExpectedEnd::runaway), scaledStart(model.parameters, 100)},
                                 3.0750560385e-4,
                                 1.02734e-3};
  return model;
}

}  // namespace description
