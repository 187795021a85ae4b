// Where each group of identifiers stands inside the 60-integer block. Shared
// by the module and by host programs, which never need the block itself.
#pragma once

namespace identifiers {

inline constexpr int kBlockSize = 60;

// First position of each group that an entry point passes to a lookup.
inline constexpr int kPropertyBase = 8;       // properties 1..33 at 8..40
inline constexpr int kInputArrayBase = 41;    // input arrays 1..3 at 41..43
inline constexpr int kOutputArrayBase = 44;   // output arrays 1..2 at 44..45
inline constexpr int kVariableArrayBase = 47; // variable arrays 1..3 at 47..49

}  // namespace identifiers
