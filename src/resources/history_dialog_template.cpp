/*
 * Lays out the backup history window as a constant template: a backup table on top, then a
 * comparison table with three radios that pick the value set, a two-line note, and the restore and
 * close buttons. HistoryDialogTemplate returns the one static template.
 */
#include <array>

#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/history_dialog_ids.h"

namespace zelvan::resources {

namespace {

using namespace build;
using namespace history_dialog_ids;

constexpr int kWidth = 400;
// Both tables start at x 7, so 400 - 14 = 386 leaves a 7 margin on each side.
constexpr int kTableWidth = kWidth - 14;
// The backup table ends at 18 + 100 = 118, so the comparison part starts 6 below it.
constexpr int kComparisonTop = 124;

constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    Label("バックアップ(&L):", {7, 7, 120, 8}),
    ListView(kBackupTable, {7, 18, kTableWidth, 100}),
    Label("今のファイルとの違い(&D):", {7, kComparisonTop + 1, 120, 8}),
    FirstRadio(kOriginSetRadio, "原点補正値", {150, kComparisonTop, 70, 10}),
    Radio(kLowerSetRadio, "稼働範囲下限値", {225, kComparisonTop, 80, 10}),
    Radio(kUpperSetRadio, "稼働範囲上限値", {310, kComparisonTop, 80, 10}),
    ListView(kComparisonTable, {7, kComparisonTop + 13, kTableWidth, 88}),
    // Two lines: why a backup cannot be put back, or what could not be compared.
    Label(kNoteText, "", {7, kComparisonTop + 106, 260, 18}),
    Disabled(Button(kRestoreButton, "元に戻す", {kWidth - 118, kComparisonTop + 108, 54, 14})),
    Button(2, "閉じる", {kWidth - 61, kComparisonTop + 108, 54, 14}),
});

constexpr ui::DialogTemplate kHistory{
    .id = kHistoryDialogId,
    .title = "バックアップ履歴",
    .rect = {0, 0, kWidth, kComparisonTop + 130},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
};

}  // namespace

// Every call returns the same static object, so callers may keep the reference.
const ui::DialogTemplate& HistoryDialogTemplate() { return kHistory; }

}  // namespace zelvan::resources
