// The remote servo command file, for any command: speed in word 0, servo ID n + 1 in word n,
// the colour's red, green and blue (each 0..50) in words 32 to 38 when a colour is sent, and
// every other word 0, so the robot never acts on a stale byte.

#include <cstdint>

#include "formats/remote/remote_records.h"
#include "fuzz_support.h"

namespace {

using namespace zelvan;

int WordOf(const ServoLogRecord& record, std::size_t word) {
  const unsigned bits = record[2 * word] | (record[2 * word + 1] << 8);
  return bits >= 0x8000 ? static_cast<int>(bits) - 0x10000 : static_cast<int>(bits);
}

int Low16(int value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(std::span<const std::uint8_t>(data, size));
  ServoCommand command;
  command.speed = static_cast<int>(input.U32());
  for (int& servo : command.servos) servo = static_cast<int>(input.U32());
  const std::uint8_t colourChoice = input.Byte();
  if (colourChoice & 1) {
    command.colour = (colourChoice & 2) ? RemoteColourFor(input.U32()) : input.U32();
  }

  const ServoLogRecord record = EncodeServoCommand(command);
  FUZZ_REQUIRE(WordOf(record, 0) == Low16(command.speed));
  for (std::size_t row = 0; row < kLoggedServoCount; ++row) {
    FUZZ_REQUIRE(WordOf(record, row + 1) == Low16(command.servos[row]));
  }
  for (std::size_t word = 21; word < kServoLogWordCount; ++word) {
    const bool colourWord = word >= 32 && word <= 38;
    if (!colourWord || !command.colour) {
      FUZZ_REQUIRE(WordOf(record, word) == 0);
      continue;
    }
    // Red, green, blue, red, green, blue, red; 0x00BBGGRR, two low bits dropped, / 5.
    const unsigned shift = 8 * ((word - 32) % 3);
    const unsigned component = (*command.colour >> shift) & 0xFC;
    FUZZ_REQUIRE(WordOf(record, word) == static_cast<int>(component / 5));
    FUZZ_REQUIRE(WordOf(record, word) >= 0 && WordOf(record, word) <= 50);
  }
  return 0;
}
