/*
 * Lays out the character settings window: a four-button radio group with the "(初期化)" note under
 * its first button, then the read, write and close buttons. Only the first radio starts a group,
 * so Tab stops on the group once. The write button starts disabled.
 */
#include <array>

#include "resources/chara_dialog_ids.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"

namespace zelvan::resources {

namespace {

using namespace build;
using namespace chara_dialog_ids;

// One radio group of four: "not decided" and the three characters (or "initialised").
constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    FirstRadio(kNotDecidedRadio, "未決定", {10, 12, 52, 10}),
    Label("(初期化)", {22, 24, 40, 8}),
    Radio(kMischievousRadio, "やんちゃ", {68, 12, 52, 10}),
    Radio(kNormalRadio, "ノーマル", {126, 12, 52, 10}),
    Radio(kCarefreeRadio, "脳天気", {184, 12, 46, 10}),
    Button(kReadButton, "読込み", {10, 42, 52, 14}),
    Disabled(Button(kWriteButton, "書出し", {68, 42, 52, 14})),
    Button(kCloseButton, "閉じる", {178, 42, 52, 14}),
});

// The 240-unit width leaves 10 units to the right of the close button and of the last radio (178 +
// 52 = 230, 184 + 46 = 230).
constexpr ui::DialogTemplate kChara{
    .id = kCharaDialogId,
    .title = "初期化設定ダイアログ",
    .rect = {0, 0, 240, 64},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
};

}  // namespace

const ui::DialogTemplate& CharaDialogTemplate() { return kChara; }

}  // namespace zelvan::resources
