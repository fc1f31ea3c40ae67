/*
 * Lays out the dialog that asks which servos take values from a servo log: five frames in the main
 * window's arrangement, a two-line instruction, one check box per servo ID 2 to 21, and OK and
 * cancel buttons. The check boxes take their IDs from kServoChecks in index order, so each caption
 * must stay at the same index as its servo; the code that reads the choices indexes kServoChecks
 * by row.
 */
#include <array>

#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/servo_select_ids.h"

namespace zelvan::resources {

namespace {

using namespace build;
using servo_select_ids::kServoChecks;

// The same arrangement as the main window: the robot's right side on the viewer's left.
constexpr int kRight = 6;
// Columns are 98 apart, a 92 frame plus a 6 gap, so the window is 202 + 92 + 6 = 300 wide.
constexpr int kCentre = 104;
constexpr int kLeft = 202;
constexpr int kColumnWidth = 92;
// Arm frames start below the instruction, which ends at 22; leg frames start at 82, 2 below the
// arm frames' end at 28 + 52 = 80.
constexpr int kArmTop = 28;
constexpr int kLegTop = 82;
constexpr int kStep = 12;

// Indents 8, skips 12 for the caption and steps 12 per row: Check(kLeft, kLegTop, 4) = {210, 142,
// 80, 10}, inside the leg frame, which ends at 158.
constexpr ui::DialogRect Check(int column, int top, int index) {
  return {column + 8, top + 12 + index * kStep, kColumnWidth - 12, 10};
}

// The check boxes follow in servo-ID order, so tabbing runs from ID2 to ID21 and then to OK. The
// ID12 box sits in the centre column at the leg rows, where no frame is drawn.
constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    Frame("右足サーボ", {kRight, kLegTop, kColumnWidth, 5 * kStep + 16}),
    Frame("左足サーボ", {kLeft, kLegTop, kColumnWidth, 5 * kStep + 16}),
    Frame("頭サーボ", {kCentre, kArmTop, kColumnWidth, 3 * kStep + 16}),
    Frame("右手サーボ", {kRight, kArmTop, kColumnWidth, 3 * kStep + 16}),
    Frame("左手サーボ", {kLeft, kArmTop, kColumnWidth, 3 * kStep + 16}),
    Label("サーボログを適応するサーボを選択してください。\n"
          "適応するサーボにチェックを付けてOKボタンを押して下さい。",
          {8, 6, 286, 16}),
    CheckBox(kServoChecks[0], "ID2(股横回転)", Check(kRight, kLegTop, 0)),
    CheckBox(kServoChecks[1], "ID3(股縦回転)", Check(kRight, kLegTop, 1)),
    CheckBox(kServoChecks[2], "ID4(ヒザ)", Check(kRight, kLegTop, 2)),
    CheckBox(kServoChecks[3], "ID5(足首縦回転)", Check(kRight, kLegTop, 3)),
    CheckBox(kServoChecks[4], "ID6(足首横回転)", Check(kRight, kLegTop, 4)),
    CheckBox(kServoChecks[5], "ID7(股横回転)", Check(kLeft, kLegTop, 0)),
    CheckBox(kServoChecks[6], "ID8(股縦回転)", Check(kLeft, kLegTop, 1)),
    CheckBox(kServoChecks[7], "ID9(ヒザ)", Check(kLeft, kLegTop, 2)),
    CheckBox(kServoChecks[8], "ID10(足首縦回転)", Check(kLeft, kLegTop, 3)),
    CheckBox(kServoChecks[9], "ID11(足首横回転)", Check(kLeft, kLegTop, 4)),
    CheckBox(kServoChecks[10], "ID12(腰旋回)", Check(kCentre, kLegTop, 0)),
    CheckBox(kServoChecks[11], "ID13(首旋回)", Check(kCentre, kArmTop, 0)),
    CheckBox(kServoChecks[12], "ID14(横回転)", Check(kCentre, kArmTop, 1)),
    CheckBox(kServoChecks[13], "ID15(縦回転)", Check(kCentre, kArmTop, 2)),
    CheckBox(kServoChecks[14], "ID16(肩縦回転)", Check(kRight, kArmTop, 0)),
    CheckBox(kServoChecks[15], "ID17(肩横回転)", Check(kRight, kArmTop, 1)),
    CheckBox(kServoChecks[16], "ID18(ヒジ)", Check(kRight, kArmTop, 2)),
    CheckBox(kServoChecks[17], "ID19(肩縦回転)", Check(kLeft, kArmTop, 0)),
    CheckBox(kServoChecks[18], "ID20(肩横回転)", Check(kLeft, kArmTop, 1)),
    CheckBox(kServoChecks[19], "ID21(ヒジ)", Check(kLeft, kArmTop, 2)),
    DefaultButton(1, "OK", {kLeft - 16, 164, 52, 14}),
    Button(2, "キャンセル", {kLeft + 40, 164, 52, 14}),
});

// OK and cancel end at 164 + 14 = 178, so a height of 184 leaves a 6 margin.
constexpr ui::DialogTemplate kServoSelect{
    .id = kServoSelectDialogId,
    .title = "サーボログ適応サーボ選択",
    .rect = {0, 0, kLeft + kColumnWidth + 6, 184},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
};

}  // namespace

const ui::DialogTemplate& ServoSelectDialogTemplate() { return kServoSelect; }

}  // namespace zelvan::resources
