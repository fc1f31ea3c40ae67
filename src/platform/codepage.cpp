#include "platform/codepage.h"

namespace zelvan::platform {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80;   // the range of the byte after the lead, which rules out
    unsigned char high = 0xBF;  // overlong forms, surrogates and code points past U+10FFFF
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (length > text.size() - i) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      const unsigned char min = k == 1 ? low : 0x80;
      const unsigned char max = k == 1 ? high : 0xBF;
      if (byte < min || byte > max) return false;
    }
    i += length;
  }
  return true;
}

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

// Calls visit(position) for every single-byte character equal to ch, in order. A lead
// byte at the very end has no trail byte and counts as a character of its own.
template <typename Visit>
void ForEachSingleByteMatch(std::string_view cp932, char ch, Visit visit) {
  std::size_t i = 0;
  while (i < cp932.size()) {
    if (IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) {
      i += 2;
      continue;
    }
    if (cp932[i] == ch && !visit(i)) return;
    ++i;
  }
}

}  // namespace

std::size_t FindFirstCp932(std::string_view cp932, char ch) {
  std::size_t found = std::string_view::npos;
  ForEachSingleByteMatch(cp932, ch, [&](std::size_t at) {
    found = at;
    return false;
  });
  return found;
}

std::size_t FindLastCp932(std::string_view cp932, char ch) {
  // Character boundaries are only known walking forward, so the last match is the last one
  // met on the way.
  std::size_t found = std::string_view::npos;
  ForEachSingleByteMatch(cp932, ch, [&](std::size_t at) {
    found = at;
    return true;
  });
  return found;
}

}  // namespace zelvan::platform
