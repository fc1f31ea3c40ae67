/*
 * Packs a remote servo command into one servo log record: the speed, the twenty servo words and,
 * when a colour is given, the colour spread over seven words.
 */
#include "formats/remote/remote_records.h"

namespace zelvan {

namespace {

constexpr std::size_t kFirstColourWord = 32;
constexpr std::size_t kColourWordCount = 7;

}  // namespace

ServoLogRecord EncodeServoCommand(const ServoCommand& command) {
  ServoLogRecord record{};
  WriteWord(record, 0, command.speed);
  for (std::size_t row = 0; row < kLoggedServoCount; ++row) {
    WriteWord(record, ServoWord(row), command.servos[row]);
  }
  if (command.colour) {
    const RemoteColour colour = *command.colour;
    const std::array<int, 3> rgb = {ColourComponent(colour & 0xFF),
                                    ColourComponent((colour >> 8) & 0xFF),
                                    ColourComponent((colour >> 16) & 0xFF)};
    for (std::size_t i = 0; i < kColourWordCount; ++i) {
      // i % 3 cycles through red, green and blue, so words 32 to 38 get r, g, b, r, g, b, r; a red
      // byte of 0xFF is written as 50.
      WriteWord(record, kFirstColourWord + i, rgb[i % rgb.size()]);
    }
  }
  return record;
}

}  // namespace zelvan
