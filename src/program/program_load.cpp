#include "program/program_load.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "card/card_names.h"
#include "document/backups.h"
#include "document/card_root.h"
#include "document/config.h"
#include "formats/program/program_codec.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "program/program_files.h"
#include "resources/message_ids.h"
#include "resources/program_dialog_ids.h"

namespace zelvan {

namespace {

namespace fs = std::filesystem;
using namespace program_dialog_ids;

// Room for a percent-encoded card path and its terminating zero.
constexpr std::size_t kCardPathCapacity = 256;

struct EditionRadio {
  int radio;
  ProgramEdition edition;
};

// In the order the candidate is taken from them; 1073 (or none) means the standard edition.
constexpr std::array kEditionRadios = std::to_array<EditionRadio>({
    {kCompanionEditionRadio, EditionCompanion},
    {kAddOn2EditionRadio, EditionAddOn2},
    {kAddOn2DXEditionRadio, EditionAddOn2DX},
    {kRideEditionRadio, EditionRide},
    {kAddOnLinkEditionRadio, EditionAddOnLink},
});

constexpr bool OffersWarning(ProgramEdition edition) {
  return edition == EditionStandardIdle || edition == EditionCompanion ||
         edition == EditionAddOn2 || edition == EditionAddOn2DX;
}

constexpr bool OffersIdleOff(ProgramEdition edition) {
  return edition == EditionStandardIdle || edition == EditionAddOn2 || edition == EditionAddOn2DX;
}

enum class Fetch { Loaded, Cancelled, Failed, TooLarge };

// The file dialog opens at the card root of the stored path, in the edition's folder there.
std::string InitialFolder(const EditorDocument& document, const ProgramFile& file) {
  if (!document.programPath.is_absolute()) return {};
  fs::path folder = CardRootOf(document.programPath, document.startupPath);
  if (folder.empty()) return {};
  if (!file.folder.empty()) folder /= platform::PathFromUtf8(file.folder);
  return platform::Utf8OfPath(folder.make_preferred());
}

Fetch FetchFromCard(const EditorContext& context, const ProgramFile& file, bool askedByUser) {
  EditorDocument& document = context.document;
  document.programPath = platform::PathFromUtf8(CardPathOf(file));
  const auto encoded = card::EncodeCardNamePercent(CardPathOf(file), kCardPathCapacity);
  if (!encoded) {
    document.programLength = 0;
    return Fetch::Failed;
  }
  const auto download =
      context.services.Card().DownloadFile(encoded->text, document.programImage->bytes);
  document.programLength = static_cast<std::int32_t>(download.count);
  switch (download.status) {
    case card::DownloadStatus::Failed:  // the card transfer has shown why
      return Fetch::Failed;
    case card::DownloadStatus::Missing:
      // Passed over at opening, as the folder road passes over a stored path that is gone.
      if (askedByUser) {
        context.host().Message(messages::kProgramReadFailed, ui::MessageStyle::Report);
      }
      return Fetch::Failed;
    case card::DownloadStatus::Ok:
      break;
  }
  if (download.exceedsCapacity) return Fetch::TooLarge;
  // What the card holds now, kept aside for a backup before a write replaces it.
  RememberCardCopy(document, CardPathOf(file),
                   std::span(document.programImage->bytes).first(download.count));
  return Fetch::Loaded;
}

Fetch FetchFromFolder(const EditorContext& context, const ProgramFile& file, bool askForFile) {
  EditorDocument& document = context.document;
  if (askForFile) {
    const auto chosen = context.host().OpenFile({.filter = FilterOf(file),
                                                 .defaultExtension = "KPX",
                                                 .initialName = std::string(file.name),
                                                 .initialFolder = InitialFolder(document, file)});
    if (!chosen) return Fetch::Cancelled;
    document.programPath = platform::PathFromUtf8(*chosen);
  }
  const auto read = platform::ReadWholeFile(document.programPath, ProgramImage::kCapacity);
  if (!read.ok()) {
    context.host().Message(messages::kProgramReadFailed, ui::MessageStyle::Report);
    return Fetch::Failed;
  }
  std::copy(read.bytes.begin(), read.bytes.end(), document.programImage->bytes.begin());
  document.programLength = static_cast<std::int32_t>(read.bytes.size());
  return read.exceedsCapacity ? Fetch::TooLarge : Fetch::Loaded;
}

// The image may now hold the refused file, so nothing can be written until a load succeeds.
bool LoadFailed(const EditorContext& context, std::optional<int> message) {
  if (message) context.host().Message(*message, ui::MessageStyle::Report);
  context.window.Enable(kWriteButton, false);
  return false;
}

// Selects chosen and clears the other radios of its group.
void Select(ui::Dialog& window, int chosen, std::initializer_list<int> group) {
  for (int radio : group) window.SetChecked(radio, radio == chosen);
}

struct MonitorControls {
  int standard;
  int off;
  int custom;
  int box;
};

void ShowMonitor(ui::Dialog& window, const MonitorFound& found, const MonitorControls& ids) {
  switch (found.mode) {
    case MonitorMode::Standard:
      Select(window, ids.standard, {ids.standard, ids.off, ids.custom});
      break;
    case MonitorMode::Off:
      Select(window, ids.off, {ids.standard, ids.off, ids.custom});
      break;
    case MonitorMode::Custom:
      Select(window, ids.custom, {ids.standard, ids.off, ids.custom});
      window.SetText(ids.box, std::to_string(found.custom));
      window.Enable(ids.box, true);
      break;
  }
}

void ShowTorque(const EditorContext& context, TorqueFound torque) {
  const std::initializer_list<int> group = {kTorqueOnRadio, kTorqueOffRadio, kIdleOffRadio};
  // The flag tells the writer to put the comment blocks back over the idle-off block; left set
  // from an earlier file, it would overwrite both regions of a file that never had the block.
  context.document.idleBlockInstalled = torque == TorqueFound::IdleOff;
  switch (torque) {
    case TorqueFound::IdleOff:
      Select(context.window, kIdleOffRadio, group);
      break;
    case TorqueFound::On:
      Select(context.window, kTorqueOnRadio, group);
      break;
    case TorqueFound::Off:
      Select(context.window, kTorqueOffRadio, group);
      break;
  }
}

void ShowWarning(ui::Dialog& window, const WarningFound& warning) {
  if (warning.on) {
    window.SetChecked(kWarningCheck, true);
    window.Enable(kWarning2200Radio, true);
    window.Enable(kWarning2100Radio, true);
  }
  // The threshold an earlier file selected is cleared: with both selected, the warning patch
  // would write 2100 where this file holds 2200.
  Select(window, warning.threshold2100 ? kWarning2100Radio : kWarning2200Radio,
         {kWarning2200Radio, kWarning2100Radio});
}

void ShowEyeColour(ui::Dialog& window, EyeColourFound colour) {
  switch (colour) {
    case EyeColourFound::Standard:
      window.SetChecked(kStandardColourCheck, true);
      break;
    case EyeColourFound::EnergySaving:
      window.SetChecked(kStandardColourCheck, true);
      window.SetChecked(kEnergySavingCheck, true);
      break;
    case EyeColourFound::Other:
      break;
  }
}

// Sets the controls for everything the decode found, in the order it was read.
void ShowDecoded(const EditorContext& context, ProgramEdition candidate,
                 const ProgramDecoded& decoded) {
  ui::Dialog& window = context.window;
  if (!decoded.lengthAccepted) return;
  if (OffersWarning(candidate)) window.Enable(kWarningCheck, true);
  if (OffersIdleOff(candidate)) window.Enable(kIdleOffRadio, true);

  const ProgramOptions& options = decoded.options;
  if (options.torque) {
    ShowTorque(context, *options.torque);
    // Edition 2 has no idle-off block: a choice the writer would pass over is not offered.
    if (decoded.edition == EditionStandardAlt) window.Enable(kIdleOffRadio, false);
  }
  if (options.voltage) {
    ShowMonitor(window, *options.voltage,
                {kVoltageStandardRadio, kVoltageOffRadio, kVoltageCustomRadio, kVoltageBox});
  }
  if (options.warning) ShowWarning(window, *options.warning);
  if (options.timeout) {
    ShowMonitor(window, *options.timeout,
                {kTimeoutStandardRadio, kTimeoutOffRadio, kTimeoutCustomRadio, kTimeoutBox});
  }
  if (options.voiceOn) {
    Select(window, *options.voiceOn ? kVoiceOnRadio : kVoiceOffRadio,
           {kVoiceOnRadio, kVoiceOffRadio});
  }
  if (options.sensorOn) {
    Select(window, *options.sensorOn ? kSensorOnRadio : kSensorOffRadio,
           {kSensorOnRadio, kSensorOffRadio});
  }
  if (options.eyeColour) ShowEyeColour(window, *options.eyeColour);
}

int FaultMessage(ProgramFault fault) {
  return fault == ProgramFault::First2DX ? messages::kFirst2DXProgram : messages::kProgramWrong;
}

}  // namespace

ProgramEdition CandidateEdition(const ui::Dialog& window) {
  for (const EditionRadio& entry : kEditionRadios) {
    if (window.IsChecked(entry.radio)) return entry.edition;
  }
  return EditionStandardIdle;
}

int EditionRadioOf(ProgramEdition edition) {
  for (const EditionRadio& entry : kEditionRadios) {
    if (entry.edition == edition) return entry.radio;
  }
  return kStandardEditionRadio;
}

bool LoadProgram(const EditorContext& context, bool askForFile) {
  EditorDocument& document = context.document;
  const ProgramEdition candidate = CandidateEdition(context.window);
  // Created once and kept: later loads reuse it.
  if (!document.programImage) document.programImage = std::make_unique<ProgramImage>();

  const ProgramFile file = ProgramFileFor(candidate);
  switch (document.useFlashAir ? FetchFromCard(context, file, askForFile)
                               : FetchFromFolder(context, file, askForFile)) {
    case Fetch::Cancelled:
      return true;
    case Fetch::Failed:
      return LoadFailed(context, std::nullopt);
    case Fetch::TooLarge:
      // Only the image's capacity was read; a write would cut the robot's program short.
      return LoadFailed(context, messages::kProgramWrong);
    case Fetch::Loaded:
      break;
  }

  const std::span<const std::uint8_t> bytes(document.programImage->bytes.data(),
                                            static_cast<std::size_t>(document.programLength));
  const ProgramDecoded decoded = DecodeProgram(bytes, candidate);
  if (decoded.edition) document.programEdition = *decoded.edition;
  ShowDecoded(context, candidate, decoded);
  if (decoded.fault) return LoadFailed(context, FaultMessage(*decoded.fault));

  config::WritePath(document.configPath, config::kProgramPath, document.programPath);
  config::WriteText(document.configPath, config::kProgramEdition,
                    std::to_string(document.programEdition));
  context.window.Enable(kWriteButton, true);
  return true;
}

}  // namespace zelvan
