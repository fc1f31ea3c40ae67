/*
 * Builds the main editor window's template at compile time. BuildControls joins five frames, the
 * command controls, four controls for each of the twenty servos and a short tail into one array,
 * whose order is also the tab and stacking order. Each servo's place comes from kServoCells and
 * its control IDs from kServoControls, paired by index, so both arrays must stay in servo-ID order
 * from 2 to 21. ServoLabel lets other code name a servo by its ID with the same caption text the
 * window shows.
 */
#include <array>

#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/main_window_ids.h"
#include "resources/message_ids.h"
#include "ui/dialog_controller.h"

namespace zelvan::resources {

namespace {

using namespace build;
using namespace main_window_ids;

// One servo's row in the window: the body-part label, the three-line direction label, and the
// top-left corner of the row. Its box and spin button come from kServoControls.
struct ServoCell {
  std::string_view label;
  std::string_view direction;
  // The row's top-left corner; BuildControls offsets the box, spin button and both labels from it.
  int x;
  int y;
};

// Columns seen from the front: the robot's right side on the viewer's left.
constexpr int kRightColumn = 4;
// Columns are 158 apart: a 152-wide frame plus a 6 gap, and the button column follows the left
// column the same way (320 + 158 = 478).
constexpr int kCentreColumn = 162;
constexpr int kLeftColumn = 320;
constexpr int kButtonColumn = 478;
// A row is a little more than its three-line direction label, so the words of one label stand
// apart from those of the rows above and below and are read beside their own spin button.
constexpr int kRowHeight = 30;
// Leg frames start at 112, just under the arm frames, which end at 4 + 104 = 108.
constexpr int kArmTop = 4;
constexpr int kLegTop = 112;
// Skips 10 for the frame's caption, then steps one row height per index: Row(kLegTop, 2) = 112 +
// 10 + 60 = 182.
constexpr int Row(int top, int index) { return top + 10 + index * kRowHeight; }

// In the order of every servo loop (servo ID 2 to 21), which is also the tab order.
constexpr std::array kServoCells = std::to_array<ServoCell>({
    {"ID2(股横回転)", "足\n開\n閉", kRightColumn, Row(kLegTop, 0)},
    {"ID3(股縦回転)", "足\n後\n前", kRightColumn, Row(kLegTop, 1)},
    {"ID4(ヒザ)", "足\n畳\n伸", kRightColumn, Row(kLegTop, 2)},
    {"ID5(足首縦回転)", "ﾂﾏ先\n上\n下", kRightColumn, Row(kLegTop, 3)},
    {"ID6(足首横回転)", "足外側\n上方向\n下方向", kRightColumn, Row(kLegTop, 4)},
    {"ID7(股横回転)", "足\n閉\n開", kLeftColumn, Row(kLegTop, 0)},
    {"ID8(股縦回転)", "足\n前\n後", kLeftColumn, Row(kLegTop, 1)},
    {"ID9(ヒザ)", "足\n伸\n畳", kLeftColumn, Row(kLegTop, 2)},
    {"ID10(足首縦回転)", "ﾂﾏ先\n下\n上", kLeftColumn, Row(kLegTop, 3)},
    {"ID11(足首横回転)", "足外側\n下方向\n上方向", kLeftColumn, Row(kLegTop, 4)},
    {"ID12(腰旋回)", "上半身\n右\n左", kCentreColumn, kLegTop},
    {"ID13(首旋回)", "顔\n左\n右", kCentreColumn, Row(kArmTop, 0)},
    {"ID14(横回転)", "頭\n左\n右", kCentreColumn, Row(kArmTop, 1)},
    {"ID15(縦回転)", "顔\n下\n上", kCentreColumn, Row(kArmTop, 2)},
    {"ID16(肩縦回転)", "腕\n前\n後", kRightColumn, Row(kArmTop, 0)},
    {"ID17(肩横回転)", "腕\n下\n上", kRightColumn, Row(kArmTop, 1)},
    {"ID18(ヒジ)", "腕\n縮\n伸", kRightColumn, Row(kArmTop, 2)},
    {"ID19(肩縦回転)", "腕\n後\n前", kLeftColumn, Row(kArmTop, 0)},
    {"ID20(肩横回転)", "腕\n上\n下", kLeftColumn, Row(kArmTop, 1)},
    {"ID21(ヒジ)", "腕\n伸\n縮", kLeftColumn, Row(kArmTop, 2)},
});

// Only the lengths are checked; pairing each cell with its IDs still relies on both arrays keeping
// servo-ID order.
static_assert(kServoCells.size() == kServoControls.size());

// Placed through kTail in the centre column, below the waist cell and above the attenuator.
constexpr std::string_view kServoNote =
    "サーボの値は1/10度単位で指定して下さい。スピンボタンの右側の文字は隣のスピンボタンを押すと"
    "その方向に補正される事を表します。\n「左右」はネルカから見た方向です。";

// Three or five rows plus 14 for the caption and bottom edge: 104 for the arms and 164 for the
// legs, so the leg frames end at 276 inside the 280-high window.
constexpr int kArmFrameHeight = 3 * kRowHeight + 14;
constexpr int kLegFrameHeight = 5 * kRowHeight + 14;
constexpr int kColumnWidth = 152;

// Frames first: later controls lie above them and take the clicks.
constexpr std::array kFrames = std::to_array<ui::ControlTemplate>({
    Frame("右手サーボ", {kRightColumn, kArmTop, kColumnWidth, kArmFrameHeight}),
    Frame("頭サーボ", {kCentreColumn, kArmTop, kColumnWidth, kArmFrameHeight}),
    Frame("左手サーボ", {kLeftColumn, kArmTop, kColumnWidth, kArmFrameHeight}),
    Frame("右足サーボ", {kRightColumn, kLegTop, kColumnWidth, kLegFrameHeight}),
    Frame("左足サーボ", {kLeftColumn, kLegTop, kColumnWidth, kLegFrameHeight}),
});

constexpr int kButtonWidth = 80;
constexpr ui::DialogRect ButtonAt(int y) { return {kButtonColumn, y, kButtonWidth, 14}; }
// Check boxes sit 2 in from the buttons' left edge and are 2 narrower, so their right edges line
// up with the buttons.
constexpr ui::DialogRect CheckAt(int y) { return {kButtonColumn + 2, y, kButtonWidth - 2, 10}; }

// The attenuator row and the value-set radios fill the centre column below the servo note, which
// ends at 144 + 56 = 200.
constexpr int kAttenuatorTop = 202;
constexpr int kValueSetTop = 234;

// From "閉じる" to the attenuator's controls, in tab order.
constexpr std::array kCommands = std::to_array<ui::ControlTemplate>({
    Button(ui::kIdCancel, "閉じる", ButtonAt(262)),
    FirstRadio(kOriginSetRadio, "原点補正値", {kCentreColumn + 6, kValueSetTop, 72, 10}),
    Radio(kLowerSetRadio, "稼働範囲下限値", {kCentreColumn + 6, kValueSetTop + 12, 72, 10}),
    Radio(kUpperSetRadio, "稼働範囲上限値", {kCentreColumn + 6, kValueSetTop + 24, 72, 10}),
    CheckBox(kRangeLimitCheck, "変更範囲制限", {kCentreColumn + 84, kValueSetTop, 66, 10}),
    Button(kReadButton, "読込み", ButtonAt(8)),
    Disabled(Button(kWriteButton, "書出し", ButtonAt(25))),
    Button(kServoLogButton, "サーボログ読込み", ButtonAt(135)),
    Button(kRestoreButton, "標準値に戻す", ButtonAt(59)),
    CheckBox(kRemoteCheck, "リモート接続", CheckAt(173)),
    Disabled(Button(kRemoteSendButton, "リモート送信", ButtonAt(186))),
    Disabled(CheckBox(kAutoSendCheck, "自動送信", CheckAt(222))),
    Disabled(Button(kCaptureButton, "キャプチャー", ButtonAt(152))),
    Label("アッテネーター(音声)", {kCentreColumn + 6, kAttenuatorTop + 9, 84, 8}),
    Edit(kAttenuatorBox, {kCentreColumn + 92, kAttenuatorTop + 7, 30, 12}),
    Spin(kAttenuatorSpin, kAttenuatorBox, {kCentreColumn + 122, kAttenuatorTop + 7, 10, 12}),
    Label("声\n小\n大", {kCentreColumn + 136, kAttenuatorTop + 1, 12, 24}),
    Button(kProgramButton, "メインプログラム", ButtonAt(114)),
    Button(kCharaButton, "初期化設定", ButtonAt(97)),
});

// Added after the servo controls, so they come last in tab order; their two buttons take the free
// slots at 42 and 80 in the button column.
constexpr std::array kTail = std::to_array<ui::ControlTemplate>({
    CheckBox(kFlashAirCheck, "FlashAir", CheckAt(207)),
    Disabled(Button(kImportButton, "設定値取込", ButtonAt(42))),
    Disabled(Button(kStartProgramButton, "起動プログラム", ButtonAt(80))),
    Label(kServoNote, {kCentreColumn + 6, kLegTop + kRowHeight + 2, kColumnWidth - 8, 56}),
});

// Must equal the number of controls the loop in BuildControls writes per servo; with the current
// arrays the total is 5 + 19 + 80 + 4 = 108.
constexpr std::size_t kControlsPerServo = 4;
constexpr std::size_t kControlCount =
    kFrames.size() + kCommands.size() + kServoCells.size() * kControlsPerServo + kTail.size();

// Fills the array in four runs, and next ends at kControlCount. For the first servo (ID2, x 4, y
// 122) the box lands at {76, 129}, its spin at {110, 129}, the name at {10, 131} and the direction
// text at {124, 123}.
constexpr std::array<ui::ControlTemplate, kControlCount> BuildControls() {
  std::array<ui::ControlTemplate, kControlCount> controls{};
  std::size_t next = 0;
  for (const auto& control : kFrames) controls[next++] = control;
  for (const auto& control : kCommands) controls[next++] = control;
  for (std::size_t i = 0; i < kServoCells.size(); ++i) {
    const ServoCell& cell = kServoCells[i];
    const ServoControls& ids = kServoControls[i];
    controls[next++] = Edit(ids.valueBox, {cell.x + 72, cell.y + 7, 34, 12});
    controls[next++] = Spin(ids.spinButton, ids.valueBox, {cell.x + 106, cell.y + 7, 10, 12});
    controls[next++] = Label(cell.label, {cell.x + 6, cell.y + 9, 64, 8});
    controls[next++] = Label(cell.direction, {cell.x + 120, cell.y + 1, 28, 24});
  }
  for (const auto& control : kTail) controls[next++] = control;
  return controls;
}

constexpr auto kControls = BuildControls();

constexpr std::array kMenu = std::to_array<ui::MenuItem>({
    {messages::kAboutItem, ui::kIdAboutCommand},
    {messages::kCardAddressItem, kCardAddressCommand},
    {messages::kHistoryItem, kHistoryCommand},
});

// Width 478 + 80 + 4 = 562: the button column, its buttons and a 4 margin.
constexpr ui::DialogTemplate kMainWindow{
    .id = kMainWindowId,
    .title = "ネルカ設定ファイルエディター",
    .rect = {0, 0, kButtonColumn + kButtonWidth + 4, 280},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
    .menu = kMenu,
};

}  // namespace

const ui::DialogTemplate& MainWindowTemplate() { return kMainWindow; }

std::string_view ServoLabel(int servoId) {
  // The cells are in the order of the servo IDs, from 2.
  constexpr int kFirstServo = 2;
  // IDs outside 2 to 21 give an empty view; for example 13 gives index 11 and the caption
  // "ID13(首旋回)".
  const int index = servoId - kFirstServo;
  if (index < 0 || index >= static_cast<int>(kServoCells.size())) return {};
  return kServoCells[static_cast<std::size_t>(index)].label;
}

}  // namespace zelvan::resources
