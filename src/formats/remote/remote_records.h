#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/servolog/servo_log_record.h"

namespace zelvan {

inline constexpr std::string_view kRemoteLogName = "REMOTE.LOG";
inline constexpr std::string_view kServoCommandName = "SERVO.LOG";

// Written once as the connection starts: words -2 and 901, then six zero words.
inline constexpr std::array<std::uint8_t, 16> kRemoteConnectRecord{0xFE, 0xFF, 0x85, 0x03};

// A colour as 0x00BBGGRR: red in the low byte.
using RemoteColour = std::uint32_t;

// Red, green, yellow, blue, magenta, cyan, white: the robot shows the next one on each
// changed send, so the user sees that a new command arrived.
inline constexpr std::array<RemoteColour, 7> RemoteColourTable{
    0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// The entry for the count'th changed send; the count only grows, the table repeats.
constexpr RemoteColour RemoteColourFor(std::uint32_t count) {
  return RemoteColourTable[count % RemoteColourTable.size()];
}

// A colour byte in the robot's scale: 255 gives 50, the low two bits are dropped first.
constexpr int ColourComponent(std::uint8_t byte) { return (byte & 0xFC) / 5; }

struct ServoCommand {
  int speed = 0;                                // low 16 bits are sent
  std::array<int, kLoggedServoCount> servos{};  // servo IDs 2 to 21; low 16 bits are sent
  std::optional<RemoteColour> colour;           // nothing: all colour words stay 0
};

// The servo command file: speed in word 0, servo ID n+1 in word n, the colour's red, green
// and blue in words 32 to 34, again in 35 to 37, and red once more in 38; every other word 0.
[[nodiscard]] ServoLogRecord EncodeServoCommand(const ServoCommand& command);

}  // namespace zelvan
