// testmodels_reference_output: what modelhost eval or grid prints for a
// model at its published start, from the model's reference formula, for
// the checks that run the program itself (as a user does, or as a package
// holds it) to compare its output with.
//
//   testmodels_reference_output MODEL        a curve at its published abscissae, a surface on grid's default grid
//   testmodels_reference_output CURVE T...   a curve at these abscissae
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "host/ModelCatalog.h"
#include "tests/support/ReferenceOutput.h"

int main(int argc, char** argv) {
  const host::ModelSpec* model = argc > 1 ? host::findModel(argv[1]) : nullptr;
  if (!model || (model->kind == host::ModelKind::surface && argc > 2)) {
    std::fprintf(stderr, "usage: testmodels_reference_output MODEL | CURVE T...\n");
    return 2;
  }
  try {
    std::string csv;
    if (model->kind == host::ModelKind::curve) {
      std::vector<double> t = model->abscissae;
      if (argc > 2) t.clear();
      for (int k = 2; k < argc; ++k) t.push_back(std::stod(argv[k]));
      csv = testing_support::referenceEvalOutput(*model, host::startValues(*model), t);
    } else {
      csv = testing_support::referenceGridOutput(*model, host::startValues(*model));
    }
    std::fputs(csv.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "testmodels_reference_output: %s\n", error.what());
    return 1;
  }
}
