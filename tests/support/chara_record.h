#pragma once

#include <cstdint>
#include <vector>

namespace zelvan::testing {

// Synthetic character records. The byte positions are written out here again, on purpose: a
// wrong offset in the editor's own layout then shows up as a failing test.
struct CharaRecord {
  bool decided = true;
  std::uint8_t character = 1;  // 0 やんちゃ, 1 ノーマル, 2 脳天気
};

// 性格.LOG: 8 bytes, the decided flag at 0, the character at 1, zeros after.
inline std::vector<std::uint8_t> MakeCharacterRecord(const CharaRecord& recipe = {}) {
  std::vector<std::uint8_t> bytes(8, 0);
  bytes[0] = recipe.decided ? 1 : 0;
  bytes[1] = recipe.character;
  return bytes;
}

// flag.log: 1 byte, 1 once the robot has been initialised.
inline std::vector<std::uint8_t> MakeFlagRecord(bool initialised) {
  return {static_cast<std::uint8_t>(initialised ? 1 : 0)};
}

}  // namespace zelvan::testing
