#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zelvan::testing {

// Synthetic servo records as the robot writes them. The byte positions are written out here
// again, on purpose: a wrong word in the editor's own code then shows up as a failing test.
struct ServoLogFile {
  std::size_t length = 128;
  int header = 2;                // word 0: a capture's "data taken" mark
  std::map<int, int> servoById;  // servo ID (2..21) to value; servos not named hold 0
  // Bytes the import must not read: everything after the twenty servos.
  std::uint8_t tail = 0x77;
};

inline void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  if (at < bytes.size()) bytes[at] = static_cast<std::uint8_t>(bits & 0xFF);
  if (at + 1 < bytes.size()) bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// Servo ID n's value lies at bytes 2n-2 and 2n-1, low byte first.
inline std::vector<std::uint8_t> MakeServoLog(const ServoLogFile& recipe = {}) {
  std::vector<std::uint8_t> bytes(recipe.length, recipe.tail);
  for (std::size_t at = 0; at < 42 && at < bytes.size(); ++at) bytes[at] = 0;
  PutWord(bytes, 0, recipe.header);
  for (const auto& [id, value] : recipe.servoById) {
    PutWord(bytes, 2 * static_cast<std::size_t>(id) - 2, value);
  }
  return bytes;
}

// Word n of a record, as the robot reads it: little-endian, signed.
inline int WordAt(const std::vector<std::uint8_t>& bytes, std::size_t word) {
  const auto bits = static_cast<std::uint16_t>(bytes.at(2 * word) | (bytes.at(2 * word + 1) << 8));
  return static_cast<std::int16_t>(bits);
}

inline std::vector<std::uint8_t> AsBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace zelvan::testing
