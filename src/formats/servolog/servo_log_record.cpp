/*
 * Reads and writes the little-endian 16-bit words of a servo log record, and turns a file into a
 * record only when its size is exactly one record.
 */
#include "formats/servolog/servo_log_record.h"

#include <algorithm>

namespace zelvan {

std::int16_t ReadWord(const ServoLogRecord& record, std::size_t word) {
  const std::size_t at = 2 * word;
  // Low byte first: bytes 0x85, 0x03 give 901, and 0xFE, 0xFF give 0xFFFE, which reads as -2.
  const auto bits = static_cast<std::uint16_t>(record.at(at) | (record.at(at + 1) << 8));
  return static_cast<std::int16_t>(bits);
}

void WriteWord(ServoLogRecord& record, std::size_t word, int value) {
  const std::size_t at = 2 * word;
  // Keeps the low 16 bits: 70000 is stored as 4464. at() throws for a word of 64 or more.
  const auto bits = static_cast<std::uint16_t>(value);
  record.at(at) = static_cast<std::uint8_t>(bits & 0xFF);
  record.at(at + 1) = static_cast<std::uint8_t>(bits >> 8);
}

std::optional<ServoLogRecord> RecordFromFile(std::span<const std::uint8_t> file) {
  if (file.size() != kServoLogRecordSize) return std::nullopt;
  ServoLogRecord record;
  std::copy(file.begin(), file.end(), record.begin());
  return record;
}

std::array<int, kLoggedServoCount> LoggedServoValues(const ServoLogRecord& record) {
  std::array<int, kLoggedServoCount> values{};
  for (std::size_t row = 0; row < kLoggedServoCount; ++row) {
    values[row] = ReadWord(record, ServoWord(row));
  }
  return values;
}

bool CaptureHoldsServoData(const ServoLogRecord& record) {
  // 0 and 1 mean the robot has not yet filled the capture; any other first word counts as data.
  const int header = ReadWord(record, 0);
  return header != 0 && header != 1;
}

}  // namespace zelvan
