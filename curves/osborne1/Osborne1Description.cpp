// Osborne 1 as host programs know it: Moré, Garbow and Hillstrom's problem
// 17 (also NIST StRD MGH17), its abscissae, data and published results.
#include "curves/CurveDescription.h"
#include "curves/osborne1/Osborne1Parameters.h"

namespace description {

ModelSpec describeOsborne1() {
  ModelSpec model{.title = "Osborne 1",
                  .alias = "osborne1",
                  .parameters = curves::describeParameters(curves::osborne1::kParameters)};
  for (int i = 0; i < 33; ++i) model.abscissae.push_back(10.0 * i);
  // NIST's start 1 is 100 x0; its start 2 is x0. From each the fit
  // reaches the certified minimum (or its twin, x2 <-> x3 and x4 <-> x5).
  model.published = PublishedFit{0.879026,
                                 5.46489e-5,
                                 {{"NIST MGH17 start 1", {50, 150, -100, 1, 2}},
                                  scaledStart(model.parameters, 10),
                                  scaledStart(model.parameters, 100)},
                                 5.4648946975e-5};
  // Starts around x0 also end where the two rates merge (x4 = x5 = 0.0027):
  // a degenerate local minimum, measured here (modelhost scan osborne1).
  model.published->localMinima = {0.0505720454};
  return model;
}

}  // namespace description
