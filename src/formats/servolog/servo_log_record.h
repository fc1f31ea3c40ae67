#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zelvan {

// The robot's record of its servo positions: 64 little-endian signed 16-bit words. The servo
// log, the capture and the remote servo command file all have this shape.
inline constexpr std::size_t kServoLogRecordSize = 128;
inline constexpr std::size_t kServoLogWordCount = kServoLogRecordSize / 2;

// Servo IDs 2 to 21, in the order of every loop over the servos.
inline constexpr std::size_t kLoggedServoCount = 20;

using ServoLogRecord = std::array<std::uint8_t, kServoLogRecordSize>;

// The word that holds servo row (0 for ID 2): word n is servo ID n + 1.
constexpr std::size_t ServoWord(std::size_t row) { return row + 1; }

[[nodiscard]] std::int16_t ReadWord(const ServoLogRecord& record, std::size_t word);

// Stores the low 16 bits of value; the word's two bytes are all that change.
void WriteWord(ServoLogRecord& record, std::size_t word, int value);

// A file's bytes as a record: nothing unless it holds exactly one record. A longer file is no
// record either, since the robot only ever writes one.
[[nodiscard]] std::optional<ServoLogRecord> RecordFromFile(std::span<const std::uint8_t> file);

// The twenty servo values, in row order.
[[nodiscard]] std::array<int, kLoggedServoCount> LoggedServoValues(const ServoLogRecord& record);

// The robot writes 0 or 1 into a capture's first word until it has taken the servos' values.
[[nodiscard]] bool CaptureHoldsServoData(const ServoLogRecord& record);

}  // namespace zelvan
