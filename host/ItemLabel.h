// How messages and traces name an item of a call.
#pragma once

#include <cstdint>
#include <string>

#include "calvexcom/LookupProtocol.h"

namespace host {

// "P13", "I1", "O2", "V1": the kind's letter and the item's number.
inline std::string itemLabel(std::int32_t kind, std::int32_t identifier) {
  static constexpr char letters[] = {'P', 'I', 'O', 'V'};
  const char letter = kind >= 0 && kind < 4 ? letters[kind] : '?';
  return letter + std::to_string(identifier);
}

}  // namespace host
