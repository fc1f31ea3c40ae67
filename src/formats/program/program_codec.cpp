/*
 * Reads a main program's options from fixed byte positions taken from an edition's layout row,
 * stopping at the first field it cannot read. DecodeProgram folds the candidate edition, checks
 * the file's length, then lets DecodeTorque settle the final edition. The voltage, warning,
 * time-out, voice, sensor, eye colour and blink fields are then read from that final edition's
 * row. Each failing step records a fault and returns, so the options after it stay empty.
 */
#include "formats/program/program_codec.h"

#include <algorithm>
#include <string_view>

#include "formats/program/edition_layout.h"
#include "formats/program/eye_colour_fields.h"

namespace zelvan {

namespace {

// Checked before any custom reading, so a field of "2000" or "0000" is never reported as a custom
// value.
constexpr std::string_view kStandardVoltage = "2000";
constexpr std::string_view kVoltageOff = "0000";
constexpr std::string_view kStandardTimeoutStart = "108";
// Compared byte for byte over their whole length; any other text counts as Other.
constexpr std::string_view kStandardEyeColour = "0x00af,0x0046,0x0000,0x00af,0x0046,0x0000";
constexpr std::string_view kEnergySavingEyeColour = "0x005f,0x0023,0x0000,0x005f,0x0023,0x0000";

class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> file) : file_(file) {}

  char At(std::size_t position) const { return static_cast<char>(file_[position]); }
  bool Holds(std::size_t position, std::string_view text) const {
    return std::equal(text.begin(), text.end(), file_.begin() + position,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
  }
  // The decimal number of width digits at position; nothing when one is not a digit.
  std::optional<int> Digits(std::size_t position, std::size_t width) const {
    // Builds the number one digit at a time: "2150" at width 4 gives 2, 21, 215, 2150.
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = At(position + i);
      // A non-digit anywhere gives nothing, even after digits were already read.
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> file_;
};

// Only '1' and '0' are torque bytes; anything else lets the caller try the next place.
std::optional<TorqueFound> TorqueAt(const Bytes& bytes, std::size_t position) {
  switch (bytes.At(position)) {
    case '1':
      return TorqueFound::On;
    case '0':
      return TorqueFound::Off;
    default:
      return std::nullopt;
  }
}

// Settles the torque option and with it the final edition.
bool DecodeTorque(const Bytes& bytes, ProgramEdition candidate, ProgramDecoded& decoded) {
  const EditionRow& row = LayoutOf(candidate);
  // The idle mark is looked at first, and never for the companion edition; when found, the edition
  // stays the candidate, which is 0 for the standard edition.
  if (candidate != EditionCompanion && row.idleBlock &&
      bytes.At(*row.idleBlock + kIdleMarkOffset) == 'c') {
    decoded.options.torque = TorqueFound::IdleOff;
    return true;
  }
  // For candidate 0 a digit here means the standard edition without the idle block, so the edition
  // becomes 1; other candidates keep their number.
  if (const auto torque = TorqueAt(bytes, row.torque)) {
    decoded.options.torque = torque;
    if (candidate == EditionStandardIdle) decoded.edition = EditionStandard;
    return true;
  }
  // Only rows with a second place; a digit there makes the edition 2.
  if (row.torqueAlt) {
    if (const auto torque = TorqueAt(bytes, *row.torqueAlt)) {
      decoded.options.torque = torque;
      decoded.edition = EditionStandardAlt;
      return true;
    }
  }
  // The edition stays the candidate that DecodeProgram stored.
  decoded.fault = ProgramFault::NoTorqueByte;
  return false;
}

std::optional<MonitorFound> DecodeVoltage(const Bytes& bytes, const EditionRow& row) {
  if (bytes.Holds(row.voltage, kStandardVoltage)) return MonitorFound{MonitorMode::Standard};
  if (bytes.Holds(row.voltage, kVoltageOff)) return MonitorFound{MonitorMode::Off};
  const auto value = bytes.Digits(row.voltage, kVoltageWidth);
  if (!value) return std::nullopt;
  return MonitorFound{MonitorMode::Custom, *value};
}

std::optional<MonitorFound> DecodeTimeout(const Bytes& bytes, const EditionRow& row,
                                          ProgramEdition edition) {
  // Off is checked before the value, so the value's digits are not examined then; the companion
  // edition also counts '6' in the second jump digit as off.
  if (bytes.At(row.timeoutJump) == '3' ||
      (edition == EditionCompanion && bytes.At(row.timeoutJump + 1) == '6')) {
    return MonitorFound{MonitorMode::Off};
  }
  // Any value beginning with 108 counts as the standard three minutes.
  if (bytes.Holds(row.timeoutValue, kStandardTimeoutStart)) {
    return MonitorFound{MonitorMode::Standard};
  }
  const auto value = bytes.Digits(row.timeoutValue, kTimeoutWidth);
  if (!value) return std::nullopt;
  return MonitorFound{MonitorMode::Custom, *value};
}

EyeColourFound DecodeEyeColour(const Bytes& bytes, const EditionRow& row) {
  if (bytes.Holds(row.eyeColour, kStandardEyeColour)) return EyeColourFound::Standard;
  if (bytes.Holds(row.eyeColour, kEnergySavingEyeColour)) return EyeColourFound::EnergySaving;
  return EyeColourFound::Other;
}

}  // namespace

ProgramDecoded DecodeProgram(std::span<const std::uint8_t> file, ProgramEdition candidate) {
  // Editions 1 and 2 and unknown numbers become 0, since 1 and 2 are told apart only by where
  // DecodeTorque finds the torque byte.
  if (!IsKnownEdition(candidate) || candidate == EditionStandard ||
      candidate == EditionStandardAlt) {
    candidate = EditionStandardIdle;
  }
  ProgramDecoded decoded;
  // The first 2DX program is told only by its exact length; the edition is not yet stored, so it
  // stays empty.
  if (candidate == EditionAddOn2DX && file.size() == kFirst2DXLength) {
    decoded.fault = ProgramFault::First2DX;
    return decoded;
  }
  decoded.edition = candidate;
  // Here the edition is stored, but lengthAccepted stays false.
  if (file.size() < RequiredLength(candidate)) {
    decoded.fault = ProgramFault::TooShort;
    return decoded;
  }
  decoded.lengthAccepted = true;

  const Bytes bytes(file);
  if (!DecodeTorque(bytes, candidate, decoded)) return decoded;

  // From here on the final edition's row is used, which can differ from the candidate's.
  const ProgramEdition edition = *decoded.edition;
  const EditionRow& row = LayoutOf(edition);
  decoded.options.voltage = DecodeVoltage(bytes, row);
  if (!decoded.options.voltage) {
    decoded.fault = ProgramFault::BadVoltage;
    return decoded;
  }
  // The warning cannot fail: each flag is a one-byte comparison.
  decoded.options.warning =
      WarningFound{.on = bytes.At(row.warningBlock + kWarningMarkOffset) == 'c',
                   .threshold2100 = bytes.At(row.warningBlock + kWarningThresholdOffset) == '1'};
  decoded.options.timeout = DecodeTimeout(bytes, row, edition);
  if (!decoded.options.timeout) {
    decoded.fault = ProgramFault::BadTimeout;
    return decoded;
  }
  const char voice = bytes.At(row.voiceJump);
  // A jump whose first digit is '5' or '6' means voice is off.
  decoded.options.voiceOn = voice != '5' && voice != '6';
  // The sensor is off when these two bytes are equal.
  decoded.options.sensorOn =
      bytes.At(row.sensorJump + 1) != bytes.At(row.sensorJump + kSensorReferenceOffset);
  decoded.options.eyeColour = DecodeEyeColour(bytes, row);
  decoded.options.noBlink = BlinksCopyEyeColour(file, edition);
  return decoded;
}

}  // namespace zelvan
