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

namespace identifiers {

// Address of property n (1-based) inside the exported block.
inline const std::int32_t* property(int n) { return &typeidentif_[kPropertyBase + n - 1]; }
inline const std::int32_t* inputArray(int n) { return &typeidentif_[kInputArrayBase + n - 1]; }
inline const std::int32_t* outputArray(int n) { return &typeidentif_[kOutputArrayBase + n - 1]; }
inline const std::int32_t* variableArray(int n) { return &typeidentif_[kVariableArrayBase + n - 1]; }

}  // namespace identifiers
