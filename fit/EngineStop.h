// What the engine's last stop code (FitResult::status, MINPACK's info
// numbering as Eigen's LevenbergMarquardtSpace::Status has it) means, for
// the reports.
#pragma once

namespace fit {

// One phrase: "the relative reduction of the sum of squares fell below its
// tolerance", ...
const char* engineStopMeaning(int status);

}  // namespace fit
