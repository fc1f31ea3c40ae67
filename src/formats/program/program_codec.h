#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "formats/program/program_image.h"

namespace zelvan {

enum class TorqueFound { On, Off, IdleOff };

// Voltage and time-out monitoring: the standard value, off, or a value of the user's own.
enum class MonitorMode { Standard, Off, Custom };
struct MonitorFound {
  MonitorMode mode = MonitorMode::Standard;
  int custom = 0;  // the field's number, for MonitorMode::Custom
  friend bool operator==(const MonitorFound&, const MonitorFound&) = default;
};

struct WarningFound {
  bool on = false;
  bool threshold2100 = false;  // otherwise 2200
  friend bool operator==(const WarningFound&, const WarningFound&) = default;
};

enum class EyeColourFound { Standard, EnergySaving, Other };

// What a main program holds, in the order it is read. A read that stops leaves the options
// after the failing one empty.
struct ProgramOptions {
  std::optional<TorqueFound> torque;
  std::optional<MonitorFound> voltage;
  std::optional<WarningFound> warning;
  std::optional<MonitorFound> timeout;
  std::optional<bool> voiceOn;
  std::optional<bool> sensorOn;
  std::optional<EyeColourFound> eyeColour;
  std::optional<bool> noBlink;  // the blink fields hold the eye colour
  friend bool operator==(const ProgramOptions&, const ProgramOptions&) = default;
};

enum class ProgramFault {
  First2DX,      // the first 2DX program, which the editor does not patch
  TooShort,      // below the edition's minimum length, or too short for a byte to be read
  NoTorqueByte,  // neither torque place holds "1" or "0"
  BadVoltage,    // a voltage digit that is not a digit
  BadTimeout,    // a time-out digit that is not a digit
};

struct ProgramDecoded {
  // The edition the file was taken for: nothing when the read stopped before it was chosen,
  // the candidate once the length was looked at, the final edition once the torque was.
  std::optional<ProgramEdition> edition;
  bool lengthAccepted = false;
  ProgramOptions options;
  std::optional<ProgramFault> fault;

  bool ok() const { return !fault; }
};

// Recognises the edition of a main program the user expects to be candidate (0, or 3 to 7;
// any other number counts as 0) and reads its options. Only the file's own bytes are read.
[[nodiscard]] ProgramDecoded DecodeProgram(std::span<const std::uint8_t> file,
                                           ProgramEdition candidate);

}  // namespace zelvan
