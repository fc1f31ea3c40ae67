// The servo record on bytes alone: which word belongs to which servo, and which files count.
#include "formats/servolog/servo_log_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/servo_log_file.h"

namespace zelvan {
namespace {

using testing::MakeServoLog;
using testing::ServoLogFile;

// Fails the test without stopping it when the bytes are not one record, then returns a
// value-initialized record so later checks still run.
ServoLogRecord Record(const std::vector<std::uint8_t>& bytes) {
  const auto record = RecordFromFile(bytes);
  EXPECT_TRUE(record.has_value());
  return record.value_or(ServoLogRecord{});
}

// Values are indexed by ID - 2: ID2 is element 0 and ID21 is element 19.
TEST(ServoLogRecord, EachServoTakesItsOwnSignedWord) {
  const struct {
    int servoId;
    int value;
  } cases[] = {
      {2, 25},   {3, -40},    {4, 0},       {5, 256},  // 256: the high byte comes second
      {6, -256}, {12, 32767}, {21, -32768}, {20, 1},
  };
  ServoLogFile recipe;
  for (const auto& c : cases) recipe.servoById[c.servoId] = c.value;
  const auto values = LoggedServoValues(Record(MakeServoLog(recipe)));
  for (const auto& c : cases) {
    EXPECT_EQ(values[static_cast<std::size_t>(c.servoId - 2)], c.value) << "ID" << c.servoId;
  }
  // The header and the words after the servos are no servo's value.
  const auto quiet = LoggedServoValues(Record(MakeServoLog({.header = 0x1234, .tail = 0xAB})));
  EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int v) { return v == 0; }));
}

TEST(ServoLogRecord, OnlyAFileOfExactlyOneRecordIsARecord) {
  // Exactly 128 bytes is a record; 127, 129 and multiples such as 256 are all refused.
  for (const std::size_t length : {0, 1, 127, 128, 129, 256, 1024}) {
    const auto file = MakeServoLog({.length = length});
    EXPECT_EQ(RecordFromFile(file).has_value(), length == 128) << length;
  }
}

// The header is read as signed: -1 and 256 hold data just as 2 does, and only 0 and 1 mean empty.
TEST(ServoLogRecord, CaptureHoldsDataOnceItsHeaderIsNeitherZeroNorOne) {
  const struct {
    int header;
    bool holdsData;
  } cases[] = {{0, false}, {1, false}, {2, true}, {-1, true}, {256, true}, {257, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(CaptureHoldsServoData(Record(MakeServoLog({.header = c.header}))), c.holdsData)
        << c.header;
  }
}

TEST(ServoLogRecord, WriteWordStoresTheLowSixteenBitsInItsTwoBytesOnly) {
  const struct {
    std::size_t word;
    int value;
    std::uint8_t low;
    std::uint8_t high;
  } cases[] = {
      {0, 100, 0x64, 0x00},     {1, -40, 0xD8, 0xFF},
      {20, -32768, 0x00, 0x80}, {5, 70000, 0x70, 0x11},  // 70000 = 0x11170
      {63, -1, 0xFF, 0xFF},
  };
  for (const auto& c : cases) {
    ServoLogRecord record;
    // Filling with 0x5A makes any byte written outside the word's two show up.
    record.fill(0x5A);
    WriteWord(record, c.word, c.value);
    for (std::size_t at = 0; at < record.size(); ++at) {
      const std::uint8_t expected = at == 2 * c.word       ? c.low
                                    : at == 2 * c.word + 1 ? c.high
                                                           : std::uint8_t{0x5A};
      ASSERT_EQ(record[at], expected) << "word " << c.word << " byte " << at;
    }
    // ReadWord keeps the low sixteen bits as signed: 70000 comes back as 0x1170, that is 4464, and
    // word 63, bytes 126 and 127, reads -1.
    EXPECT_EQ(ReadWord(record, c.word), static_cast<std::int16_t>(c.value & 0xFFFF));
  }
}

}  // namespace
}  // namespace zelvan
