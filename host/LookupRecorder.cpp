/*
 * Lets a model write its lookups into a buffer the recorder owns, then turns what was written into
 * records, labels and an address check. The trace handed out as ctxArg points into that buffer and
 * back at the recorder, so both must stay in place while a call runs. The readers go through
 * records(), which limits itself to what the buffer holds.
 */
#include "host/LookupRecorder.h"

#include <algorithm>

#include "host/ItemLabel.h"
#include "interface/IdentifierBlockLayout.h"

namespace host {

LookupRecorder::LookupRecorder(std::size_t capacity) : storage_(capacity) {
  trace_.records = storage_.data();
  trace_.capacity = static_cast<std::int32_t>(capacity);
}

void LookupRecorder::setObserver(std::function<void(const LookupRecord&)> observer) {
  observer_ = std::move(observer);
  // An empty function leaves the pointer null, since calling an empty std::function throws. The
  // user pointer is this recorder, which forward() casts back.
  trace_.observer = observer_ ? &LookupRecorder::forward : nullptr;
  trace_.observerUser = this;
}

void LookupRecorder::forward(void* self, const LookupRecord* record) {
  static_cast<LookupRecorder*>(self)->observer_(*record);
}

std::vector<LookupRecord> LookupRecorder::records() const {
  // The count may exceed the capacity: with room for 256 and a count of 300, the first 256 are
  // returned.
  const auto kept = std::min(trace_.count, trace_.capacity);
  return {storage_.begin(), storage_.begin() + kept};
}

std::string lookupLabel(const LookupRecord& record) {
  std::string label = itemLabel(record.kind, record.identifier);
  if (record.miss) label += " (miss)";
  return label;
}

std::vector<std::string> LookupRecorder::labels() const {
  std::vector<std::string> result;
  for (const LookupRecord& record : records()) result.push_back(lookupLabel(record));
  return result;
}

std::string LookupRecorder::wrongAddress(const std::int32_t* block) const {
  for (const LookupRecord& record : records()) {
    int base = 0;
    switch (record.kind) {
      case kLookupProperty: base = identifiers::kPropertyBase; break;
      case kLookupInput: base = identifiers::kInputArrayBase; break;
      case kLookupOutput: base = identifiers::kOutputArrayBase; break;
      case kLookupVariable: base = identifiers::kVariableArrayBase; break;
    }
    // Identifiers count from 1, so identifier 1 sits at the base itself and identifier 3 two
    // entries on. The addresses are compared, not the values stored there.
    const std::int32_t* expected = block + base + record.identifier - 1;
    if (record.identifierAddress != expected) {
      const auto position = record.identifierAddress - block;
      return lookupLabel(record) + " passed block position " + std::to_string(position) +
             ", expected " + std::to_string(expected - block);
    }
  }
  return {};
}

}  // namespace host
