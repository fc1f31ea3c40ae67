#include "platform/codepage.h"

namespace zelvan::platform {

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
