#include "program/toruque_dialog.h"

#include <algorithm>
#include <string>

#include "document/config.h"
#include "platform/files.h"
#include "program/eye_colour.h"
#include "program/low_voltage_warning.h"
#include "program/option_view.h"
#include "program/program_load.h"
#include "program/program_write.h"
#include "resources/message_ids.h"
#include "resources/program_dialog_ids.h"

namespace zelvan {

namespace {

using namespace program_dialog_ids;

// A pattern number and the one after it must fit the four hexadecimal digits of a colour
// field; a larger count in the configuration would also fill memory with list entries.
constexpr int kMaxPatternCount = 0xFFFF;

}  // namespace

void CToruqueDialog::OnInit(ui::Dialog& dialog) {
  const auto& configPath = document_.configPath;
  document_.programPath = config::ReadPath(configPath, config::kProgramPath);
  document_.programEdition =
      config::ReadInt(configPath, config::kProgramEdition, config::kDefaultProgramEdition);

  dialog.SetChecked(EditionRadioOf(document_.programEdition), true);
  // Nothing is shown as the file's until a load has read it.
  ClearProgramOptions(dialog);

  const int patterns =
      std::min(config::ReadInt(configPath, config::kPatternCount, config::kDefaultPatternCount),
               kMaxPatternCount);
  for (int i = 0; i < patterns; ++i) {
    dialog.AddListItem(kPatternList, "パターン" + std::to_string(i));
  }

  LoadAtOpening(dialog);
}

void CToruqueDialog::LoadAtOpening(ui::Dialog& dialog) {
  if (document_.useFlashAir) {
    (void)LoadProgram(Context(dialog), false);
    return;
  }
  // A stored path whose file is gone loads nothing and is kept.
  if (document_.programPath.empty() || !platform::FileExists(document_.programPath)) return;
  if (!LoadProgram(Context(dialog), false)) {
    document_.programPath.clear();
    config::WriteText(document_.configPath, config::kProgramPath, "");
    config::WriteText(document_.configPath, config::kProgramEdition,
                      std::to_string(document_.programEdition));
  }
}

void CToruqueDialog::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  if (notification == ui::Notification::Clicked) OnClicked(dialog, id);
  if (notification == ui::Notification::SelectionChanged && id == kPatternList) {
    ApplyDisplayPattern(Context(dialog));
  }
}

void CToruqueDialog::OnClicked(ui::Dialog& dialog, int id) {
  const auto warnAboutVoltage = [this] {
    services_.host.Message(messages::kVoltageMonitoringWarning, ui::MessageStyle::Warning);
  };
  switch (id) {
    case kCloseButton:  // also the close box and Escape
      dialog.End(ui::kIdCancel);
      break;
    case kLoadButton:
      (void)LoadProgram(Context(dialog), true);
      break;
    case kWriteButton:
      // A refused value keeps the window and every choice in it for the user to mend; after a
      // write, or a failure its message has told of, the window closes.
      if (WriteProgramOptions(Context(dialog)) != OptionsWrite::Refused) dialog.End(ui::kIdOk);
      break;
    case kVoltageStandardRadio:
      dialog.Enable(kVoltageBox, false);
      break;
    case kVoltageOffRadio:
      warnAboutVoltage();
      dialog.Enable(kVoltageBox, false);
      break;
    case kVoltageCustomRadio:
      warnAboutVoltage();
      dialog.Enable(kVoltageBox, true);
      break;
    case kTimeoutStandardRadio:
    case kTimeoutOffRadio:
      dialog.Enable(kTimeoutBox, false);
      break;
    case kTimeoutCustomRadio:
      dialog.Enable(kTimeoutBox, true);
      break;
    case kCompanionEditionRadio:
      // The companion edition has no idle-off block.
      dialog.Enable(kIdleOffRadio, false);
      break;
    case kColourButton:
      SetIdleEyeColour(Context(dialog), false);
      break;
    case kStandardColourCheck:
    case kEnergySavingCheck:
      // Energy saving only dims the orange; it writes nothing while the orange is not chosen.
      if (dialog.IsChecked(kStandardColourCheck)) SetIdleEyeColour(Context(dialog), true);
      break;
    case kSymmetricCheck:
      ApplyDisplayPattern(Context(dialog));
      break;
    case kWarningCheck:
    case kWarning2200Radio:
    case kWarning2100Radio:
      ApplyLowVoltageWarning(Context(dialog));
      break;
    default:
      break;
  }
}

}  // namespace zelvan
