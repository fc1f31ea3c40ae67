#pragma once

#include <span>
#include <string_view>

#include "ui/busy_controller.h"
#include "ui/dialog_template.h"

namespace zelvan::resources {

inline constexpr int kAboutDialogId = 100;
inline constexpr int kMainWindowId = 102;
inline constexpr int kProgramIconId = 128;
inline constexpr int kCharaDialogId = 129;
inline constexpr int kProgramDialogId = 130;
inline constexpr int kServoSelectDialogId = 131;
inline constexpr int kBusyDialogId = 132;
inline constexpr int kCardAddressDialogId = 134;
inline constexpr int kHistoryDialogId = 135;

// The font every dialog asks for; the front ends fall back to a Japanese UI font.
inline constexpr std::string_view kDialogFont = "MS UI Gothic";

const ui::DialogTemplate& AboutDialogTemplate();
const ui::DialogTemplate& MainWindowTemplate();
const ui::DialogTemplate& CharaDialogTemplate();
const ui::DialogTemplate& ProgramDialogTemplate();
const ui::DialogTemplate& ServoSelectDialogTemplate();
const ui::DialogTemplate& CardAddressDialogTemplate();
const ui::DialogTemplate& HistoryDialogTemplate();
// Shown by the desktop front end while a card exchange takes a while.
const ui::DialogTemplate& BusyDialogTemplate();
// Its labels and the texts of its bytes line.
ui::BusyWindowParts BusyDialogParts();

// The main window's label of a servo (2 to 21), "ID2(股横回転)"; empty for another number.
std::string_view ServoLabel(int servoId);

// The template of dialog id, or nullptr.
const ui::DialogTemplate* FindDialogTemplate(int id);
// Every dialog's number, so checks of all the windows take in a new one by themselves.
std::span<const int> AllDialogIds();

}  // namespace zelvan::resources
