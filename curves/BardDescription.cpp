// Bard as host programs know it: Moré, Garbow and Hillstrom's problem 8,
// its abscissae, data and published results.
#include "curves/BardParameters.h"
#include "host/ModelDescription.h"

namespace host {

ModelSpec describeBard() {
  ModelSpec model{.prefix = "Bard",
                  .alias = "bard",
                  .kind = ModelKind::curve,
                  .parameters = curveParameters(curves::bard::kParameters)};
  for (int k = 1; k <= 15; ++k) model.abscissae.push_back(k);
  model.dataFile = "bard.csv";
  model.published = PublishedFit{
      41.6817, 8.21487e-3, {scaledStart(model.parameters, 10), scaledStart(model.parameters, 100)}};
  return model;
}

}  // namespace host
