/*
 * Lays out the main program options window as one constant control array: six frames, the close,
 * load and write buttons, the radios of torque, voice, voltage, timeout and sensor, the eye-colour
 * controls and six edition radios. Each frame's radios begin with a FirstRadio, and the array's
 * order is also the tab order. ProgramDialogTemplate returns the one static template.
 */
#include <array>

#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/program_dialog_ids.h"

namespace zelvan::resources {

namespace {

using namespace build;
using namespace program_dialog_ids;

// Two 156-wide columns 6 apart (6 + 156 + 6 = 168); the eye frame's 318 spans both columns, from 6
// to 324, inside the 330-wide window.
constexpr int kLeft = 6;
constexpr int kRight = 168;
constexpr int kHalf = 156;
// The eye frame starts 6 below the voltage and timeout frames, which both end at 160, and the
// edition radios start 6 below the eye frame's end at 216.
constexpr int kEyeTop = 166;
constexpr int kEditionTop = 222;

// Indents 8 into the frame, and the default width of 136 is the frame width minus 20; for example
// Option(kRight, 18) = {176, 18, 136, 10}.
constexpr ui::DialogRect Option(int column, int y, int width = 136) {
  return {column + 8, y, width, 10};
}

// Frames come first. Inside each frame the option rows step by 12, starting 12 below the frame's
// top, so the torque radios sit at 18, 30 and 42. The two unit labels at the end sit just to the
// right of the voltage box (ending at 64) and the timeout box (ending at 230).
constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    Frame("サーボトルク", {kLeft, 6, kHalf, 62}),
    Frame("音声認識", {kRight, 6, kHalf, 40}),
    Frame("人感センサーによる向き制御", {kRight, 50, kHalf, 40}),
    Frame("電圧監視", {kLeft, 72, kHalf, 88}),
    Frame("タイムアウト監視", {kRight, 94, kHalf, 66}),
    Frame("アイドリング時の目の色", {kLeft, kEyeTop, 318, 50}),

    Button(kCloseButton, "閉じる", {264, 254, 60, 14}),
    Disabled(Hidden(CheckBox(kUnusedCompanionCheck, "ソランモード", {140, 256, 60, 10}))),
    Button(kLoadButton, "読込み", {kLeft, 254, 60, 14}),
    Disabled(Button(kWriteButton, "書出し", {kLeft + 64, 254, 60, 14})),

    FirstRadio(kTorqueOnRadio, "オン(標準)", Option(kLeft, 18)),
    Radio(kTorqueOffRadio, "オフ(脱力化)", Option(kLeft, 30)),
    Disabled(Radio(kIdleOffRadio, "アイドリングオフ\n(徐立ちポーズ)", {kLeft + 8, 42, 136, 18})),

    FirstRadio(kVoiceOnRadio, "行う(標準)", Option(kRight, 18)),
    Radio(kVoiceOffRadio, "行わない", Option(kRight, 30)),

    FirstRadio(kVoltageStandardRadio, "監視する(標準)", Option(kLeft, 84)),
    Radio(kVoltageOffRadio, "監視しない", Option(kLeft, 96)),
    Radio(kVoltageCustomRadio, "任意の電圧で監視", Option(kLeft, 108)),
    Disabled(DigitsEdit(kVoltageBox, {kLeft + 18, 120, 40, 12})),
    Disabled(CheckBox(kWarningCheck, "電圧低下警告", {kLeft + 8, 140, 68, 10})),
    Disabled(FirstRadio(kWarning2200Radio, "2200", {kLeft + 80, 140, 32, 10})),
    Disabled(Radio(kWarning2100Radio, "2100", {kLeft + 116, 140, 32, 10})),

    FirstRadio(kTimeoutStandardRadio, "監視する(標準)", Option(kRight, 106)),
    Radio(kTimeoutOffRadio, "監視しない", Option(kRight, 118)),
    Radio(kTimeoutCustomRadio, "任意の時間で監視", Option(kRight, 130)),
    Disabled(DigitsEdit(kTimeoutBox, {kRight + 18, 142, 44, 12})),

    FirstRadio(kSensorOnRadio, "行う(標準)", Option(kRight, 62)),
    Radio(kSensorOffRadio, "行わない", Option(kRight, 74)),

    CheckBox(kStandardColourCheck, "橙色(標準)", {kLeft + 8, kEyeTop + 14, 66, 10}),
    CheckBox(kEnergySavingCheck, "省エネ(輝度減)", {kLeft + 78, kEyeTop + 14, 78, 10}),
    Button(kColourButton, "任意色設定", {kLeft + 160, kEyeTop + 12, 56, 14}),
    // The colour the program holds, beside the button that picks one.
    Swatch(kColourSwatch, {kLeft + 219, kEyeTop + 13, 14, 12}),
    CheckBox(kNoBlinkCheck, "点滅なし", {kLeft + 240, kEyeTop + 14, 60, 10}),
    DropDown(kPatternList, {kLeft + 8, kEyeTop + 30, 92, 12}),
    // Lies over the list's face until a pattern is chosen.
    Label(kPatternPlaceholder, " パターン表示", {kLeft + 12, kEyeTop + 32, 70, 8}),
    CheckBox(kSymmetricCheck, "左右対称", {kLeft + 108, kEyeTop + 31, 60, 10}),

    FirstRadio(kStandardEditionRadio, "通常版", {kLeft + 8, kEditionTop, 100, 10}),
    Radio(kAddOn2EditionRadio, "ネルカのミルテ２", {kLeft + 112, kEditionTop, 100, 10}),
    Radio(kCompanionEditionRadio, "ソランモード", {kLeft + 216, kEditionTop, 100, 10}),
    Radio(kAddOn2DXEditionRadio, "ネルカのミルテ2DX", {kLeft + 8, kEditionTop + 12, 100, 10}),
    Radio(kRideEditionRadio, "ネルカライド", {kLeft + 112, kEditionTop + 12, 100, 10}),
    Radio(kAddOnLinkEditionRadio, "ミルテリンク", {kLeft + 216, kEditionTop + 12, 100, 10}),

    Label("(1ボルト=310)", {kLeft + 62, 122, 70, 8}),
    Label("(1分=3600)", {kRight + 66, 144, 70, 8}),
});

// Tall enough for the buttons at 254, which are 14 high, plus a 6 margin.
constexpr ui::DialogTemplate kProgram{
    .id = kProgramDialogId,
    .title = "メインプログラム編集ダイアログ",
    .rect = {0, 0, 330, 274},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
};

}  // namespace

const ui::DialogTemplate& ProgramDialogTemplate() { return kProgram; }

}  // namespace zelvan::resources
