// The STARTUP.XML codec on bytes alone: which bytes a value set is read from and written to.
#include "formats/startup/startup_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/startup_xml.h"

namespace zelvan {
namespace {

using testing::HexField;
using testing::MakeStartupXml;
using testing::StartupXml;
using Field = StartupFieldError::Field;

// Copies one value set of a recipe into the array type the codec returns, so recipe values and
// codec values compare directly.
std::array<int, kServoCount> ValuesOfSet(const StartupXml& recipe, int set) {
  std::array<int, kServoCount> values{};
  std::copy(recipe.values[set].begin(), recipe.values[set].end(), values.begin());
  return values;
}

// Overwrites bytes in place and never grows the vector, so position plus the text's length must
// lie within the file.
void Put(std::vector<std::uint8_t>& bytes, std::size_t position, std::string_view text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position));
}

TEST(DecodeStartup, ReadsEachValueSetAtItsLayoutsPositions) {
  const struct {
    const char* name;
    StartupXml recipe;
    StartupLayout layout;
  } cases[] = {
      {"first layout", {.attenuator = 3}, StartupLayout::A},
      {"second layout", {.length = testing::kLayoutBLength, .attenuator = 7}, StartupLayout::B},
      // An import decodes another file at the positions of the file held.
      {"second layout in a file of other length",
       {.fieldsAsLength = testing::kLayoutBLength, .attenuator = 1},
       StartupLayout::B},
      {"no attenuator field", {.attenuator = std::nullopt}, StartupLayout::A},
  };
  for (const auto& c : cases) {
    const auto file = MakeStartupXml(c.recipe);
    for (int set = 0; set < 3; ++set) {
      // The layout comes from the argument, not from the file's length: the third case has the
      // default length but second-layout field positions, and decoding it as B still finds every
      // value.
      const StartupDecoded decoded = DecodeStartup(file, c.layout, set);
      ASSERT_TRUE(decoded.ok()) << c.name << " set " << set;
      EXPECT_EQ(decoded.values.attenuator, c.recipe.attenuator) << c.name;
      EXPECT_EQ(decoded.values.servos, ValuesOfSet(c.recipe, set)) << c.name << " set " << set;
      EXPECT_EQ(decoded.servosDecoded, kServoCount);
    }
  }
}

TEST(DecodeStartup, NamesTheFieldThatFailedAndKeepsWhatCameBefore) {
  const struct {
    const char* name;
    std::size_t position;  // where the bytes are spoiled in a first-layout file; npos: none
    std::string_view bytes;
    std::size_t length;
    StartupFieldError error;
    std::size_t servosDecoded;
  } cases[] = {
      {"attenuator malformed", 202, "0xZZ03", 8000, {Field::Attenuator}, 0},
      {"attenuator upper case", 202, "0x000A", 8000, {Field::Attenuator}, 0},
      {"servo 3 upper case", 1566, "0xFFFB", 8000, {Field::Servo, 1}, 1},
      {"servo 21 without prefix", 7714, "1x0000", 8000, {Field::Servo, 19}, 19},
      {"file ends inside the attenuator", std::string_view::npos, "", 205, {Field::Attenuator}, 0},
      {"file ends before servo 3", std::string_view::npos, "", 1300, {Field::Servo, 1}, 1},
      {"file ends inside servo 21", std::string_view::npos, "", 7719, {Field::Servo, 19}, 19},
  };
  for (const auto& c : cases) {
    // Files are cut to the case's length but keep the field positions of an 8000-byte first-layout
    // file: 205 ends inside the six-byte attenuator field at 202, and 7719 ends one byte short of
    // servo 21's field at 7714 to 7720.
    const StartupXml recipe{.length = c.length, .fieldsAsLength = 8000};
    auto file = MakeStartupXml(recipe);
    // At npos nothing is spoiled, and only the length makes the decode fail.
    if (c.position != std::string_view::npos) Put(file, c.position, c.bytes);
    const StartupDecoded decoded = DecodeStartup(file, StartupLayout::A, 0);
    ASSERT_FALSE(decoded.ok()) << c.name;
    EXPECT_EQ(*decoded.error, c.error) << c.name;
    EXPECT_EQ(decoded.servosDecoded, c.servosDecoded) << c.name;
    // A servo failure comes after the attenuator was read, so the attenuator holds the recipe's 3,
    // and the servos before the failed index keep their values.
    if (c.error.field == Field::Servo) {
      EXPECT_EQ(decoded.values.attenuator, 3) << c.name;
      for (std::size_t i = 0; i < c.servosDecoded; ++i) {
        EXPECT_EQ(decoded.values.servos[i], recipe.values[0][i]) << c.name << " servo " << i;
      }
    }
  }
}

// 32767 and -32768 are the two ends of a 16-bit two's complement field.
TEST(DecodeStartup, ReadsTheExtremesOfTheField) {
  StartupXml recipe;
  recipe.values[1][0] = -32768;
  recipe.values[2][0] = 32767;
  recipe.values[1][1] = -32767;
  const auto file = MakeStartupXml(recipe);
  EXPECT_EQ(DecodeStartup(file, StartupLayout::A, 1).values.servos[0], -32768);
  EXPECT_EQ(DecodeStartup(file, StartupLayout::A, 2).values.servos[0], 32767);
  EXPECT_EQ(DecodeStartup(file, StartupLayout::A, 1).values.servos[1], -32767);
}

// Encoding changes the fields of one value set and no other byte.
TEST(EncodeStartup, WritesOnlyTheFieldsOfTheValueSet) {
  for (const std::size_t length : {std::size_t{8000}, testing::kLayoutBLength}) {
    for (int set = 0; set < 3; ++set) {
      StartupXml before{.length = length};
      auto image = MakeStartupXml(before);
      StartupXml after = before;
      after.attenuator = 6;
      for (std::size_t i = 0; i < kServoCount; ++i) {
        // Values start at -1000 and rise by 111, so index 9 gives -1 and index 10 gives 110: each
        // set mixes both signs.
        after.values[set][i] = static_cast<int>(i) * 111 - 1000;
      }
      const StartupValues values{.attenuator = 6, .servos = ValuesOfSet(after, set)};
      ASSERT_TRUE(EncodeStartup(values, LayoutForLength(length), set, image));
      // Matching the whole image against a freshly built file proves that the other two sets and
      // all bytes outside the fields are unchanged.
      EXPECT_EQ(image, MakeStartupXml(after)) << "length " << length << " set " << set;
      // And back.
      const StartupDecoded decoded = DecodeStartup(image, LayoutForLength(length), set);
      ASSERT_TRUE(decoded.ok());
      EXPECT_EQ(decoded.values, values);
    }
  }
}

// Without an attenuator field, offset 202 holds a twelve-byte marker; encoding an attenuator of 5
// must still succeed and leave the marker, and every other byte, as it was.
TEST(EncodeStartup, KeepsTheMarkerOfAFileWithoutAttenuator) {
  const auto original = MakeStartupXml({.attenuator = std::nullopt});
  auto image = original;
  const StartupValues values{.attenuator = 5, .servos = ValuesOfSet(StartupXml{}, 0)};
  ASSERT_TRUE(EncodeStartup(values, StartupLayout::A, 0, image));
  EXPECT_EQ(image, original);
  EXPECT_EQ(std::string(image.begin() + 202, image.begin() + 214), "adr=\"0x0046\"");
}

TEST(EncodeStartup, WritesNegativesAsTwosComplementLowerCase) {
  auto image = MakeStartupXml();
  StartupValues values{.attenuator = 0, .servos = ValuesOfSet(StartupXml{}, 0)};
  // Values are written lower case in two's complement: -5 in servo 0's field at 1227 becomes
  // 0xfffb, and -32768 in index 19's field at 7714 becomes 0x8000.
  values.servos[0] = -5;
  values.servos[19] = -32768;
  ASSERT_TRUE(EncodeStartup(values, StartupLayout::A, 0, image));
  EXPECT_EQ(std::string(image.begin() + 1227, image.begin() + 1233), "0xfffb");
  EXPECT_EQ(std::string(image.begin() + 7714, image.begin() + 7720), "0x8000");
  EXPECT_EQ(std::string(image.begin() + 202, image.begin() + 208), HexField(0));
}

TEST(EncodeStartup, RefusesAnImageTooShortForAFieldAndWritesNothing) {
  const auto original = MakeStartupXml({.length = 7725});  // ends before servo 21's upper limit
  auto image = original;
  const StartupValues values{.attenuator = 1, .servos = {}};
  // The 7725-byte image holds all of set 0, whose last field ends at 7720, so set 0 encodes; set 2
  // reaches past the end.
  EXPECT_TRUE(EncodeStartup(values, StartupLayout::A, 0, image));
  // Undoes what the set 0 encoding wrote, so the final comparison sees only what the refused call
  // did.
  image = original;
  EXPECT_FALSE(EncodeStartup(values, StartupLayout::A, 2, image));
  EXPECT_EQ(image, original);
}

}  // namespace
}  // namespace zelvan
