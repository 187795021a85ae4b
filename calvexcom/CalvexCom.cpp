// Substitute for the host's common library: the four lookup functions,
// answering from the LookupTable behind typeArg. A table with its answers
// spelled out (the lean path, for timed use) is answered by one indexed
// load; any other is searched, and the lookup recorded into the LookupTrace
// behind ctxArg. No state of its own, so calls may run at once.
#if !defined(_WIN32)
// The build hides symbols by default; the four lookups are this library's
// whole interface. (On Windows the .def file exports them.)
#  define CALVEXCOM_API __attribute__((visibility("default")))
#endif

#include "calvexcom/LookupProtocol.h"
#include "interface/HostLookups.h"

namespace {

std::int32_t scratchFor(const ScratchOffsets& scratch, LookupKind kind, std::int32_t identifier) {
  switch (kind) {
    case kLookupProperty:
      return isIntegerProperty(identifier) ? scratch.intData : scratch.realData;
    case kLookupInput:
      return scratch.realData;
    case kLookupOutput:
    case kLookupVariable:
      return scratch.resultData;
  }
  return scratch.resultData;
}

// The checking host: searches the call's entries, answers a miss with the
// scratch area and records the lookup into the trace behind ctxArg.
__attribute__((noinline)) void checkedLookup(LookupKind kind, void* typeArg,
                                             const std::int32_t* identifierAddress, void* ctxArg,
                                             std::int32_t* offset) {
  const auto* table = static_cast<const LookupTable*>(typeArg);
  const std::int32_t identifier = *identifierAddress;

  LookupRecord record{kind, identifierAddress, identifier, 0, 1};
  for (std::int32_t k = 0; k < table->entryCount; ++k) {
    const LookupEntry& entry = table->entries[k];
    if (entry.kind == kind && entry.identifier == identifier) {
      record.offset = entry.offset;
      record.miss = 0;
      break;
    }
  }
  if (record.miss) record.offset = scratchFor(table->scratch, kind, identifier);
  *offset = record.offset;

  if (auto* trace = static_cast<LookupTrace*>(ctxArg)) {
    if (trace->count < trace->capacity) trace->records[trace->count] = record;
    ++trace->count;
    if (trace->observer) trace->observer(trace->observerUser, &record);
  }
}

// The lean host: a table with every answer spelled out answers with one
// indexed load. Anything else, an identifier outside the table included,
// goes to the checking host.
template <LookupKind kind>
inline void lookup(void* typeArg, const std::int32_t* identifierAddress, void* ctxArg,
                   std::int32_t* offset) {
  const auto* table = static_cast<const LookupTable*>(typeArg);
  const auto identifier = static_cast<std::uint32_t>(*identifierAddress);
  if (identifier < static_cast<std::uint32_t>(table->flatIdentifiers)) [[likely]] {
    *offset = table->flat.offset[kind][identifier];
    return;
  }
  checkedLookup(kind, typeArg, identifierAddress, ctxArg, offset);
}

}  // namespace

extern "C" {

void getpropertyoftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                        std::int32_t* offset) {
  lookup<kLookupProperty>(typeArg, identifier, ctxArg, offset);
}

void getinputaroftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                       std::int32_t* offset) {
  lookup<kLookupInput>(typeArg, identifier, ctxArg, offset);
}

void getoutputaroftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                        std::int32_t* offset) {
  lookup<kLookupOutput>(typeArg, identifier, ctxArg, offset);
}

void getvariablearoftype_(void* typeArg, const std::int32_t* identifier, void* ctxArg,
                          std::int32_t* offset) {
  lookup<kLookupVariable>(typeArg, identifier, ctxArg, offset);
}
}
