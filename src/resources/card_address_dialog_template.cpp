/*
 * Lays out the window where the card's host name or IP address, with an optional port, is typed
 * and checked; every width and button position is derived from kWidth.
 */
#include <array>

#include "resources/card_address_ids.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"

namespace zelvan::resources {

namespace {

using namespace build;
using namespace card_address_ids;

// With kWidth 260 the label, box and result line span 246 units from x 7, OK starts at 142 and
// Cancel at 199, ending at 253, which leaves the same 7-unit margin on the right.
constexpr int kWidth = 260;

constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    Label("FlashAirのホスト名またはIPアドレス(:ポート番号)", {7, 7, kWidth - 14, 8}),
    Edit(kAddressBox, {7, 18, kWidth - 14, 12}),
    Button(kCheckButton, "接続を確かめる", {7, 36, 72, 14}),
    // Two lines: a failure's own words follow the message in brackets.
    Label(kResultText, "", {7, 55, kWidth - 14, 18}),
    DefaultButton(1, "OK", {kWidth - 118, 78, 54, 14}),
    Button(2, "キャンセル", {kWidth - 61, 78, 54, 14}),
});

constexpr ui::DialogTemplate kCardAddress{
    .id = kCardAddressDialogId,
    .title = "FlashAirの接続先",
    .rect = {0, 0, kWidth, 98},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
};

}  // namespace

const ui::DialogTemplate& CardAddressDialogTemplate() { return kCardAddress; }

}  // namespace zelvan::resources
