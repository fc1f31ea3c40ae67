// The remote connection's records on bytes alone.
#include "formats/remote/remote_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/servo_log_file.h"

namespace zelvan {
namespace {

using testing::WordAt;

// Copies a record into a vector so its bytes can be indexed and handed to WordAt.
std::vector<std::uint8_t> Bytes(const ServoLogRecord& record) {
  return {record.begin(), record.end()};
}

TEST(RemoteRecords, ConnectRecordIsMinusTwoAndNineHundredOneThenZeros) {
  // Words are little-endian and signed: 0xFFFE in word 0 reads -2, 0x0385 in word 1 reads 901, and
  // the remaining twelve bytes are zero.
  std::vector<std::uint8_t> expected{0xFE, 0xFF, 0x85, 0x03};
  expected.resize(16, 0);
  EXPECT_EQ(std::vector<std::uint8_t>(kRemoteConnectRecord.begin(), kRemoteConnectRecord.end()),
            expected);
  EXPECT_EQ(WordAt(expected, 0), -2);
  EXPECT_EQ(WordAt(expected, 1), 901);
}

// The cases fit byte >> 2 scaled by 50 / 63 and rounded down: 0x80 gives 32, then 25.4, then 25;
// 0xFC and 0xFF both give 63, then 50.
TEST(RemoteRecords, ColourComponentDropsTheLowBitsThenScalesToFifty) {
  const struct {
    std::uint8_t byte;
    int component;
  } cases[] = {{0, 0}, {3, 0}, {8, 1}, {0x7F, 24}, {0x80, 25}, {0xFC, 50}, {0xFF, 50}};
  for (const auto& c : cases) EXPECT_EQ(ColourComponent(c.byte), c.component) << int(c.byte);
}

// Each colour's red, green and blue in words 32 to 34, again in 35 to 37, red once more in 38.
TEST(RemoteRecords, ServoCommandCarriesTheColourInSevenWords) {
  // Words 32 to 38 are bytes 64 to 77; in the mixed row 0x80FF08 splits into red 0x08, green 0xFF
  // and blue 0x80, which give 1, 50 and 25.
  const struct {
    const char* name;
    std::optional<RemoteColour> colour;
    std::array<int, 7> words;
  } cases[] = {
      {"none", std::nullopt, {0, 0, 0, 0, 0, 0, 0}},
      {"red", RemoteColourTable[0], {50, 0, 0, 50, 0, 0, 50}},
      {"green", RemoteColourTable[1], {0, 50, 0, 0, 50, 0, 0}},
      {"yellow", RemoteColourTable[2], {50, 50, 0, 50, 50, 0, 50}},
      {"blue", RemoteColourTable[3], {0, 0, 50, 0, 0, 50, 0}},
      {"magenta", RemoteColourTable[4], {50, 0, 50, 50, 0, 50, 50}},
      {"cyan", RemoteColourTable[5], {0, 50, 50, 0, 50, 50, 0}},
      {"white", RemoteColourTable[6], {50, 50, 50, 50, 50, 50, 50}},
      {"mixed 0x00BBGGRR", 0x80FF08, {1, 50, 25, 1, 50, 25, 1}},
  };
  for (const auto& c : cases) {
    const auto bytes = Bytes(EncodeServoCommand({.speed = 10, .colour = c.colour}));
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(WordAt(bytes, 32 + i), c.words[i]) << c.name << " word " << 32 + i;
    }
    // Bytes 0 to 41 hold speed and servos and bytes 64 to 77 the colour; every other byte up to
    // 127 must stay zero.
    for (std::size_t at = 42; at < 128; ++at) {
      if (at < 64 || at >= 78) {
        ASSERT_EQ(bytes[at], 0) << c.name << " byte " << at;
      }
    }
  }
}

TEST(RemoteRecords, ServoCommandCarriesSpeedAndServosAsTheirLowSixteenBits) {
  // Only 0x1170 fits the word, so bytes 0 and 1 hold 0x70 and 0x11.
  ServoCommand command{.speed = 70000};  // 0x11170
  for (std::size_t row = 0; row < kLoggedServoCount; ++row) {
    command.servos[row] = static_cast<int>(row) * 100 - 1000;
  }
  // ID2 fills bytes 2 and 3 with 0x00 0x80, and ID21 fills bytes 40 and 41 with 0xFF 0x7F.
  command.servos[0] = -32768;  // ID2
  command.servos[19] = 32767;  // ID21
  const auto bytes = Bytes(EncodeServoCommand(command));
  const std::vector<std::uint8_t> ends = {bytes[0], bytes[1],  bytes[2],
                                          bytes[3], bytes[40], bytes[41]};
  EXPECT_EQ(ends, (std::vector<std::uint8_t>{0x70, 0x11, 0x00, 0x80, 0xFF, 0x7F}));
  // Servo ID n at bytes 2n-2 and 2n-1.
  for (int id = 3; id <= 20; ++id) {
    // servos[row] is servo ID row + 2, so word n - 1 holds ID n's value, (n - 2) * 100 - 1000.
    EXPECT_EQ(WordAt(bytes, static_cast<std::size_t>(id - 1)), (id - 2) * 100 - 1000) << "ID" << id;
  }
}

}  // namespace
}  // namespace zelvan
