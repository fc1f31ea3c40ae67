// The main program's option patches, eye colours and low-voltage warning, on programs of every
// edition from our generator with their option bytes overwritten, for any choice in the
// window: what was patched loads back as chosen (except what the load cannot tell apart by
// design: a custom voltage of 2000 or 0000, a custom time-out beginning with 108), a value out
// of range stops the patching where it stands, no byte outside the patched places changes,
// nothing is written past the image, and patching the same choices again changes nothing.
//
// Input: [candidate][recipe][length change, 2 bytes][choices, 2 bytes][voltage, 4 bytes]
//        [time-out, 4 bytes][colour, 3 bytes][pattern, 2 bytes][patches: place, count, bytes...]

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/program/edition_layout.h"
#include "formats/program/eye_colour_fields.h"
#include "formats/program/option_patches.h"
#include "formats/program/program_codec.h"
#include "formats/program/warning_block.h"
#include "fuzz_support.h"
#include "program_places.h"
#include "support/main_program.h"

namespace {

using namespace zelvan;

const std::vector<std::uint8_t>& Generated(ProgramEdition edition, std::uint8_t recipe) {
  static std::map<std::pair<ProgramEdition, std::uint8_t>, std::vector<std::uint8_t>> made;
  const auto key = std::make_pair(edition, recipe);
  if (const auto found = made.find(key); found != made.end()) return found->second;
  if (made.size() >= 512) made.clear();
  testing::MainProgram program{.edition = edition,
                               .torque = (recipe & 1) ? '0' : '1',
                               .idleBlock = (recipe & 2) != 0,
                               .warningOn = (recipe & 4) != 0,
                               .timeoutOn = (recipe & 8) != 0,
                               .voiceOn = (recipe & 16) != 0,
                               .sensorOn = (recipe & 32) != 0};
  return made.emplace(key, testing::MakeMainProgram(program)).first->second;
}

enum class ColourAction { None, Templates, Picked, Pattern };

struct Choices {
  OptionChoices options;
  ColourAction colour = ColourAction::None;
  bool energySaving = false;
  EyeColour picked;
  int pattern = 0;
  bool symmetric = false;
  std::optional<WarningSetting> warning;
};

std::optional<MonitorChoice> Monitor(unsigned bits, std::uint32_t raw, std::int64_t highest) {
  switch (bits & 3) {
    case 1:
      return MonitorChoice{MonitorMode::Standard};
    case 2:
      return MonitorChoice{MonitorMode::Off};
    case 3:
      // Mostly numbers the box may hold, now and then any number at all.
      return MonitorChoice{MonitorMode::Custom,
                           (raw & 1) ? static_cast<std::int64_t>(raw >> 1) % (highest + 1)
                                     : static_cast<std::int32_t>(raw)};
    default:
      return std::nullopt;
  }
}

Choices ReadChoices(fuzz::ByteReader& input) {
  const std::uint8_t a = input.Byte();
  const std::uint8_t b = input.Byte();
  const std::uint32_t voltage = input.U32();
  const std::uint32_t timeout = input.U32();
  Choices choices;
  static constexpr std::optional<TorqueChoice> kTorque[] = {
      std::nullopt, TorqueChoice::On, TorqueChoice::Off, TorqueChoice::IdleOff};
  choices.options = {.idleOffOffered = (a & 1) != 0,
                     .torque = kTorque[(a >> 1) & 3],
                     .voltage = Monitor(b, voltage, kMaxCustomVoltage),
                     .timeout = Monitor(b >> 2, timeout, kMaxCustomTimeout),
                     .voiceOn = (a & 8) != 0,
                     .sensorOn = (a & 16) != 0,
                     .noBlink = (a & 32) != 0};
  choices.colour = static_cast<ColourAction>((a >> 6) & 3);
  choices.energySaving = (b & 64) != 0;
  choices.symmetric = (b & 128) != 0;
  const auto rgb = input.Bytes(3);
  if (rgb.size() == 3) choices.picked = {rgb[0], rgb[1], rgb[2]};
  choices.pattern = input.U16() - 16;  // a few numbers below 0 too
  switch ((b >> 4) & 3) {
    case 1:
      choices.warning = WarningSetting{.on = false};
      break;
    case 2:
      choices.warning = WarningSetting{.on = true, .threshold2100 = false};
      break;
    case 3:
      choices.warning = WarningSetting{.on = true, .threshold2100 = true};
      break;
    default:
      break;
  }
  return choices;
}

// The places this edition's patches may write: [start, end) ranges, sorted and joined.
std::vector<std::pair<std::size_t, std::size_t>> PatchedPlaces(ProgramEdition edition,
                                                               const Choices& choices) {
  std::vector<std::pair<std::size_t, std::size_t>> places;
  const auto mark = [&](std::size_t at, std::size_t width) { places.emplace_back(at, at + width); };
  const EditionRow& row = LayoutOf(edition);
  if (choices.options.idleOffOffered && row.idleBlock) mark(*row.idleBlock, kIdleBlockLength);
  if (choices.options.idleOffOffered && row.idleTail) mark(*row.idleTail, kIdleTailLength);
  mark(row.torque, 1);
  mark(row.voltage, kVoltageWidth);
  mark(row.timeoutJump, kJumpWidth);
  mark(row.timeoutValue, kTimeoutWidth);
  mark(row.timeoutValue2, kTimeoutWidth);
  mark(row.voiceJump, kJumpWidth);
  mark(row.sensorJump, kJumpWidth);
  mark(row.sensorJump + kSensorJump2Offset, kJumpWidth);
  if (choices.colour != ColourAction::None) {
    for (const std::size_t at : EyeColourPositionsOf(edition)) mark(at, kEyeColourWidth);
    for (const std::size_t at : BlinkPositionsOf(edition)) mark(at, kEyeColourWidth);
  }
  if (choices.options.noBlink) {
    // The no-blinking copy takes the byte after the field too.
    for (const std::size_t at : BlinkPositionsOf(edition)) mark(at, kEyeColourWidth + 1);
  }
  if (choices.warning) mark(row.warningBlock, WarningLengthOf(edition));
  std::sort(places.begin(), places.end());
  std::vector<std::pair<std::size_t, std::size_t>> joined;
  for (const auto& place : places) {
    if (!joined.empty() && place.first <= joined.back().second) {
      joined.back().second = std::max(joined.back().second, place.second);
    } else {
      joined.push_back(place);
    }
  }
  return joined;
}

// True when a and b hold the same bytes everywhere outside places.
bool SameOutside(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                 const std::vector<std::pair<std::size_t, std::size_t>>& places) {
  std::size_t from = 0;
  for (const auto& [start, end] : places) {
    if (std::memcmp(a.data() + from, b.data() + from, start - from) != 0) return false;
    from = end;
  }
  return std::memcmp(a.data() + from, b.data() + from, a.size() - from) == 0;
}

// What a load shows for a monitor patched with choice.
MonitorFound Expected(const MonitorChoice& choice, std::string_view standardText,
                      std::string_view offText, std::size_t width) {
  switch (choice.mode) {
    case MonitorMode::Standard:
      return {MonitorMode::Standard};
    case MonitorMode::Off:
      return {MonitorMode::Off};
    case MonitorMode::Custom:
      break;
  }
  std::string digits = std::to_string(choice.custom);
  digits.insert(0, width - digits.size(), '0');
  if (digits.starts_with(standardText)) return {MonitorMode::Standard};
  if (!offText.empty() && digits == offText) return {MonitorMode::Off};
  return {MonitorMode::Custom, static_cast<int>(choice.custom)};
}

void CheckReload(std::span<const std::uint8_t> image, std::size_t length, ProgramEdition candidate,
                 const ProgramDecoded& before, const Choices& choices,
                 const OptionsPatched& patched, ProgramEdition edition) {
  const fuzz::ExactBuffer file(image.first(length));
  const ProgramDecoded after = DecodeProgram(file.span(), candidate);
  FUZZ_REQUIRE(after.ok());
  // The standard edition is told by its idle-off block, which the patch may have changed.
  const bool standard = edition == EditionStandardIdle || edition == EditionStandard;
  FUZZ_REQUIRE(*after.edition == edition || (standard && (*after.edition == EditionStandardIdle ||
                                                          *after.edition == EditionStandard)));
  const ProgramOptions& was = before.options;
  const ProgramOptions& now = after.options;
  const OptionChoices& chosen = choices.options;

  if (patched.idleBlockInstalled) {
    FUZZ_REQUIRE(now.torque == TorqueFound::IdleOff);
  } else if (chosen.torque == TorqueChoice::On || chosen.torque == TorqueChoice::Off) {
    FUZZ_REQUIRE(now.torque ==
                 (chosen.torque == TorqueChoice::On ? TorqueFound::On : TorqueFound::Off));
  }
  FUZZ_REQUIRE(
      now.voltage ==
      (chosen.voltage ? Expected(*chosen.voltage, "2000", "0000", kVoltageWidth) : *was.voltage));
  FUZZ_REQUIRE(now.timeout == (chosen.timeout ? Expected(*chosen.timeout, "108", "", kTimeoutWidth)
                                              : *was.timeout));
  FUZZ_REQUIRE(now.voiceOn == chosen.voiceOn);
  // The sensor's state is read against a byte of the file's own, which no patch writes.
  const EditionRow& row = LayoutOf(edition);
  if (image[row.sensorJump + kSensorReferenceOffset] == JumpValuesOf(edition).sensorOff[1]) {
    FUZZ_REQUIRE(now.sensorOn == chosen.sensorOn);
  }
  if (choices.warning) {
    FUZZ_REQUIRE(now.warning->on == choices.warning->on);
    if (choices.warning->on)
      FUZZ_REQUIRE(now.warning->threshold2100 == choices.warning->threshold2100);
  } else {
    FUZZ_REQUIRE(now.warning == was.warning);
  }
  switch (choices.colour) {
    case ColourAction::None:
      FUZZ_REQUIRE(now.eyeColour == was.eyeColour);
      break;
    case ColourAction::Templates:
      FUZZ_REQUIRE(now.eyeColour == (choices.energySaving ? EyeColourFound::EnergySaving
                                                          : EyeColourFound::Standard));
      break;
    case ColourAction::Picked:
    case ColourAction::Pattern:
      break;  // read back as values below
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(std::span<const std::uint8_t>(data, size));
  const ProgramEdition candidate = input.Byte() % 8;
  const std::uint8_t recipe = input.Byte();
  const auto change = static_cast<std::int16_t>(input.U16());
  Choices choices = ReadChoices(input);

  std::vector<std::uint8_t> file = Generated(candidate, recipe);
  const long length = std::clamp<long>(static_cast<long>(file.size()) + change, 0,
                                       static_cast<long>(ProgramImage::kCapacity));
  file.resize(static_cast<std::size_t>(length), '\n');
  const auto& places = fuzz::ProgramOptionPlaces();
  while (!input.AtEnd()) {
    const std::size_t start = places[input.Byte() % places.size()] - 1;
    const auto bytes = input.Bytes(input.Byte() % 48);
    for (std::size_t i = 0; i < bytes.size() && start + i < file.size(); ++i) {
      file[start + i] = bytes[i];
    }
  }

  // The editor patches only a program it loaded; the patches themselves must be safe on any.
  const fuzz::ExactBuffer loaded(file);
  const ProgramDecoded before = DecodeProgram(loaded.span(), candidate);
  const ProgramEdition edition = before.ok() ? *before.edition : candidate;

  std::vector<std::uint8_t> original(ProgramImage::kCapacity, 0xEE);
  std::copy(file.begin(), file.end(), original.begin());
  fuzz::ExactBuffer buffer(original);
  const ProgramBytes image(buffer.span().data(), ProgramImage::kCapacity);

  // The window's buttons change the image at once; the write patches the rest.
  bool patternWritten = true;
  switch (choices.colour) {
    case ColourAction::None:
      break;
    case ColourAction::Templates:
      WriteEyeColourTemplates(image, edition, choices.energySaving);
      break;
    case ColourAction::Picked:
      WritePickedEyeColour(image, edition, choices.picked, choices.energySaving);
      break;
    case ColourAction::Pattern:
      patternWritten = WriteDisplayPattern(image, edition, choices.pattern, choices.symmetric);
      FUZZ_REQUIRE(patternWritten == (choices.pattern >= 0 &&
                                      choices.pattern + (choices.symmetric ? 1 : 0) <= 0xffff));
      break;
  }
  if (choices.warning) WriteLowVoltageWarning(image, edition, *choices.warning);
  const bool installed = before.ok() && before.options.torque == TorqueFound::IdleOff;
  // The window shows an installed idle-off block with its radio selected, and a radio cannot be
  // cleared by a click: the torque group is never empty then.
  if (installed && !choices.options.torque) choices.options.torque = TorqueChoice::IdleOff;
  const OptionsPatched patched = PatchProgramOptions(image, edition, choices.options, installed);

  FUZZ_REQUIRE(SameOutside(image, original, PatchedPlaces(edition, choices)));

  // A custom value out of range stops the patching, the voltage before the time-out.
  const auto outOfRange = [](const std::optional<MonitorChoice>& choice, std::int64_t highest) {
    return choice && choice->mode == MonitorMode::Custom &&
           (choice->custom < 0 || choice->custom > highest);
  };
  const bool badVoltage = outOfRange(choices.options.voltage, kMaxCustomVoltage);
  const bool badTimeout = outOfRange(choices.options.timeout, kMaxCustomTimeout);
  if (badVoltage) {
    FUZZ_REQUIRE(patched.fault == OptionFault::VoltageOutOfRange);
  } else if (badTimeout) {
    FUZZ_REQUIRE(patched.fault == OptionFault::TimeoutOutOfRange);
  } else {
    FUZZ_REQUIRE(patched.ok());
  }
  if (!patched.ok()) return 0;

  // The same choices again change nothing: switching never accumulates.
  const std::vector<std::uint8_t> once(image.begin(), image.end());
  (void)PatchProgramOptions(image, edition, choices.options, patched.idleBlockInstalled);
  FUZZ_REQUIRE(std::memcmp(image.data(), once.data(), once.size()) == 0);

  if (choices.colour == ColourAction::Picked) {
    const int divisor = choices.energySaving ? 2 : 1;
    FUZZ_REQUIRE(ReadEyeColour(image, edition) ==
                 (StoredEyeColour{choices.picked.red / divisor, choices.picked.green / divisor,
                                  choices.picked.blue / divisor}));
  }
  if (choices.colour == ColourAction::Pattern && patternWritten) {
    FUZZ_REQUIRE(ReadEyeColour(image, edition) == (StoredEyeColour{0, 0, choices.pattern}));
  }
  if (before.ok()) {
    CheckReload(image, file.size(), candidate, before, choices, patched, edition);
  }
  return 0;
}
