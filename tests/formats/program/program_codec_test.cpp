// The main program codec on bytes alone: which edition a file is taken for and which bytes
// each option is read from.
#include "formats/program/program_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/program/edition_layout.h"
#include "support/main_program.h"

namespace zelvan {
namespace {

using testing::MainProgram;
using testing::MakeMainProgram;

// Overwrites bytes in place from position; std::copy never grows the vector, so position plus
// text.size() must stay within bytes.size().
void Put(std::vector<std::uint8_t>& bytes, std::size_t position, std::string_view text) {
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position));
}

// Every edition from the candidate its radio gives, once with the standard options and once
// with every option changed, so a single misplaced position shows up.
TEST(DecodeProgram, ReadsEveryEditionAtItsOwnPositions) {
  // Each row builds a file as fileEdition, decodes it with candidate as the starting edition, and
  // expects edition back: candidate 0 resolves files of editions 0, 1 and 2 to their own edition,
  // and the row {2, 6, 2} shows candidate 6 resolving an edition 2 file to 2 as well.
  const struct {
    int fileEdition;
    ProgramEdition candidate;
    ProgramEdition edition;
  } editions[] = {
      {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 3, 3}, {4, 4, 4},
      {5, 5, 5}, {6, 6, 6}, {2, 6, 2}, {7, 7, 7},
  };
  for (const auto& e : editions) {
    // Only an edition 0 file decodes its torque as IdleOff; every other edition's standard recipe
    // decodes it as On.
    const TorqueFound torque = e.fileEdition == 0 ? TorqueFound::IdleOff : TorqueFound::On;
    // Only the edition is set, so every other recipe field keeps its default, and the expected
    // options below are what those defaults decode to.
    const ProgramDecoded standard =
        DecodeProgram(MakeMainProgram({.edition = e.fileEdition}), e.candidate);
    ASSERT_TRUE(standard.ok()) << "edition " << e.fileEdition << " as " << e.candidate;
    EXPECT_EQ(standard.edition, e.edition);
    EXPECT_TRUE(standard.lengthAccepted);
    EXPECT_EQ(standard.options, (ProgramOptions{.torque = torque,
                                                .voltage = MonitorFound{MonitorMode::Standard},
                                                .warning = WarningFound{false, false},
                                                .timeout = MonitorFound{MonitorMode::Standard},
                                                .voiceOn = true,
                                                .sensorOn = true,
                                                .eyeColour = EyeColourFound::Standard,
                                                .noBlink = false}))
        << "edition " << e.fileEdition << " as " << e.candidate;

    // The changed recipe must decode to a non-standard value in every option except noBlink, so
    // each option's expected value differs between the two halves of the loop.
    const MainProgram changed = testing::ChangedProgram(e.fileEdition);
    const ProgramDecoded other = DecodeProgram(MakeMainProgram(changed), e.candidate);
    ASSERT_TRUE(other.ok()) << "edition " << e.fileEdition << " as " << e.candidate;
    EXPECT_EQ(other.edition, e.edition);
    // Torque stays IdleOff for edition 0 even with its options changed, while every other
    // edition's changed torque reads Off.
    EXPECT_EQ(other.options, (ProgramOptions{.torque = e.fileEdition == 0 ? TorqueFound::IdleOff
                                                                          : TorqueFound::Off,
                                             .voltage = MonitorFound{MonitorMode::Custom, 310},
                                             .warning = WarningFound{true, true},
                                             .timeout = MonitorFound{MonitorMode::Custom, 750},
                                             .voiceOn = false,
                                             .sensorOn = false,
                                             .eyeColour = EyeColourFound::EnergySaving,
                                             .noBlink = false}))
        << "edition " << e.fileEdition << " as " << e.candidate;
  }
}

// Torque is looked for at more than one position: 34026 settles an edition 1 file under candidate
// 0, 33809 an edition 2 file under candidates 0 and 6, and 33808 is the ride edition's own; where
// the idle block is present it settles torque as IdleOff whatever the torque byte holds.
TEST(DecodeProgram, TorqueDecidesTheStandardEditionAndTheIdleBlockComesFirst) {
  const struct {
    const char* name;
    MainProgram recipe;
    ProgramEdition candidate;
    // nullopt means no torque value is found at all, and the decode must then fail with
    // NoTorqueByte.
    std::optional<TorqueFound> torque;
    // Without a torque byte the edition stays the candidate: the edition 1 file under candidate 0
    // comes back 0, and the edition 2 file under candidate 4 comes back 4.
    ProgramEdition edition;
  } cases[] = {
      {"torque on at 34026", {.edition = 1, .torque = '1'}, 0, TorqueFound::On, 1},
      {"torque off at 34026", {.edition = 1, .torque = '0'}, 0, TorqueFound::Off, 1},
      {"torque only at 33809", {.edition = 2, .torque = '0'}, 0, TorqueFound::Off, 2},
      {"ride candidate, torque only at 33809", {.edition = 2}, 6, TorqueFound::On, 2},
      {"ride torque at 33808", {.edition = 6, .torque = '0'}, 6, TorqueFound::Off, 6},
      // The block decides alone: the torque byte is not looked at.
      {"idle block, no torque byte", {.edition = 0, .torque = 'x'}, 0, TorqueFound::IdleOff, 0},
      {"2 idle block",
       {.edition = 4, .torque = 'x', .idleBlock = true},
       4,
       TorqueFound::IdleOff,
       4},
      {"link idle block", {.edition = 7, .idleBlock = true}, 7, TorqueFound::IdleOff, 7},
      {"no torque byte anywhere", {.edition = 1, .torque = 'x'}, 0, std::nullopt, 0},
      {"add-on has no second place", {.edition = 2}, 4, std::nullopt, 4},
  };
  for (const auto& c : cases) {
    const ProgramDecoded decoded = DecodeProgram(MakeMainProgram(c.recipe), c.candidate);
    EXPECT_EQ(decoded.options.torque, c.torque) << c.name;
    EXPECT_EQ(decoded.edition, c.edition) << c.name;
    // A missing torque byte stops the decode before any other option is read, so options equals a
    // default ProgramOptions.
    if (!c.torque) {
      EXPECT_EQ(decoded.fault, ProgramFault::NoTorqueByte) << c.name;
      EXPECT_EQ(decoded.options, ProgramOptions{}) << c.name;
    }
  }
}

// The companion edition has no idle-off block: a "c" where the standard one lies means nothing.
TEST(DecodeProgram, CompanionCandidateNeverLooksForTheIdleBlock) {
  // The file carries torque '0'; getting Off rather than IdleOff after the 'c' at 15969 shows that
  // the torque byte decided, not that position.
  auto file = MakeMainProgram({.edition = 3, .length = 77199, .torque = '0'});
  Put(file, 15969, "c");
  const ProgramDecoded decoded = DecodeProgram(file, EditionCompanion);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.options.torque, TorqueFound::Off);
}

// A file one byte under its minimum is refused: 77198 for the standard, ride and 2DX editions,
// 47213 for the companion; a 2DX file of exactly 78054 bytes is refused as First2DX, while 78053,
// 78055 and an add-on 2 file of 78054 bytes all pass.
TEST(DecodeProgram, LengthRules) {
  const struct {
    const char* name;
    int fileEdition;
    ProgramEdition candidate;
    std::size_t length;
    std::optional<ProgramFault> fault;
    // edition is nullopt only for First2DX; on TooShort it stays the candidate, which is why the
    // edition 1 file below its minimum comes back as 0.
    std::optional<ProgramEdition> edition;
  } cases[] = {
      {"first 2DX program", 5, 5, 78054, ProgramFault::First2DX, std::nullopt},
      {"2DX one byte shorter", 5, 5, 78053, std::nullopt, 5},
      {"2DX one byte longer", 5, 5, 78055, std::nullopt, 5},
      {"add-on 2 of the first 2DX's length", 4, 4, 78054, std::nullopt, 4},
      {"2DX below minimum", 5, 5, 77198, ProgramFault::TooShort, 5},
      {"standard at minimum", 1, 0, 77199, std::nullopt, 1},
      {"standard below minimum", 1, 0, 77198, ProgramFault::TooShort, 0},
      {"ride below minimum", 6, 6, 77198, ProgramFault::TooShort, 6},
      {"companion below minimum", 3, 3, 47213, ProgramFault::TooShort, 3},
      {"companion at minimum", 3, 3, 47214, std::nullopt, 3},
      // The link edition has no minimum, but every byte looked at must be the file's own:
      // the last is the end of the eye colour, 40366 + 41.
      {"link ending with its eye colour", 7, 7, 40407, std::nullopt, 7},
      {"link one byte short of its eye colour", 7, 7, 40406, ProgramFault::TooShort, 7},
      {"empty link", 7, 7, 0, ProgramFault::TooShort, 7},
  };
  for (const auto& c : cases) {
    const ProgramDecoded decoded =
        DecodeProgram(MakeMainProgram({.edition = c.fileEdition, .length = c.length}), c.candidate);
    EXPECT_EQ(decoded.fault, c.fault) << c.name;
    EXPECT_EQ(decoded.edition, c.edition) << c.name;
    // Every fault here is a length fault, so lengthAccepted must be false exactly when a fault is
    // expected.
    EXPECT_EQ(decoded.lengthAccepted, !c.fault) << c.name;
    if (c.fault) {
      // A refused length leaves every option unread.
      EXPECT_EQ(decoded.options, ProgramOptions{}) << c.name;
    }
  }
}

// Voltage is four digits: 2000 is Standard, 0000 is Off, and any other digits are Custom with
// their value; the time-out is five digits, Standard when they begin with 108 and Custom
// otherwise, and Off whenever its switch is off, whatever the digits.
TEST(DecodeProgram, VoltageAndTimeoutFields) {
  const struct {
    const char* name;
    MainProgram recipe;
    // The time-out rows expect MonitorFound{} for the untouched voltage, which the first test
    // decodes as MonitorFound{MonitorMode::Standard}, so the two must compare equal.
    std::optional<MonitorFound> voltage;
    std::optional<MonitorFound> timeout;
    std::optional<ProgramFault> fault;
  } cases[] = {
      {"standard voltage",
       {.voltage = "2000"},
       MonitorFound{MonitorMode::Standard},
       MonitorFound{MonitorMode::Standard},
       std::nullopt},
      {"voltage off",
       {.voltage = "0000"},
       MonitorFound{MonitorMode::Off},
       MonitorFound{MonitorMode::Standard},
       std::nullopt},
      {"custom voltage",
       {.voltage = "0310"},
       MonitorFound{MonitorMode::Custom, 310},
       MonitorFound{MonitorMode::Standard},
       std::nullopt},
      {"largest voltage",
       {.voltage = "9999"},
       MonitorFound{MonitorMode::Custom, 9999},
       MonitorFound{MonitorMode::Standard},
       std::nullopt},
      {"letter in the voltage",
       {.voltage = "20a0"},
       std::nullopt,
       std::nullopt,
       ProgramFault::BadVoltage},
      {"sign in the voltage",
       {.voltage = "-310"},
       std::nullopt,
       std::nullopt,
       ProgramFault::BadVoltage},
      // Only the first three digits tell the standard time.
      {"time-out beginning with 108",
       {.timeoutValue = "10850"},
       MonitorFound{},
       MonitorFound{MonitorMode::Standard},
       std::nullopt},
      {"custom time-out",
       {.timeoutValue = "10799"},
       MonitorFound{},
       MonitorFound{MonitorMode::Custom, 10799},
       std::nullopt},
      {"largest time-out",
       {.timeoutValue = "99999"},
       MonitorFound{},
       MonitorFound{MonitorMode::Custom, 99999},
       std::nullopt},
      {"time-out off",
       {.timeoutOn = false, .timeoutValue = "1x800"},
       MonitorFound{},
       MonitorFound{MonitorMode::Off},
       std::nullopt},
      {"letter in the time-out",
       {.timeoutValue = "1x800"},
       MonitorFound{},
       std::nullopt,
       ProgramFault::BadTimeout},
      {"companion time-out off by its second digit",
       {.edition = 3, .timeoutOn = false},
       MonitorFound{},
       MonitorFound{MonitorMode::Off},
       std::nullopt},
  };
  for (const auto& c : cases) {
    const ProgramEdition candidate = c.recipe.edition == 3 ? EditionCompanion : EditionStandardIdle;
    const ProgramDecoded decoded = DecodeProgram(MakeMainProgram(c.recipe), candidate);
    EXPECT_EQ(decoded.fault, c.fault) << c.name;
    EXPECT_EQ(decoded.options.voltage, c.voltage) << c.name;
    EXPECT_EQ(decoded.options.timeout, c.timeout) << c.name;
    // What was read before the failing field stays; nothing after it is read.
    EXPECT_EQ(decoded.options.torque, TorqueFound::On) << c.name;
    // These expectations fix the read order as torque, voltage, warning, time-out, then voice and
    // eye colour: a bad voltage leaves warning empty, while a bad time-out keeps warning but
    // empties voiceOn and eyeColour.
    EXPECT_EQ(decoded.options.warning.has_value(), c.fault != ProgramFault::BadVoltage) << c.name;
    EXPECT_EQ(decoded.options.voiceOn.has_value(), !c.fault) << c.name;
    EXPECT_EQ(decoded.options.eyeColour.has_value(), !c.fault) << c.name;
  }
}

// Each case writes a few bytes into the default file and expects exactly one option to move away
// from the default decode; '5' or '6' at 15136 turns the voice off while '7' leaves it on, and any
// difference in the 41 eye-colour bytes from 40585 to 40625 gives Other.
TEST(DecodeProgram, SwitchesReadFromSingleBytes) {
  const auto base = MakeMainProgram();
  const ProgramOptions standard = DecodeProgram(base, EditionStandardIdle).options;
  const struct {
    const char* name;
    std::size_t position;
    std::string_view bytes;
    // change applies the single expected difference to a copy of the default decode. The two
    // sensor rows imply that the default address digit at 6994 is '3' and the reference at 6993 +
    // 454 = 7447 is '8'. The warning row writes '1' at offset 49 of the warning block, the
    // threshold's second digit, so threshold2100 turns on even though the warning stays off.
    void (*change)(ProgramOptions&);
  } cases[] = {
      {"voice off by 5", 15136, "5", [](ProgramOptions& o) { o.voiceOn = false; }},
      {"voice off by 6", 15136, "6", [](ProgramOptions& o) { o.voiceOn = false; }},
      {"voice on by 7", 15136, "7", [](ProgramOptions&) {}},
      // The sensor control is off when its address's second digit equals the reference byte.
      {"sensor address holding the reference digit", 6994, "8",
       [](ProgramOptions& o) { o.sensorOn = false; }},
      {"reference equal to the address digit", 6993 + 454, "3",
       [](ProgramOptions& o) { o.sensorOn = false; }},
      {"warning threshold 2100 while off", 10741 + 49, "1",
       [](ProgramOptions& o) { o.warning->threshold2100 = true; }},
      {"pattern eyes", 40585, testing::kPatternEyes,
       [](ProgramOptions& o) { o.eyeColour = EyeColourFound::Other; }},
      {"eyes differing in their last byte", 40585 + 40, "1",
       [](ProgramOptions& o) { o.eyeColour = EyeColourFound::Other; }},
  };
  for (const auto& c : cases) {
    auto file = base;
    Put(file, c.position, c.bytes);
    ProgramOptions expected = standard;
    c.change(expected);
    // Comparing the whole ProgramOptions checks that no other option moved.
    EXPECT_EQ(DecodeProgram(file, EditionStandardIdle).options, expected) << c.name;
  }
}

// Refusing files too short for the bytes a load looks at must not raise any minimum length:
// every edition that has one needs nothing beyond it.
TEST(EditionLayout, MinimumLengthsCoverEveryByteTheLoadExamines) {
  // Editions 0, 3, 4, 5 and 6 are the candidates given a minimum length here; the link edition 7
  // has none and is left out, since minimumLength is dereferenced.
  for (ProgramEdition candidate : {0, 3, 4, 5, 6}) {
    EXPECT_EQ(RequiredLength(candidate), *LayoutOf(candidate).minimumLength) << candidate;
  }
}

}  // namespace
}  // namespace zelvan
