#include "input/DisplayText.h"

#include <cstdint>

namespace input {

namespace {

// Length of the well-formed UTF-8 sequence at text[at] and its code point,
// or 0 when the bytes there are not one (overlong forms, surrogates and
// values past U+10FFFF included).
std::size_t utf8Sequence(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2, codePoint = lead & 0x1f, minimum = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, codePoint = lead & 0x0f, minimum = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(k) & 0x3f);
  }
  if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
    return 0;
  }
  return length;
}

bool isControl(std::uint32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
}

// A character a terminal would act on, or a byte that is not text, written
// as C and JSON write it: a tab as \t, others by their code.
void appendEscaped(std::string& shown, std::uint32_t value, bool byte) {
  static const char kHex[] = "0123456789abcdef";
  switch (value) {
    case '\t': shown += "\\t"; return;
    case '\n': shown += "\\n"; return;
    case '\r': shown += "\\r"; return;
    default: break;
  }
  if (byte || value < 0x80) {
    shown += "\\x";
  } else {
    shown += "\\u00";
  }
  shown += kHex[(value >> 4) & 0xf];
  shown += kHex[value & 0xf];
}

}  // namespace

std::string printable(std::string_view text, std::size_t limit) {
  std::string shown;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size() && characters < limit) {
    std::uint32_t codePoint = 0;
    const std::size_t length = utf8Sequence(text, at, codePoint);
    if (length == 0) {
      appendEscaped(shown, static_cast<unsigned char>(text[at]), true);
      ++at;
    } else if (isControl(codePoint)) {
      appendEscaped(shown, codePoint, false);
      at += length;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
    ++characters;
  }
  if (at < text.size()) shown += "...";
  return shown;
}

namespace {
std::string quoted(std::string_view text, std::size_t limit) {
  std::string shown(1, '\'');
  shown += printable(text, limit);
  shown += '\'';
  return shown;
}
}  // namespace

std::string inputText(std::string_view text) { return quoted(text, 60); }

std::string pathText(std::string_view path) { return quoted(path, 200); }

}  // namespace input
