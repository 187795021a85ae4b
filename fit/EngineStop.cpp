#include "fit/EngineStop.h"

namespace fit {

const char* engineStopMeaning(int status) {
  switch (status) {
    case 0: return "the search did not run (no free parameter, or a start where the model is not finite)";
    case 1: return "the relative reduction of the sum of squares fell below its tolerance";
    case 2: return "the relative change of the parameters fell below its tolerance";
    case 3: return "the relative reduction of the sum of squares and the relative change of the parameters fell "
                   "below their tolerances";
    case 4: return "the residuals became orthogonal to the Jacobian's columns within the tolerance";
    case 5: return "the engine's own limit of evaluations was reached";
    case 6: return "no further reduction of the sum of squares is possible in double precision";
    case 7: return "no further improvement of the parameters is possible in double precision";
    case 8: return "the residuals are orthogonal to the Jacobian's columns to double precision";
    case 9: return "the evaluation budget was spent";
  }
  return "an unknown stop code";
}

}  // namespace fit
