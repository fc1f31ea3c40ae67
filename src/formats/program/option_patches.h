#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/program/program_bytes.h"
#include "formats/program/program_codec.h"
#include "formats/program/program_image.h"

namespace zelvan {

// The idle-off block and the tail changed with it, and the comment blocks they replace (CP932).
[[nodiscard]] std::string_view IdleOffBlock();
[[nodiscard]] std::string_view IdleOffTail();
[[nodiscard]] std::string_view RestoreBlock();
[[nodiscard]] std::string_view RestoreTail();

// The jump addresses that switch an option on or off, four hexadecimal digits each.
struct JumpRow {
  std::string_view timeoutOn;
  std::string_view timeoutOff;
  std::string_view voiceOn;
  std::string_view voiceOff;
  std::string_view sensorOn;
  std::string_view sensorOn2;  // at sensorJump + 416
  std::string_view sensorOff;  // at both places
};
[[nodiscard]] const JumpRow& JumpValuesOf(ProgramEdition edition);

enum class TorqueChoice { On, Off, IdleOff };

struct MonitorChoice {
  MonitorMode mode = MonitorMode::Standard;
  std::int64_t custom = 0;  // the user's value, for MonitorMode::Custom
};

// The options as the window holds them. An empty choice (no radio of its group selected)
// leaves its bytes alone.
struct OptionChoices {
  bool idleOffOffered = false;  // idle-off may be installed or removed at all
  std::optional<TorqueChoice> torque;
  std::optional<MonitorChoice> voltage;
  std::optional<MonitorChoice> timeout;
  bool voiceOn = true;
  bool sensorOn = true;
  bool noBlink = false;
};

inline constexpr std::int64_t kMaxCustomVoltage = 9999;
inline constexpr std::int64_t kMaxCustomTimeout = 99999;

enum class OptionFault {
  VoltageOutOfRange,  // a custom voltage outside 0 to 9999
  TimeoutOutOfRange,  // a custom time-out outside 0 to 99999
};

struct OptionsPatched {
  bool idleBlockInstalled = false;
  // A choice was refused, and nothing was patched.
  std::optional<OptionFault> fault;
  bool ok() const { return !fault; }
};

// The first custom value outside its range, voltage before time-out; nothing when every
// choice can be written.
[[nodiscard]] std::optional<OptionFault> RefusedChoice(const OptionChoices& choices);

// Patches every option into the image in a fixed order: idle-off, torque, voltage, time-out,
// voice, human sensor, no blinking. idleBlockInstalled tells whether the image holds the
// idle-off block, which a choice other than idle-off removes again.
[[nodiscard]] OptionsPatched PatchProgramOptions(ProgramBytes image, ProgramEdition edition,
                                                 const OptionChoices& choices,
                                                 bool idleBlockInstalled);

}  // namespace zelvan
