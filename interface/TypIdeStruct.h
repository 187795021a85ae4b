// The identifier block the host's lookups are given the address of.
//
// 60 integers in nine groups, each group counting 1, 2, ... from its first
// position. A model names an item to the host by the address of one integer
// of this block, never by a copy of its value.
#pragma once

#include <cstdint>

#include "ExportMacro.h"
#include "IdentifierBlockLayout.h"

TESTMODELS_EXPORT const std::int32_t typeidentif_[identifiers::kBlockSize];

// Empty routine of the unit that defines the block; kept in the export table.
TESTMODELS_EXPORT void _BLOCK_DATA__();

// The module's own references to the block. In the DLL they are direct
// addresses of its own block. A shared library's references to its exported
// data would go through the GOT, where another loaded object's block of the
// same name could take its place; a hidden alias binds them to this
// module's block, as in the DLL, and costs no register to hold the GOT entry.
#if defined(_WIN32)
#  define TESTMODELS_OWN_BLOCK typeidentif_
#else
extern "C" __attribute__((visibility("hidden"))) const std::int32_t
    typeidentifOwn_[identifiers::kBlockSize];
#  define TESTMODELS_OWN_BLOCK typeidentifOwn_
#endif

namespace identifiers {

// Address of property n (1-based) inside the exported block.
inline const std::int32_t* property(int n) { return &TESTMODELS_OWN_BLOCK[kPropertyBase + n - 1]; }
inline const std::int32_t* inputArray(int n) { return &TESTMODELS_OWN_BLOCK[kInputArrayBase + n - 1]; }
inline const std::int32_t* outputArray(int n) { return &TESTMODELS_OWN_BLOCK[kOutputArrayBase + n - 1]; }
inline const std::int32_t* variableArray(int n) { return &TESTMODELS_OWN_BLOCK[kVariableArrayBase + n - 1]; }

}  // namespace identifiers
