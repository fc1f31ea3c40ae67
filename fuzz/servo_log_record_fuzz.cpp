// The robot's 128-byte servo records (servo log and capture), any bytes of any length: only a
// file of exactly one record is taken, each servo's value is its little-endian signed word,
// the capture mark is word 0, and writing a word changes its two bytes and nothing else.

#include <algorithm>
#include <cstdint>

#include "formats/servolog/servo_log_record.h"
#include "fuzz_support.h"

namespace {

using namespace zelvan;

// Word n as the robot writes it: bytes 2n (low) and 2n + 1 (high), two's complement.
int WordOf(std::span<const std::uint8_t> bytes, std::size_t word) {
  const unsigned bits = bytes[2 * word] | (bytes[2 * word + 1] << 8);
  return bits >= 0x8000 ? static_cast<int>(bits) - 0x10000 : static_cast<int>(bits);
}

void CheckRecord(const ServoLogRecord& record, fuzz::Mixer& mix) {
  const auto values = LoggedServoValues(record);
  for (std::size_t row = 0; row < kLoggedServoCount; ++row) {
    // Servo ID row + 2 is word row + 1.
    FUZZ_REQUIRE(values[row] == WordOf(record, row + 1));
  }
  const int mark = WordOf(record, 0);
  FUZZ_REQUIRE(CaptureHoldsServoData(record) == (mark != 0 && mark != 1));

  const std::size_t word = mix.Next() % kServoLogWordCount;
  const int value = static_cast<int>(static_cast<std::uint32_t>(mix.Next()));
  ServoLogRecord written = record;
  WriteWord(written, word, value);
  FUZZ_REQUIRE(ReadWord(written, word) == static_cast<std::int16_t>(value));
  for (std::size_t i = 0; i < kServoLogRecordSize; ++i) {
    if (i / 2 != word) FUZZ_REQUIRE(written[i] == record[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ExactBuffer file(std::span<const std::uint8_t>(data, size));
  fuzz::Mixer mix(file.span());
  const std::optional<ServoLogRecord> record = RecordFromFile(file.span());
  FUZZ_REQUIRE(record.has_value() == (size == kServoLogRecordSize));
  if (record) {
    FUZZ_REQUIRE(std::equal(record->begin(), record->end(), data));
    CheckRecord(*record, mix);
  } else {
    // Any bytes make a record when cut or padded to one; the arithmetic must hold for all.
    ServoLogRecord padded{};
    std::copy_n(data, std::min(size, kServoLogRecordSize), padded.begin());
    CheckRecord(padded, mix);
  }
  return 0;
}
