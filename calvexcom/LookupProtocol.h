// What the substitute libCalvexCom understands behind typeArg and ctxArg.
//
// Plain C structures, so the library and the programs that fill them can be
// built separately (and on Windows link separate C++ runtimes) yet agree.
// typeArg points at a LookupTable: the offsets one call's items were given.
// ctxArg is null or points at a LookupTrace that records every lookup.
#pragma once

#include <cstdint>
#include <string>

extern "C" {

// Which of the four lookup functions answered.
enum LookupKind : std::int32_t {
  kLookupProperty = 0,  // getpropertyoftype_
  kLookupInput = 1,     // getinputaroftype_
  kLookupOutput = 2,    // getoutputaroftype_
  kLookupVariable = 3,  // getvariablearoftype_
};

struct LookupEntry {
  std::int32_t kind;        // LookupKind
  std::int32_t identifier;  // the item's number within its kind
  std::int32_t offset;      // element offset handed to the model
};

// Offsets of the scratch areas given out for items the table does not hold,
// one per host array, each used by no other item.
struct ScratchOffsets {
  std::int32_t realData;
  std::int32_t resultData;
  std::int32_t intData;
};

// Optional direct index into the entries, so that a lookup costs the same
// few instructions however many items a call has: position[kind][n] is 1 +
// the index of the entry for identifier n, or 0 when there is none.
inline constexpr std::int32_t kLookupIndexedIdentifiers = 34;  // 0..33
struct LookupIndex {
  std::int32_t position[4][kLookupIndexedIdentifiers];
};

struct LookupTable {
  const LookupEntry* entries;
  std::int32_t entryCount;
  ScratchOffsets scratch;
  const LookupIndex* index;  // null: the entries are searched in order
};

struct LookupRecord {
  std::int32_t kind;                     // LookupKind
  const std::int32_t* identifierAddress; // what the model passed
  std::int32_t identifier;               // the value found there
  std::int32_t offset;                   // what was stored
  std::int32_t miss;                     // 1: not in the table, scratch given
};

// Called after each lookup is recorded, before the lookup returns; lets a
// test look at the host arrays at that moment.
typedef void LookupObserver(void* user, const LookupRecord* record);

struct LookupTrace {
  LookupRecord* records;  // room for capacity records
  std::int32_t capacity;
  std::int32_t count;     // lookups made; may exceed capacity
  LookupObserver* observer;
  void* observerUser;
};
}

// The host's rules and names that the library and the programs share.
namespace host {

// Properties 10 to 13 hold integers (in intData); all others reals.
inline bool isIntegerProperty(std::int32_t property) { return property >= 10 && property <= 13; }

// "P13", "I1", "O2", "V1": an item as messages and traces name it.
inline std::string itemLabel(std::int32_t kind, std::int32_t identifier) {
  static constexpr char letters[] = {'P', 'I', 'O', 'V'};
  const char letter = kind >= 0 && kind < 4 ? letters[kind] : '?';
  return letter + std::to_string(identifier);
}

}  // namespace host
