#include "program/program_write.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "card/card_names.h"
#include "document/backups.h"
#include "formats/program/option_patches.h"
#include "platform/files.h"
#include "program/program_files.h"
#include "resources/message_ids.h"
#include "resources/program_dialog_ids.h"

namespace zelvan {

namespace {

using namespace program_dialog_ids;

// A box's signed decimal number; an empty box, or one with anything else in it, reads as 0.
// A number too long for any range saturates, so it is refused rather than read as 0 and
// written as "monitoring off".
std::int64_t BoxNumber(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end) return 0;
  if (error == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                 : std::numeric_limits<std::int64_t>::max();
  }
  return error == std::errc() ? value : 0;
}

struct MonitorControls {
  int standard;
  int off;
  int custom;
  int box;
};

std::optional<MonitorChoice> MonitorOf(const ui::Dialog& window, const MonitorControls& ids) {
  if (window.IsChecked(ids.standard)) return MonitorChoice{MonitorMode::Standard};
  if (window.IsChecked(ids.off)) return MonitorChoice{MonitorMode::Off};
  if (window.IsChecked(ids.custom)) {
    return MonitorChoice{MonitorMode::Custom, BoxNumber(window.Text(ids.box))};
  }
  return std::nullopt;
}

std::optional<TorqueChoice> TorqueOf(const ui::Dialog& window) {
  if (window.IsChecked(kIdleOffRadio)) return TorqueChoice::IdleOff;
  if (window.IsChecked(kTorqueOnRadio)) return TorqueChoice::On;
  if (window.IsChecked(kTorqueOffRadio)) return TorqueChoice::Off;
  return std::nullopt;
}

OptionChoices ChoicesOf(const ui::Dialog& window) {
  return {
      .idleOffOffered = window.IsEnabled(kIdleOffRadio),
      .torque = TorqueOf(window),
      .voltage = MonitorOf(
          window, {kVoltageStandardRadio, kVoltageOffRadio, kVoltageCustomRadio, kVoltageBox}),
      .timeout = MonitorOf(
          window, {kTimeoutStandardRadio, kTimeoutOffRadio, kTimeoutCustomRadio, kTimeoutBox}),
      .voiceOn = !window.IsChecked(kVoiceOffRadio),
      .sensorOn = !window.IsChecked(kSensorOffRadio),
      .noBlink = window.IsChecked(kNoBlinkCheck),
  };
}

int FaultMessage(OptionFault fault) {
  return fault == OptionFault::VoltageOutOfRange ? messages::kCustomVoltageOutOfRange
                                                 : messages::kCustomTimeoutOutOfRange;
}

// The file the image was read from: the edition's file on the card, whose name the load chose
// by the same edition, or the local file. What it replaces is kept as a backup first.
bool WriteBack(const EditorContext& context, std::span<const std::uint8_t> file) {
  EditorDocument& document = context.document;
  // The backup's record keeps the edition, so the program can be read again as it was.
  const platform::BackupContent content{platform::BackupKind::MainProgram, document.programEdition};
  if (!document.useFlashAir) {
    BackUpLocalFile(document, context.services, document.programPath, file, content);
    return platform::WriteWholeFile(document.programPath, file).ok();
  }
  const ProgramFile target = ProgramFileFor(document.programEdition);
  const auto name = card::EncodeCardNameUtf8(target.name);
  if (!name) return false;
  return UploadRobotFile(document, context.services, target.folder, *name, file, content);
}

}  // namespace

OptionsWrite WriteProgramOptions(const EditorContext& context) {
  EditorDocument& document = context.document;
  if (!document.programImage) {
    context.host().Message(messages::kProgramNotLoaded, ui::MessageStyle::Report);
    return OptionsWrite::Failed;
  }
  const OptionChoices choices = ChoicesOf(context.window);
  if (const auto fault = RefusedChoice(choices)) {
    // The box to mend, its text selected, before the message says what is wrong with it.
    context.window.Focus(*fault == OptionFault::VoltageOutOfRange ? kVoltageBox : kTimeoutBox);
    context.host().Message(FaultMessage(*fault), ui::MessageStyle::Report);
    return OptionsWrite::Refused;
  }
  const OptionsPatched patched = PatchProgramOptions(
      document.programImage->bytes, document.programEdition, choices, document.idleBlockInstalled);
  document.idleBlockInstalled = patched.idleBlockInstalled;

  const std::span<const std::uint8_t> file(document.programImage->bytes.data(),
                                           static_cast<std::size_t>(document.programLength));
  if (!WriteBack(context, file)) {
    context.host().Message(messages::kProgramWriteFailed, ui::MessageStyle::Report);
    return OptionsWrite::Failed;
  }
  context.host().Message(messages::kProgramWritten, ui::MessageStyle::Report);
  return OptionsWrite::Written;
}

}  // namespace zelvan
