/*
 * Applies the option choices to a program image by overwriting ASCII text at each edition's fixed
 * offsets. PatchProgramOptions first rejects custom voltage or timeout values outside their
 * limits. It then installs or removes the idle-off block, writes torque, voltage, timeout, voice
 * and sensor jumps, and finally copies the eye colour over the blinks for no blinking. Whether the
 * idle block is in is passed in and handed back through OptionsPatched, because removing the block
 * depends on an earlier call having installed it. Fixed-size templates are checked at compile time
 * against the widths of the regions they replace.
 */
#include "formats/program/option_patches.h"

#include <algorithm>
#include <array>
#include <string>

#include "formats/program/edition_layout.h"
#include "formats/program/eye_colour_fields.h"
#include "formats/program/fixed_text.h"

namespace zelvan {

namespace {

constexpr std::string_view kIdleOffBlock =
    "<calc>\r\n"
    "<mem_r size=\"1\" adr=\"0x0f82\"/>\r\n"
    "<const data=\"0\"/>\r\n"
    "<sub/>\r\n"
    "<eq/>\r\n"
    "<jump adr=\"0x0000892a\">\r\n"
    "</calc>\r\n"
    "<calc>\r\n"
    "<const data=\"0\"/>\r\n"
    "<mem_w size=\"2\" adr=\"0x0048\"/>\r\n"
    "</calc>\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n";
// The block must fill the region exactly so that nothing of the old text survives; the trailing
// blank lines pad it to that length.
static_assert(kIdleOffBlock.size() == kIdleBlockLength);

// The template's jump address is only a stand-in: the file's own address, which lies just
// behind the replaced region, takes its place.
constexpr std::size_t kIdleJumpOffset = 85;
constexpr std::size_t kIdleJumpWidth = 10;
// Measured from the region's start. For a block at 15968, ten bytes are copied from 16165 to
// 16053.
constexpr std::size_t kFileIdleJumpOffset = 197;

constexpr std::string_view kIdleOffTailStart =
    "/>\r\n"
    "</medit>\r\n"
    "<calc>\r\n"
    "\t<const data=\"1\"/>\r\n"
    "\t<mem_w size=\"2\" adr=\"0x0048\"/>\r\n"
    "</calc>\r\n"
    "\r\n";
constexpr std::size_t kIdleOffTailSpaces = 121;

constexpr std::array<char, kIdleTailLength> MakeIdleOffTail() {
  std::array<char, kIdleTailLength> tail{};
  auto out = std::copy(kIdleOffTailStart.begin(), kIdleOffTailStart.end(), tail.begin());
  // The start text, these 121 spaces and a closing CRLF fill the tail exactly.
  out = std::fill_n(out, kIdleOffTailSpaces, ' ');
  *out++ = '\r';
  *out++ = '\n';
  return tail;
}
constexpr std::array<char, kIdleTailLength> kIdleOffTail = MakeIdleOffTail();
static_assert(kIdleOffTailStart.size() + kIdleOffTailSpaces + 2 == kIdleTailLength);

// Two ideographic spaces and "音声認識開始" in CP932.
constexpr char kVoiceStartComment[] =
    "\x81\x40\x81\x40\x89\xB9\x90\xBA\x94\x46\x8E\xAF\x8A\x4A\x8E\x6E";

// The restore text has the same length as the idle-off block, so a removal overwrites exactly the
// region an install wrote.
constexpr auto kRestoreBlock = JoinText(
    "<medit>\r\n"
    "\t<block name=\"COMMENT~~~\" type=\"9\" xpos=\"50\" ypos=\"1610\" bluearrow=\"16\" "
    "redarrow=\"46\"/>\r\n"
    "\t<comment data=\"/////////////////\r\n"
    "\r\n",
    kVoiceStartComment,
    "\r\n"
    "/////////////////\" />\r\n"
    "</medit>");
static_assert(kRestoreBlock.size() == kIdleBlockLength);

constexpr std::string_view kRestoreTail =
    " xpos=\"111\" ypos=\"1810\" bluearrow=\"7\" redarrow=\"31\"/>\r\n"
    "\t<varcalc size=\"1\" data=\"0\" adr=\"0x0ff1\">\r\n"
    "\t\t<vconst data=\"65536\"/>\r\n"
    "\t\t<vaddress size=\"2\" adr=\"0x0f00\"/>\r\n"
    "\t\t<flagconst data=\"1\"/>\r\n"
    "\r\n"
    "\t</varcalc>\r\n"
    "</medit>";
static_assert(kRestoreTail.size() == kIdleTailLength);

// Indexed by ProgramEdition, with rows 0 and 1 the same as in EditionLayout. Each value is four
// characters, the width of a jump field.
constexpr std::array<JumpRow, kEditionCount> kJumpValues = {{
    {"2f91", "3225", "94ca", "6a76", "2315", "24b0", "2823"},
    {"2f91", "3225", "94ca", "6a76", "2315", "24b0", "2823"},
    {"2f91", "3225", "93f1", "699d", "2315", "24b0", "2823"},
    {"2487", "266b", "7bb4", "570a", "19c1", "1b5c", "1ecf"},
    {"2f8d", "3221", "94c6", "6a72", "2312", "24ad", "2820"},
    {"2f8d", "3221", "94c5", "6a71", "2312", "24ad", "2820"},
    {"2f91", "3225", "93f0", "699c", "2315", "24b0", "2823"},
    {"2f91", "3225", "93ef", "699b", "2315", "24b0", "2823"},
}};

constexpr std::string_view kTorqueOn = "1";
constexpr std::string_view kTorqueOff = "0";
constexpr std::string_view kStandardVoltage = "2000";
constexpr std::string_view kVoltageOff = "0000";
constexpr std::string_view kStandardTimeout = "10800";

// Proves for every row that each idle region, the jump text copied from past the block, and the
// second sensor jump lie inside ProgramImage::kCapacity.
constexpr bool EveryRegionFits() {
  for (const EditionRow& row : EditionLayout) {
    if (row.idleBlock &&
        *row.idleBlock + kFileIdleJumpOffset + kIdleJumpWidth > ProgramImage::kCapacity) {
      return false;
    }
    if (row.idleTail && *row.idleTail + kIdleTailLength > ProgramImage::kCapacity) return false;
    if (row.sensorJump + kSensorJump2Offset + kJumpWidth > ProgramImage::kCapacity) return false;
  }
  return true;
}
static_assert(EveryRegionFits());

// value as width decimal digits, leading zeros included; value lies within 0 and 10^width - 1.
std::string Digits(std::int64_t value, std::size_t width) {
  std::string text(width, '0');
  // Fills from the last digit backwards, so Digits(750, 4) gives "0750"; RefusedChoice keeps
  // custom values within range beforehand.
  for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value /= 10) {
    *digit = static_cast<char>('0' + value % 10);
  }
  return text;
}

void PatchIdleOff(ProgramBytes image, const EditionRow& row, const OptionChoices& choices,
                  bool& installed) {
  // Editions 2 and 3 have no idle regions, so for them the installed flag passes through
  // unchanged.
  if (!choices.idleOffOffered || !row.idleBlock || !row.idleTail) return;
  const std::size_t block = *row.idleBlock;
  if (choices.torque == TorqueChoice::IdleOff) {
    PutText(image, block, kIdleOffBlock);
    // Offset 197 lies beyond the 184 bytes just written, so the file's own address is still there
    // to copy.
    const auto fileJump = image.begin() + static_cast<std::ptrdiff_t>(block + kFileIdleJumpOffset);
    std::copy(fileJump, fileJump + kIdleJumpWidth,
              image.begin() + static_cast<std::ptrdiff_t>(block + kIdleJumpOffset));
    PutText(image, *row.idleTail, AsText(kIdleOffTail));
    // The block runs the servos with torque, whatever the file held before.
    PutText(image, row.torque, kTorqueOn);
    installed = true;
  } else if (installed) {
    PutText(image, block, AsText(kRestoreBlock));
    PutText(image, *row.idleTail, kRestoreTail);
    installed = false;
  }
}

}  // namespace

std::string_view IdleOffBlock() { return kIdleOffBlock; }
std::string_view IdleOffTail() { return AsText(kIdleOffTail); }
std::string_view RestoreBlock() { return AsText(kRestoreBlock); }
std::string_view RestoreTail() { return kRestoreTail; }

const JumpRow& JumpValuesOf(ProgramEdition edition) {
  return kJumpValues[static_cast<std::size_t>(IsKnownEdition(edition) ? edition : EditionStandard)];
}

std::optional<OptionFault> RefusedChoice(const OptionChoices& choices) {
  const auto outside = [](const std::optional<MonitorChoice>& choice, std::int64_t limit) {
    return choice && choice->mode == MonitorMode::Custom &&
           (choice->custom < 0 || choice->custom > limit);
  };
  if (outside(choices.voltage, kMaxCustomVoltage)) return OptionFault::VoltageOutOfRange;
  if (outside(choices.timeout, kMaxCustomTimeout)) return OptionFault::TimeoutOutOfRange;
  return std::nullopt;
}

OptionsPatched PatchProgramOptions(ProgramBytes image, ProgramEdition edition,
                                   const OptionChoices& choices, bool idleBlockInstalled) {
  const EditionRow& row = LayoutOf(edition);
  const JumpRow& jumps = JumpValuesOf(edition);
  // The flag starts from the caller's value so that it comes back unchanged when a choice is
  // refused or idle-off is left alone.
  OptionsPatched patched{.idleBlockInstalled = idleBlockInstalled, .fault = RefusedChoice(choices)};
  // A refused choice leaves the image untouched.
  if (patched.fault) return patched;

  PatchIdleOff(image, row, choices, patched.idleBlockInstalled);

  // Runs after PatchIdleOff, so an explicit On or Off decides the torque byte; an IdleOff choice
  // keeps the 1 that the block install wrote.
  if (choices.torque == TorqueChoice::On) PutText(image, row.torque, kTorqueOn);
  if (choices.torque == TorqueChoice::Off) PutText(image, row.torque, kTorqueOff);

  // An empty choice leaves the voltage text as the file holds it; the same holds for the timeout
  // below.
  if (choices.voltage) {
    switch (choices.voltage->mode) {
      case MonitorMode::Standard:
        PutText(image, row.voltage, kStandardVoltage);
        break;
      case MonitorMode::Off:
        PutText(image, row.voltage, kVoltageOff);
        break;
      case MonitorMode::Custom:
        PutText(image, row.voltage, Digits(choices.voltage->custom, kVoltageWidth));
        break;
    }
  }

  if (choices.timeout) {
    switch (choices.timeout->mode) {
      case MonitorMode::Standard:
        PutText(image, row.timeoutJump, jumps.timeoutOn);
        PutText(image, row.timeoutValue, kStandardTimeout);
        PutText(image, row.timeoutValue2, kStandardTimeout);
        break;
      case MonitorMode::Off:
        // The time the program waits stays as it is, for when monitoring is switched on again.
        PutText(image, row.timeoutJump, jumps.timeoutOff);
        break;
      case MonitorMode::Custom: {
        const std::string value = Digits(choices.timeout->custom, kTimeoutWidth);
        PutText(image, row.timeoutJump, jumps.timeoutOn);
        // Custom writes the same digits to both places; for example, 600 becomes "00600".
        PutText(image, row.timeoutValue2, value);
        PutText(image, row.timeoutValue, value);
        break;
      }
    }
  }

  // Voice and sensor jumps are rewritten on every call, whichever way they are set.
  PutText(image, row.voiceJump, choices.voiceOn ? jumps.voiceOn : jumps.voiceOff);

  PutText(image, row.sensorJump, choices.sensorOn ? jumps.sensorOn : jumps.sensorOff);
  // The second sensor place has its own on value but shares the first place's off value.
  PutText(image, row.sensorJump + kSensorJump2Offset,
          choices.sensorOn ? jumps.sensorOn2 : jumps.sensorOff);

  // Runs last, so the copy takes the eye field as it stands after every other patch.
  if (choices.noBlink) CopyEyeColourToBlinks(image, edition);
  return patched;
}

}  // namespace zelvan
