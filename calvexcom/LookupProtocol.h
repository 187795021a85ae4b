// What the substitute libCalvexCom understands behind typeArg and ctxArg.
//
// Plain C, so the library and the programs that fill them can be built
// separately (and on Windows link separate C++ runtimes), in either
// language, yet agree.
// typeArg points at a LookupTable: the offsets one call's items were given.
// ctxArg is null or points at a LookupTrace that records every lookup of a
// table without a flat table.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Which of the four lookup functions answered.
typedef enum LookupKind {
  kLookupProperty = 0,  // getpropertyoftype_
  kLookupInput = 1,     // getinputaroftype_
  kLookupOutput = 2,    // getoutputaroftype_
  kLookupVariable = 3,  // getvariablearoftype_
} LookupKind;

typedef struct LookupEntry {
  int32_t kind;        // LookupKind
  int32_t identifier;  // the item's number within its kind
  int32_t offset;      // element offset handed to the model
} LookupEntry;

// Offsets of the scratch areas given out for items the table does not hold,
// one per host array, each used by no other item.
typedef struct ScratchOffsets {
  int32_t realData;
  int32_t resultData;
  int32_t intData;
} ScratchOffsets;

// Every answer of a call spelled out: offset[kind][n] is what the lookup of
// identifier n of that kind stores, the scratch offset for items the call
// does not hold. A table that carries one answers each lookup of an
// identifier 0..33 with one indexed load and records nothing: the lean path
// that timed runs take. Its answers are those of the search.
enum { kLookupFlatIdentifiers = 34 };  // 0..33
typedef struct LookupFlatTable {
  int32_t offset[4][kLookupFlatIdentifiers];
} LookupFlatTable;

typedef struct LookupTable {
  const LookupEntry* entries;
  int32_t entryCount;
  ScratchOffsets scratch;
  // With flatIdentifiers 0 the entries are searched in order, misses
  // flagged and every lookup recorded into the trace behind ctxArg: the
  // checking host, which never reads flat. Otherwise identifiers
  // 0 .. flatIdentifiers − 1 are answered from flat, the others by the
  // search. (One comparison decides both, so a table left zero past its
  // entries is a checking one.) The flat table is part of the table rather
  // than pointed to, which saves the lean lookup a load.
  int32_t flatIdentifiers;  // 0, or kLookupFlatIdentifiers
  LookupFlatTable flat;
} LookupTable;

typedef struct LookupRecord {
  int32_t kind;                // LookupKind
  const int32_t* identifierAddress;  // what the model passed
  int32_t identifier;          // the value found there
  int32_t offset;              // what was stored
  int32_t miss;                // 1: not in the table, scratch given
} LookupRecord;

// Called after each lookup is recorded, before the lookup returns; lets a
// test look at the host arrays at that moment.
typedef void LookupObserver(void* user, const LookupRecord* record);

typedef struct LookupTrace {
  LookupRecord* records;  // room for capacity records
  int32_t capacity;
  int32_t count;          // lookups made; may exceed capacity
  LookupObserver* observer;
  void* observerUser;
} LookupTrace;

// Properties 10 to 13 hold integers (in intData); all others reals.
static inline int isIntegerProperty(int32_t property) { return property >= 10 && property <= 13; }

#ifdef __cplusplus
}
#endif

