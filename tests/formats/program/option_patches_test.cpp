// The option patches on bytes: each option's bytes at each edition's positions, the custom
// values' ranges, and installing and removing the idle-off block.
#include "formats/program/option_patches.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/image_bytes.h"
#include "support/main_program.h"
#include "support/program_templates.h"

namespace zelvan {
namespace {

using testing::Difference;
using testing::HeldImage;
using testing::kProgramJumps;
using testing::kProgramPlaces;
using testing::MainProgram;
using testing::MakeMainProgram;
using testing::Patchable;
using testing::PutAt;
using testing::Text;

// The synthetic program's positions for an edition, indexed by its number; every edition used here
// is 0 to 7.
const testing::ProgramPlaces& At(int edition) {
  return kProgramPlaces[static_cast<std::size_t>(edition)];
}
// The jump texts an edition writes for each on and off choice, indexed like the positions.
const testing::ProgramJumps& Jumps(int edition) {
  return kProgramJumps[static_cast<std::size_t>(edition)];
}

// A file whose every option differs from the standard, so returning to the standard has to rewrite
// each of them.
MainProgram ChangedRecipe(int edition) {
  return {.edition = edition,
          .torque = '0',
          .voltage = "0310",
          .timeoutOn = false,
          .timeoutValue = "00750",
          .voiceOn = false,
          .sensorOn = false};
}

// One table over every edition: every choice away from what the file holds, back to the
// standard, and off. Each writes its own bytes at the edition's positions and nothing else.
TEST(PatchProgramOptions, EveryEditionPatchesExactlyItsOwnBytes) {
  const struct {
    const char* name;
    bool fileChanged;  // the file holds ChangedRecipe, otherwise the standard options
    OptionChoices choices;
    // Writes into a copy of the file exactly the bytes the patch should change; any other
    // difference fails the comparison.
    void (*expect)(std::vector<std::uint8_t>&, int edition);
  } cases[] = {
      {"every option changed", false,
       OptionChoices{.torque = TorqueChoice::Off,
                     .voltage = MonitorChoice{MonitorMode::Custom, 310},
                     .timeout = MonitorChoice{MonitorMode::Custom, 750},
                     .voiceOn = false,
                     .sensorOn = false,
                     .noBlink = true},
       [](std::vector<std::uint8_t>& bytes, int e) {
         PutAt(bytes, At(e).torque, "0");
         PutAt(bytes, At(e).voltage, "0310");
         // A custom time-out switches monitoring on and writes its five digits at both time-out
         // positions.
         PutAt(bytes, At(e).timeoutJump, Jumps(e).timeoutOn);
         PutAt(bytes, At(e).timeoutValue, "00750");
         PutAt(bytes, At(e).timeoutValue2, "00750");
         PutAt(bytes, At(e).voiceJump, Jumps(e).voiceOff);
         PutAt(bytes, At(e).sensorJump, Jumps(e).sensorOff);
         // The sensor has a second jump 416 bytes after the first. Off writes the same text at
         // both, while on writes sensorOn2 at the second, as the standard case shows.
         PutAt(bytes, At(e).sensorJump + 416, Jumps(e).sensorOff);
         // noBlink copies the 42-byte first eye-colour field to every blink position of the
         // edition.
         const std::string eyes = Text(bytes, At(e).eyeColour, 42);
         for (std::size_t blink : testing::ColourPlacesOf(e).blinks) PutAt(bytes, blink, eyes);
       }},
      {"back to the standard", true,
       OptionChoices{.torque = TorqueChoice::On,
                     .voltage = MonitorChoice{MonitorMode::Standard},
                     .timeout = MonitorChoice{MonitorMode::Standard}},
       [](std::vector<std::uint8_t>& bytes, int e) {
         // The standard: torque 1, voltage 2000, time-out 10800 with monitoring on, voice and
         // sensor on.
         PutAt(bytes, At(e).torque, "1");
         PutAt(bytes, At(e).voltage, "2000");
         PutAt(bytes, At(e).timeoutJump, Jumps(e).timeoutOn);
         PutAt(bytes, At(e).timeoutValue, "10800");
         PutAt(bytes, At(e).timeoutValue2, "10800");
         PutAt(bytes, At(e).voiceJump, Jumps(e).voiceOn);
         PutAt(bytes, At(e).sensorJump, Jumps(e).sensorOn);
         PutAt(bytes, At(e).sensorJump + 416, Jumps(e).sensorOn2);
       }},
      // Switching time-out monitoring off keeps the time for when it comes back on.
      {"monitoring off", false,
       OptionChoices{.voltage = MonitorChoice{MonitorMode::Off},
                     .timeout = MonitorChoice{MonitorMode::Off}},
       [](std::vector<std::uint8_t>& bytes, int e) {
         // Off voltage is written as 0000, but off time-out changes only the jump: both time-out
         // value positions keep the file's digits.
         PutAt(bytes, At(e).voltage, "0000");
         PutAt(bytes, At(e).timeoutJump, Jumps(e).timeoutOff);
       }},
  };
  // Each edition has its own positions; the same choices must land at each edition's places and
  // nowhere else.
  for (int edition = 0; edition < 8; ++edition) {
    for (const auto& c : cases) {
      const MainProgram recipe =
          c.fileChanged ? ChangedRecipe(edition) : MainProgram{.edition = edition};
      auto image = HeldImage(MakeMainProgram(recipe));
      auto expected = image;
      c.expect(expected, edition);
      const OptionsPatched patched =
          PatchProgramOptions(Patchable(image), edition, c.choices, false);
      EXPECT_TRUE(patched.ok()) << c.name << ", edition " << edition;
      EXPECT_FALSE(patched.idleBlockInstalled) << c.name << ", edition " << edition;
      // An empty difference means the patched image equals the expected bytes everywhere.
      EXPECT_EQ(Difference(image, expected), "") << c.name << ", edition " << edition;
    }
  }
}

// A refused value patches nothing, so the image still holds what the user may write once the
// value is mended.
TEST(PatchProgramOptions, CustomValuesWithinTheirRanges) {
  // The largest 64-bit value must be refused like 10000, not cut down to four digits.
  constexpr auto kHuge = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::int64_t voltage;
    std::int64_t timeout;
    // nullopt: the values are accepted.
    std::optional<OptionFault> fault;
    std::string_view voltageText;  // empty: untouched
    std::string_view timeoutText;
  } cases[] = {
      {0, 0, std::nullopt, "0000", "00000"},
      {9999, 99999, std::nullopt, "9999", "99999"},
      {7, 750, std::nullopt, "0007", "00750"},
      {10000, 750, OptionFault::VoltageOutOfRange, "", ""},
      {-1, 750, OptionFault::VoltageOutOfRange, "", ""},
      {kHuge, 750, OptionFault::VoltageOutOfRange, "", ""},
      {310, 100000, OptionFault::TimeoutOutOfRange, "", ""},
      {310, -1, OptionFault::TimeoutOutOfRange, "", ""},
      {10000, 100000, OptionFault::VoltageOutOfRange, "", ""},
  };
  // The ranges do not depend on the edition, so one edition is enough.
  const int e = 1;
  for (const auto& c : cases) {
    auto image = HeldImage(MakeMainProgram({.edition = e}));
    auto expected = image;
    // A fault leaves every byte as it was, torque, voice and sensor included, so the values are
    // checked before anything is written.
    if (!c.fault) PutAt(expected, At(e).torque, "0");
    PutAt(expected, At(e).voltage, c.voltageText);
    // The time-out value sits at two positions, both given the same zero-padded digits, e.g. 750
    // as 00750. Voltage is four digits (0 to 9999), time-out five (0 to 99999).
    if (!c.timeoutText.empty()) {
      PutAt(expected, At(e).timeoutValue, c.timeoutText);
      PutAt(expected, At(e).timeoutValue2, c.timeoutText);
    }
    if (!c.fault) {
      PutAt(expected, At(e).voiceJump, Jumps(e).voiceOff);
      PutAt(expected, At(e).sensorJump, Jumps(e).sensorOff);
      PutAt(expected, At(e).sensorJump + 416, Jumps(e).sensorOff);
    }
    const OptionChoices choices{.torque = TorqueChoice::Off,
                                .voltage = MonitorChoice{MonitorMode::Custom, c.voltage},
                                .timeout = MonitorChoice{MonitorMode::Custom, c.timeout},
                                .voiceOn = false,
                                .sensorOn = false};
    const OptionsPatched patched = PatchProgramOptions(Patchable(image), e, choices, false);
    // When both values are out of range, the voltage fault is the one reported.
    EXPECT_EQ(patched.fault, c.fault) << c.voltage << " " << c.timeout;
    EXPECT_EQ(Difference(image, expected), "") << c.voltage << " " << c.timeout;
  }
}

// Installing writes the idle-off block and its tail with the file's jump; removing writes the
// restore texts there. The result reports whether a block is installed afterwards. Only editions
// 0, 1, 4, 5, 6 and 7 have these positions.
TEST(PatchProgramOptions, IdleOffInstalledAndRemoved) {
  enum class Region { Untouched, Installed, Restored };
  const struct {
    const char* name;
    MainProgram recipe;
    bool offered;
    TorqueChoice torque;
    // What the document believes, passed in and not read from the image.
    bool installedBefore;
    Region region;
    std::optional<char> torqueByte;  // nothing: untouched
    // The installed state the result must report.
    bool installedAfter;
  } cases[] = {
      // The block runs the servos with torque, so the torque byte becomes "1".
      {"install",
       {.edition = 1, .torque = '0'},
       true,
       TorqueChoice::IdleOff,
       false,
       Region::Installed,
       '1',
       true},
      {"install again",
       {.edition = 0, .torque = '0'},
       true,
       TorqueChoice::IdleOff,
       true,
       Region::Installed,
       '1',
       true},
      {"install in 2",
       {.edition = 4, .torque = '0'},
       true,
       TorqueChoice::IdleOff,
       false,
       Region::Installed,
       '1',
       true},
      {"install in 2DX",
       {.edition = 5},
       true,
       TorqueChoice::IdleOff,
       false,
       Region::Installed,
       '1',
       true},
      {"install in ride",
       {.edition = 6},
       true,
       TorqueChoice::IdleOff,
       false,
       Region::Installed,
       '1',
       true},
      {"install in link",
       {.edition = 7},
       true,
       TorqueChoice::IdleOff,
       false,
       Region::Installed,
       '1',
       true},
      {"remove for torque on",
       {.edition = 0, .torque = '0'},
       true,
       TorqueChoice::On,
       true,
       Region::Restored,
       '1',
       false},
      {"remove for torque off",
       {.edition = 4, .idleBlock = true},
       true,
       TorqueChoice::Off,
       true,
       Region::Restored,
       '0',
       false},
      {"nothing to remove",
       {.edition = 1},
       true,
       TorqueChoice::Off,
       false,
       Region::Untouched,
       '0',
       false},
      // Whatever the document believes, a withdrawn idle-off choice touches neither region.
      {"not offered, chosen",
       {.edition = 0},
       false,
       TorqueChoice::IdleOff,
       true,
       Region::Untouched,
       std::nullopt,
       true},
      {"not offered, installed",
       {.edition = 0, .torque = '0'},
       false,
       TorqueChoice::On,
       true,
       Region::Untouched,
       '1',
       true},
      // Editions without an idle-off block.
      {"standard alternative",
       {.edition = 2, .torque = '0'},
       true,
       TorqueChoice::IdleOff,
       true,
       Region::Untouched,
       std::nullopt,
       true},
      {"companion",
       {.edition = 3, .torque = '0'},
       true,
       TorqueChoice::On,
       true,
       Region::Untouched,
       '1',
       true},
  };
  // In "install again" and "not offered, chosen" the file holds no block though one is believed
  // installed, so the belief alone drives the outcome.
  for (const auto& c : cases) {
    const int e = c.recipe.edition;
    auto image = HeldImage(MakeMainProgram(c.recipe));
    auto expected = image;
    if (c.region == Region::Installed) {
      // The replacement keeps the block's length only if idleJump is ten characters long.
      std::string block = testing::kIdleOffBlockText;
      // The file's own jump address takes the template's place.
      block.replace(85, 10, c.recipe.idleJump);
      // Both positions are optional; they are dereferenced only for Installed or Restored, which
      // the table gives only to editions that have them.
      PutAt(expected, *At(e).idleBlock, block);
      PutAt(expected, *At(e).idleTail, testing::kIdleOffTailText);
    } else if (c.region == Region::Restored) {
      PutAt(expected, *At(e).idleBlock, testing::RestoreBlockText());
      PutAt(expected, *At(e).idleTail, testing::kRestoreTailText);
    }
    if (c.torqueByte) PutAt(expected, At(e).torque, std::string(1, *c.torqueByte));
    // The choices leave voice and sensor at their defaults, for which the on jumps are expected at
    // the voice position and both sensor positions.
    PutAt(expected, At(e).voiceJump, Jumps(e).voiceOn);
    PutAt(expected, At(e).sensorJump, Jumps(e).sensorOn);
    PutAt(expected, At(e).sensorJump + 416, Jumps(e).sensorOn2);

    // Voltage and time-out keep their defaults, which must leave their positions as the file holds
    // them.
    const OptionChoices choices{.idleOffOffered = c.offered, .torque = c.torque};
    const OptionsPatched patched =
        PatchProgramOptions(Patchable(image), e, choices, c.installedBefore);
    EXPECT_TRUE(patched.ok()) << c.name;
    // When idle-off is not offered, or the edition has no block, the reported state stays as the
    // belief passed in, e.g. true in "companion".
    EXPECT_EQ(patched.idleBlockInstalled, c.installedAfter) << c.name;
    EXPECT_EQ(Difference(image, expected), "") << c.name;
  }
}

}  // namespace
}  // namespace zelvan
