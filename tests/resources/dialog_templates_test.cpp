/*
 * Checks the built-in dialog templates: each dialog's number, title and font, its controls' kinds
 * and captions, which controls start disabled or hidden, the tab order, the radio groups and the
 * layout geometry. The helpers walk a template's controls in template order. ExpectControls looks
 * controls up by ID, CaptionsOf and ExpectCaptions gather captions of one kind, TabOrder keeps the
 * interactive controls, and RadioGroups splits the radio buttons at group starts. Inside and
 * Overlap compare DialogRect rectangles, and the last tests use them to check that frames hold
 * their members and that controls stay inside the window and apart.
 */
#include "resources/dialog_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelvan::resources {
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogRect;
using ui::DialogTemplate;

// One row to verify: a control ID, its kind and its exact caption.
struct Expected {
  int id;
  ControlKind kind;
  std::string_view caption;
};

// Short aliases for the control kinds, so the expectation tables stay readable.
constexpr auto kPush = ControlKind::PushButton;
constexpr auto kDefault = ControlKind::DefaultPushButton;
constexpr auto kCheck = ControlKind::AutoCheckBox;
constexpr auto kRadio = ControlKind::AutoRadioButton;
constexpr auto kEdit = ControlKind::EditBox;
constexpr auto kList = ControlKind::DropDownList;
constexpr auto kLabel = ControlKind::StaticLabel;

// Find returns null for an unknown ID. The ASSERT then leaves only this helper, so the remaining
// rows of that call go unchecked while the test goes on.
void ExpectControls(const DialogTemplate& dialog, std::initializer_list<Expected> expected) {
  for (const auto& e : expected) {
    const ControlTemplate* control = dialog.Find(e.id);
    ASSERT_NE(control, nullptr) << "dialog " << dialog.id << " control " << e.id;
    EXPECT_EQ(control->kind, e.kind) << "control " << e.id;
    EXPECT_EQ(control->caption, e.caption) << "control " << e.id;
  }
}

// Keeps template order and duplicates.
std::vector<std::string_view> CaptionsOf(const DialogTemplate& dialog, ControlKind kind) {
  std::vector<std::string_view> captions;
  for (const auto& control : dialog.controls) {
    if (control.kind == kind) captions.push_back(control.caption);
  }
  return captions;
}

// Checks only that each caption is present; order and extra captions are ignored.
void ExpectCaptions(const DialogTemplate& dialog, ControlKind kind,
                    std::initializer_list<std::string_view> expected) {
  const auto captions = CaptionsOf(dialog, kind);
  for (auto caption : expected) {
    EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end())
        << "dialog " << dialog.id << " lacks \"" << caption << "\"";
  }
}

// Interactive controls in template order, which is the tab order.
std::vector<int> TabOrder(const DialogTemplate& dialog) {
  std::vector<int> ids;
  for (const auto& control : dialog.controls) {
    // Labels, group boxes, spin buttons and icons never take focus. Every other kind counts,
    // including edit boxes, lists and colour swatches.
    const bool interactive =
        control.kind != ControlKind::StaticLabel && control.kind != ControlKind::GroupBox &&
        control.kind != ControlKind::SpinButton && control.kind != ControlKind::Icon;
    if (interactive) ids.push_back(control.id);
  }
  return ids;
}

// Radio groups as lists of IDs: a group runs from a group start to the next one.
std::vector<std::vector<int>> RadioGroups(const DialogTemplate& dialog) {
  std::vector<std::vector<int>> groups;
  // open means a radio group is in progress.
  bool open = false;
  for (const auto& control : dialog.controls) {
    // A group start on any control closes the group, even on a non-radio one. For example, radios
    // 1045, 1046 and 1067, then a group start at 1056, give {1045, 1046, 1067} and {1056, 1057}.
    // Radios that follow non-radio controls without a group start stay in the same group.
    if (control.groupStart) open = false;
    if (control.kind != ControlKind::AutoRadioButton) continue;
    if (!open) groups.emplace_back();
    open = true;
    groups.back().push_back(control.id);
  }
  return groups;
}

// The twenty value boxes for ID2 to ID21 are even IDs from 1004 to 1042. Each box's spin button is
// box + 1.
const std::vector<int> kServoBoxes = {1004, 1006, 1008, 1010, 1012, 1014, 1016, 1018, 1020, 1022,
                                      1024, 1026, 1028, 1030, 1032, 1034, 1036, 1038, 1040, 1042};

TEST(MainWindowTemplate, HasTitleFontAndEveryCommandControl) {
  const auto& dialog = MainWindowTemplate();
  EXPECT_EQ(dialog.id, 102);
  EXPECT_EQ(dialog.title, "ネルカ設定ファイルエディター");
  EXPECT_EQ(dialog.fontName, "MS UI Gothic");
  EXPECT_EQ(dialog.fontPoints, 9);
  ExpectControls(dialog, {{2, kPush, "閉じる"},
                          {4, kPush, "読込み"},
                          {5, kPush, "書出し"},
                          {6, kPush, "標準値に戻す"},
                          {7, kPush, "初期化設定"},
                          {8, kPush, "メインプログラム"},
                          {9, kPush, "サーボログ読込み"},
                          {10, kPush, "リモート送信"},
                          {11, kPush, "キャプチャー"},
                          {12, kPush, "設定値取込"},
                          {13, kPush, "起動プログラム"},
                          {1044, kRadio, "原点補正値"},
                          {1045, kRadio, "稼働範囲下限値"},
                          {1046, kRadio, "稼働範囲上限値"},
                          {1003, kCheck, "変更範囲制限"},
                          {1047, kCheck, "リモート接続"},
                          {1048, kCheck, "FlashAir"},
                          {1000, kEdit, ""}});
  // Save, remote send, capture, 12 and 13 must start disabled.
  for (int id : {5, 10, 11, 12, 13}) EXPECT_TRUE(dialog.Find(id)->disabled) << id;
  for (int id : {2, 4, 6, 7, 8, 9, 1003, 1044, 1047, 1048}) {
    EXPECT_FALSE(dialog.Find(id)->disabled) << id;
  }
}

TEST(MainWindowTemplate, EveryValueBoxHasItsSpinAndLabels) {
  const auto& dialog = MainWindowTemplate();
  for (int box : kServoBoxes) {
    const ControlTemplate* edit = dialog.Find(box);
    const ControlTemplate* spin = dialog.Find(box + 1);
    ASSERT_TRUE(edit && spin) << box;
    EXPECT_EQ(edit->kind, ControlKind::EditBox);
    // Any character can be typed, so entries such as "+5" or "-451" are only rejected on send.
    EXPECT_FALSE(edit->digitsOnly) << "any character can be typed into " << box;
    EXPECT_EQ(spin->kind, ControlKind::SpinButton);
    // Each spin button names its box as buddy, and 1001 does so for the 1000 edit box.
    EXPECT_EQ(spin->buddy, box);
  }
  EXPECT_EQ(dialog.Find(1001)->buddy, 1000);
  // The labels are checked for presence only, not position or count.
  ExpectCaptions(dialog, kLabel,
                 {"アッテネーター(音声)",
                  "ID2(股横回転)",
                  "ID3(股縦回転)",
                  "ID4(ヒザ)",
                  "ID5(足首縦回転)",
                  "ID6(足首横回転)",
                  "ID7(股横回転)",
                  "ID8(股縦回転)",
                  "ID9(ヒザ)",
                  "ID10(足首縦回転)",
                  "ID11(足首横回転)",
                  "ID12(腰旋回)",
                  "ID13(首旋回)",
                  "ID14(横回転)",
                  "ID15(縦回転)",
                  "ID16(肩縦回転)",
                  "ID17(肩横回転)",
                  "ID18(ヒジ)",
                  "ID19(肩縦回転)",
                  "ID20(肩横回転)",
                  "ID21(ヒジ)",
                  "声\n小\n大",
                  "足\n開\n閉",
                  "足\n後\n前",
                  "足\n畳\n伸",
                  "ﾂﾏ先\n上\n下",
                  "足外側\n上方向\n下方向",
                  "足\n閉\n開",
                  "足\n前\n後",
                  "足\n伸\n畳",
                  "ﾂﾏ先\n下\n上",
                  "足外側\n下方向\n上方向",
                  "上半身\n右\n左",
                  "顔\n左\n右",
                  "頭\n左\n右",
                  "顔\n下\n上",
                  "腕\n前\n後",
                  "腕\n下\n上",
                  "腕\n縮\n伸",
                  "腕\n後\n前",
                  "腕\n上\n下",
                  "腕\n伸\n縮",
                  "サーボの値は1/10度単位で指定して下さい。スピンボタンの右側の文字は隣のスピン"
                  "ボタンを押すとその方向に補正される事を表します。\n「左右」はネルカから見た方向"
                  "です。"});
}

TEST(MainWindowTemplate, TabOrderFollowsTheCommandsThenTheServos) {
  // The order runs from the command controls through the twenty servo boxes to FlashAir, 12 and
  // 13. 1080 appears here but is not in the control table above, so its kind is not checked. The
  // spin buttons are skipped by TabOrder.
  std::vector<int> expected = {2, 1044, 1045, 1046, 1003, 4,    5, 9,
                               6, 1047, 10,   1080, 11,   1000, 8, 7};
  expected.insert(expected.end(), kServoBoxes.begin(), kServoBoxes.end());
  expected.insert(expected.end(), {1048, 12, 13});
  EXPECT_EQ(TabOrder(MainWindowTemplate()), expected);
  // The main window has exactly one radio group.
  EXPECT_EQ(RadioGroups(MainWindowTemplate()), (std::vector<std::vector<int>>{{1044, 1045, 1046}}));
}

TEST(AboutDialogTemplate, ShowsNameVersionAndOk) {
  const auto& dialog = AboutDialogTemplate();
  EXPECT_EQ(dialog.id, 100);
  EXPECT_EQ(dialog.title, "バージョン情報 Zelvan");
  ExpectControls(dialog, {{1, kDefault, "OK"}});
  ExpectCaptions(dialog, kLabel, {"Zelvan, Version 4.20"});
  // Besides the version label, at least one label must contain exactly one line break.
  const auto labels = CaptionsOf(dialog, kLabel);
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](std::string_view caption) {
    return std::count(caption.begin(), caption.end(), '\n') == 1;
  })) << "a second label of two lines";
  // Exactly one icon control.
  EXPECT_EQ(CaptionsOf(dialog, ControlKind::Icon).size(), 1u);
}

TEST(CharaDialogTemplate, FourRadiosInOneGroupAndTheButtons) {
  const auto& dialog = CharaDialogTemplate();
  EXPECT_EQ(dialog.id, 129);
  EXPECT_EQ(dialog.title, "初期化設定ダイアログ");
  ExpectControls(dialog, {{1002, kRadio, "未決定"},
                          {1003, kRadio, "やんちゃ"},
                          {1004, kRadio, "ノーマル"},
                          {1005, kRadio, "脳天気"},
                          {4, kPush, "読込み"},
                          {5, kPush, "書出し"},
                          {2, kPush, "閉じる"}});
  ExpectCaptions(dialog, kLabel, {"(初期化)"});
  EXPECT_TRUE(dialog.Find(5)->disabled);
  // The four radios form a single group, and they come first in the tab order.
  EXPECT_EQ(RadioGroups(dialog), (std::vector<std::vector<int>>{{1002, 1003, 1004, 1005}}));
  EXPECT_EQ(TabOrder(dialog), (std::vector<int>{1002, 1003, 1004, 1005, 4, 5, 2}));
}

TEST(ProgramDialogTemplate, EveryOptionControlWithItsGroup) {
  const auto& dialog = ProgramDialogTemplate();
  EXPECT_EQ(dialog.id, 130);
  EXPECT_EQ(dialog.title, "メインプログラム編集ダイアログ");
  ExpectControls(dialog, {{2, kPush, "閉じる"},
                          {1055, kCheck, "ソランモード"},
                          {4, kPush, "読込み"},
                          {5, kPush, "書出し"},
                          {1045, kRadio, "オン(標準)"},
                          {1046, kRadio, "オフ(脱力化)"},
                          {1067, kRadio, "アイドリングオフ\n(徐立ちポーズ)"},
                          {1056, kRadio, "行う(標準)"},
                          {1057, kRadio, "行わない"},
                          {1047, kRadio, "監視する(標準)"},
                          {1048, kRadio, "監視しない"},
                          {1049, kRadio, "任意の電圧で監視"},
                          {1050, kEdit, ""},
                          {1062, kCheck, "電圧低下警告"},
                          {1063, kRadio, "2200"},
                          {1064, kRadio, "2100"},
                          {1051, kRadio, "監視する(標準)"},
                          {1052, kRadio, "監視しない"},
                          {1053, kRadio, "任意の時間で監視"},
                          {1054, kEdit, ""},
                          {1058, kRadio, "行う(標準)"},
                          {1059, kRadio, "行わない"},
                          {1060, kCheck, "橙色(標準)"},
                          {1061, kCheck, "省エネ(輝度減)"},
                          {6, kPush, "任意色設定"},
                          {1079, ControlKind::ColourSwatch, ""},
                          {1065, kCheck, "点滅なし"},
                          {1070, kList, ""},
                          {1072, kLabel, " パターン表示"},
                          {1066, kCheck, "左右対称"},
                          {1073, kRadio, "通常版"},
                          {1074, kRadio, "ネルカのミルテ２"},
                          {1075, kRadio, "ソランモード"},
                          {1076, kRadio, "ネルカのミルテ2DX"},
                          {1077, kRadio, "ネルカライド"},
                          {1078, kRadio, "ミルテリンク"}});
  // 1055 is both hidden and disabled.
  EXPECT_TRUE(dialog.Find(1055)->hidden);
  for (int id : {1055, 5, 1067, 1050, 1062, 1063, 1064, 1054}) {
    EXPECT_TRUE(dialog.Find(id)->disabled) << id;
  }
  // Unlike the servo boxes, the two value boxes accept digits only.
  EXPECT_TRUE(dialog.Find(1050)->digitsOnly);
  EXPECT_TRUE(dialog.Find(1054)->digitsOnly);
  ExpectCaptions(dialog, kLabel, {"(1ボルト=310)", "(1分=3600)"});
  // Seven groups, in template order.
  EXPECT_EQ(RadioGroups(dialog),
            (std::vector<std::vector<int>>{{1045, 1046, 1067},
                                           {1056, 1057},
                                           {1047, 1048, 1049},
                                           {1063, 1064},
                                           {1051, 1052, 1053},
                                           {1058, 1059},
                                           {1073, 1074, 1075, 1076, 1077, 1078}}));
  // The colour swatch and the drop-down list are focusable, so they take places in the tab order.
  EXPECT_EQ(
      TabOrder(dialog),
      (std::vector<int>{2,    1055, 4,    5,    1045, 1046, 1067, 1056, 1057, 1047, 1048, 1049,
                        1050, 1062, 1063, 1064, 1051, 1052, 1053, 1054, 1058, 1059, 1060, 1061,
                        6,    1079, 1065, 1070, 1066, 1073, 1074, 1075, 1076, 1077, 1078}));
}

TEST(ServoSelectDialogTemplate, OneCheckBoxPerServoAndOkCancel) {
  const auto& dialog = ServoSelectDialogTemplate();
  EXPECT_EQ(dialog.id, 131);
  EXPECT_EQ(dialog.title, "サーボログ適応サーボ選択");
  ExpectControls(dialog, {{1004, kCheck, "ID2(股横回転)"},
                          {1012, kCheck, "ID6(足首横回転)"},
                          {1024, kCheck, "ID12(腰旋回)"},
                          {1042, kCheck, "ID21(ヒジ)"},
                          {1, kDefault, "OK"},
                          {2, kPush, "キャンセル"}});
  // The servo check boxes reuse the main window's box IDs, followed by OK and Cancel.
  std::vector<int> expected = kServoBoxes;
  expected.insert(expected.end(), {1, 2});
  EXPECT_EQ(TabOrder(dialog), expected);
  ExpectCaptions(dialog, kLabel,
                 {"サーボログを適応するサーボを選択してください。\n適応するサーボにチェックを付けて"
                  "OKボタンを押して下さい。"});
}

// Which frame each control lies in, from the frame captions and the IDs.
struct Membership {
  // frames maps each group box caption to the IDs it must enclose.
  const DialogTemplate* dialog;
  std::map<std::string_view, std::vector<int>> frames;
};

// The comparison is inclusive, so an inner rectangle may touch or equal the outer one.
bool Inside(const DialogRect& inner, const DialogRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so touching edges are no overlap. For {0,0,10,10} and {10,0,5,5}, 10
// < 10 fails.
bool Overlap(const DialogRect& a, const DialogRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(DialogTemplates, GroupBoxesFrameTheirControls) {
  // Among the main window's boxes, ID12's box 1024 and its spin 1025 appear in no frame, so they
  // must overlap no frame.
  const Membership memberships[] = {
      {&MainWindowTemplate(),
       {{"右足サーボ", {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013}},
        {"左足サーボ", {1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023}},
        {"頭サーボ", {1026, 1027, 1028, 1029, 1030, 1031}},
        {"右手サーボ", {1032, 1033, 1034, 1035, 1036, 1037}},
        {"左手サーボ", {1038, 1039, 1040, 1041, 1042, 1043}}}},
      {&ProgramDialogTemplate(),
       {{"サーボトルク", {1045, 1046, 1067}},
        {"音声認識", {1056, 1057}},
        {"電圧監視", {1047, 1048, 1049, 1050, 1062, 1063, 1064}},
        {"タイムアウト監視", {1051, 1052, 1053, 1054}},
        {"人感センサーによる向き制御", {1058, 1059}},
        {"アイドリング時の目の色", {1060, 1061, 6, 1079, 1065, 1070, 1072, 1066}}}},
      {&ServoSelectDialogTemplate(),
       {{"右足サーボ", {1004, 1006, 1008, 1010, 1012}},
        {"左足サーボ", {1014, 1016, 1018, 1020, 1022}},
        {"頭サーボ", {1026, 1028, 1030}},
        {"右手サーボ", {1032, 1034, 1036}},
        {"左手サーボ", {1038, 1040, 1042}}}},
  };
  for (const auto& membership : memberships) {
    const DialogTemplate& dialog = *membership.dialog;
    std::set<int> framed;
    for (const auto& frame : dialog.controls) {
      if (frame.kind != ControlKind::GroupBox) continue;
      const auto members = membership.frames.find(frame.caption);
      // Every group box caption in a dialog must have an entry in the map.
      ASSERT_NE(members, membership.frames.end()) << frame.caption;
      for (int id : members->second) {
        EXPECT_TRUE(Inside(dialog.Find(id)->rect, frame.rect))
            << "dialog " << dialog.id << ": " << id << " outside " << frame.caption;
        framed.insert(id);
      }
    }
    // Nothing else sits inside a frame it does not belong to.
    for (const auto& control : dialog.controls) {
      // Controls with ui::kStaticId and the listed members are exempt; any other control touching
      // a frame fails.
      if (control.id == ui::kStaticId || framed.count(control.id)) continue;
      for (const auto& frame : dialog.controls) {
        if (frame.kind == ControlKind::GroupBox) {
          EXPECT_FALSE(Overlap(control.rect, frame.rect))
              << "dialog " << dialog.id << ": " << control.id << " overlaps " << frame.caption;
        }
      }
    }
  }
}

TEST(DialogTemplates, ControlsFitTheWindowAndDoNotOverlap) {
  for (int id : AllDialogIds()) {
    const DialogTemplate* dialog = FindDialogTemplate(id);
    ASSERT_NE(dialog, nullptr) << id;
    // Control rectangles are compared with a rectangle at 0,0 of the dialog's own width and
    // height.
    const DialogRect window{0, 0, dialog->rect.width, dialog->rect.height};
    for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
      const ControlTemplate& a = dialog->controls[i];
      EXPECT_TRUE(Inside(a.rect, window)) << "dialog " << id << " control " << i;
      // Group boxes are checked only for fitting the window, since they enclose other controls.
      if (a.kind == ControlKind::GroupBox) continue;
      for (std::size_t j = i + 1; j < dialog->controls.size(); ++j) {
        const ControlTemplate& b = dialog->controls[j];
        if (b.kind == ControlKind::GroupBox) continue;
        // The pattern label lies over the list's face on purpose.
        if (a.id == 1070 && b.id == 1072) continue;
        // A hidden control, such as 1055, may share space with others.
        if (b.hidden || a.hidden) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect))
            << "dialog " << id << ": \"" << a.caption << "\" (" << a.id << ") and \"" << b.caption
            << "\" (" << b.id << ")";
      }
    }
  }
}

TEST(DialogTemplates, FoundByNumber) {
  EXPECT_EQ(FindDialogTemplate(102), &MainWindowTemplate());
  EXPECT_EQ(FindDialogTemplate(131), &ServoSelectDialogTemplate());
  // Number 101 has no template, so the lookup gives null.
  EXPECT_EQ(FindDialogTemplate(101), nullptr);
}

}  // namespace
}  // namespace zelvan::resources
