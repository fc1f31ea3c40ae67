/*
 * Fills the main program options window from a decoded ProgramOptions, or empties it when nothing
 * is loaded. ShowProgramOptions enables every option control first and then sets each group; an
 * option the decoder left empty falls back to a default: torque on, a default MonitorFound or
 * WarningFound, voice and sensor on, colour other and blinking on. Only after that are the
 * controls the edition or the file's values rule out disabled. Both paths end by resetting the
 * display pattern list.
 */
#include "program/option_view.h"

#include <array>
#include <initializer_list>
#include <string>

#include "resources/program_dialog_ids.h"

namespace zelvan {

namespace {

using namespace program_dialog_ids;

// Every control that shows or changes an option of the loaded program.
constexpr std::array kOptionControls = {
    kTorqueOnRadio,        kTorqueOffRadio,       kIdleOffRadio,        kVoiceOnRadio,
    kVoiceOffRadio,        kVoltageStandardRadio, kVoltageOffRadio,     kVoltageCustomRadio,
    kVoltageBox,           kWarningCheck,         kWarning2200Radio,    kWarning2100Radio,
    kTimeoutStandardRadio, kTimeoutOffRadio,      kTimeoutCustomRadio,  kTimeoutBox,
    kSensorOnRadio,        kSensorOffRadio,       kStandardColourCheck, kEnergySavingCheck,
    kColourButton,         kColourSwatch,         kNoBlinkCheck,        kPatternList,
    kSymmetricCheck,
};

// Selects chosen and clears the other radios of its group.
void Select(ui::Dialog& window, int chosen, std::initializer_list<int> group) {
  // Each radio is checked exactly when it equals chosen, so a chosen id outside the group leaves
  // the whole group cleared.
  for (int radio : group) window.SetChecked(radio, radio == chosen);
}

// The four control ids of one monitored value, voltage or timeout: its three radios and its number
// box.
struct MonitorControls {
  int standard;
  int off;
  int custom;
  int box;
};

void ShowMonitor(ui::Dialog& window, const MonitorFound& found, const MonitorControls& ids) {
  const bool custom = found.mode == MonitorMode::Custom;
  // Any mode that is neither Custom nor Off shows as the standard radio.
  const int chosen = custom ? ids.custom : found.mode == MonitorMode::Off ? ids.off : ids.standard;
  Select(window, chosen, {ids.standard, ids.off, ids.custom});
  // A value an earlier file held would look like this file's.
  window.SetText(ids.box, custom ? std::to_string(found.custom) : std::string());
  // The box is editable only in custom mode, matching what the click handler does when a custom or
  // other radio is clicked.
  window.Enable(ids.box, custom);
}

// TorqueFound::On, and any value the switch does not name, falls through to the torque-on radio.
int TorqueRadioOf(TorqueFound torque) {
  switch (torque) {
    case TorqueFound::IdleOff:
      return kIdleOffRadio;
    case TorqueFound::Off:
      return kTorqueOffRadio;
    case TorqueFound::On:
      break;
  }
  return kTorqueOnRadio;
}

// Editions that cannot switch the warning on or off still have its block: one that holds it
// shows it, with its threshold to choose.
void ShowWarning(ui::Dialog& window, ProgramEdition edition, const WarningFound& found) {
  window.SetChecked(kWarningCheck, found.on);
  Select(window, found.threshold2100 ? kWarning2100Radio : kWarning2200Radio,
         {kWarning2200Radio, kWarning2100Radio});
  window.Enable(kWarningCheck, OffersWarning(edition));
  window.Enable(kWarning2200Radio, found.on);
  window.Enable(kWarning2100Radio, found.on);
}

// The pattern list shows no choice until the user makes one again.
void ResetPattern(ui::Dialog& window) {
  // With -1 no item is selected, which ApplyDisplayPattern treats as nothing to write until the
  // user picks again.
  window.SelectListItem(kPatternList, -1);
  window.Show(kPatternPlaceholder, true);
  window.SetChecked(kSymmetricCheck, false);
}

}  // namespace

void ShowProgramOptions(ui::Dialog& window, ProgramEdition edition, const ProgramOptions& options) {
  // Everything is enabled first so that the later Enable calls for the idle-off radio, the warning
  // controls and the monitor boxes are the only ones that disable; doing this last would undo
  // them.
  for (int id : kOptionControls) window.Enable(id, true);

  Select(window, TorqueRadioOf(options.torque.value_or(TorqueFound::On)),
         {kTorqueOnRadio, kTorqueOffRadio, kIdleOffRadio});
  // The idle-off radio may already be selected from the file and still be disabled here, so the
  // file's state shows without being offered.
  window.Enable(kIdleOffRadio, OffersIdleOff(edition));
  ShowMonitor(window, options.voltage.value_or(MonitorFound{}),
              {kVoltageStandardRadio, kVoltageOffRadio, kVoltageCustomRadio, kVoltageBox});
  ShowWarning(window, edition, options.warning.value_or(WarningFound{}));
  ShowMonitor(window, options.timeout.value_or(MonitorFound{}),
              {kTimeoutStandardRadio, kTimeoutOffRadio, kTimeoutCustomRadio, kTimeoutBox});
  Select(window, options.voiceOn.value_or(true) ? kVoiceOnRadio : kVoiceOffRadio,
         {kVoiceOnRadio, kVoiceOffRadio});
  Select(window, options.sensorOn.value_or(true) ? kSensorOnRadio : kSensorOffRadio,
         {kSensorOnRadio, kSensorOffRadio});

  // A missing colour reads as Other, which leaves both colour boxes unticked.
  const EyeColourFound colour = options.eyeColour.value_or(EyeColourFound::Other);
  // Both the standard and the energy-saving orange tick the standard box; only the energy-saving
  // one also ticks its own.
  window.SetChecked(kStandardColourCheck, colour != EyeColourFound::Other);
  window.SetChecked(kEnergySavingCheck, colour == EyeColourFound::EnergySaving);
  window.SetChecked(kNoBlinkCheck, options.noBlink.value_or(false));
  ResetPattern(window);
}

void ClearProgramOptions(ui::Dialog& window) {
  // Every control is unticked and disabled, the radios included, so no group shows a choice.
  for (int id : kOptionControls) {
    window.SetChecked(id, false);
    window.Enable(id, false);
  }
  window.SetText(kVoltageBox, "");
  window.SetText(kTimeoutBox, "");
  // An empty colour, as ShowHeldEyeColour also sets while no program is held.
  window.SetColour(kColourSwatch, std::nullopt);
  ResetPattern(window);
}

}  // namespace zelvan
