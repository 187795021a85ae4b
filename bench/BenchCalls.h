// One call of a model laid out for timing: through the module and the
// substitute host, or through the hand-written reference over plain arrays.
// Curves take n points spread over the published problem's range, at the
// standard start; surfaces an nx × ny mesh of [−1, 1]², default coefficients.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/ReferenceModels.h"
#include "host/CallLayout.h"
#include "host/ModuleLoader.h"

namespace bench {

class PreparedCall {
 public:
  virtual ~PreparedCall() = default;
  virtual void run() = 0;
  std::int64_t points() const { return points_; }

 protected:
  std::int64_t points_ = 0;
};

bool isCurve(const std::string& prefix);

// For a curve ny is ignored.
std::unique_ptr<PreparedCall> moduleCall(const host::ModelModule& module, const std::string& prefix,
                                         std::int32_t nx, std::int32_t ny, void* ctxArg = nullptr);
// The same call through the hand-written formula; null for a model that
// has none.
std::unique_ptr<PreparedCall> referenceCall(const std::string& prefix, std::int32_t nx,
                                            std::int32_t ny);

// A curve's hand-written loop; null if it has none.
ReferenceCurve referenceCurve(const std::string& prefix);

}  // namespace bench
