// Records every lookup of one call (the LookupTrace behind ctxArg).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calvexcom/LookupProtocol.h"

namespace host {

class LookupRecorder {
 public:
  explicit LookupRecorder(std::size_t capacity = 256);
  LookupRecorder(const LookupRecorder&) = delete;
  LookupRecorder& operator=(const LookupRecorder&) = delete;

  void* ctxArg() { return &trace_; }

  // Runs after each lookup is recorded, while the model waits for it.
  void setObserver(std::function<void(const LookupRecord&)> observer);

  std::size_t count() const { return static_cast<std::size_t>(trace_.count); }
  std::vector<LookupRecord> records() const;

  // "P13", "I1", "O2", "V1", ... in call order; a miss is marked "P7 (miss)".
  std::vector<std::string> labels() const;

  // Whether every record's identifier address is the entry of the given
  // block that holds its identifier (property n at position 7 + n, ...).
  // Returns a description of the first that is not, or an empty string.
  std::string wrongAddress(const std::int32_t* block) const;

  void clear() { trace_.count = 0; }

 private:
  static void forward(void* self, const LookupRecord* record);

  std::vector<LookupRecord> storage_;
  LookupTrace trace_{};
  std::function<void(const LookupRecord&)> observer_;
};

std::string lookupLabel(const LookupRecord& record);

}  // namespace host
