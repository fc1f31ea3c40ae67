/*
 * Lays out the window shown while a card exchange runs, and tells the front end which of its
 * labels to fill. The two labels with ids start empty, and BusyDialogParts pairs their ids with
 * texts from the string table so the progress lines are written at run time.
 */
#include <array>

#include "resources/busy_dialog_ids.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "ui/dialog_controller.h"

namespace zelvan::resources {

namespace {

using namespace build;
using namespace busy_dialog_ids;

constexpr std::array kControls = std::to_array<ui::ControlTemplate>({
    Label("FlashAirと通信中…", {10, 8, 180, 8}),
    Label(kItemLabel, "", {10, 20, 180, 8}),
    Label(kBytesLabel, "", {10, 32, 180, 8}),
    Button(ui::kIdCancel, "キャンセル", {140, 44, 50, 14}),
});

constexpr ui::DialogTemplate kBusy{
    .id = kBusyDialogId,
    .title = "Zelvan",
    .rect = {0, 0, 200, 66},
    .fontName = kDialogFont,
    .fontPoints = 9,
    .controls = kControls,
};

}  // namespace

const ui::DialogTemplate& BusyDialogTemplate() { return kBusy; }

// The three texts are loaded from the string table at each call; the template holds none of them.
ui::BusyWindowParts BusyDialogParts() {
  return {.itemLabel = kItemLabel,
          .bytesLabel = kBytesLabel,
          .bytesText = LoadString(messages::kBusyBytes),
          .bytesOfTotalText = LoadString(messages::kBusyBytesOfTotal),
          .awaitingText = LoadString(messages::kBusyAwaitingAnswer)};
}

}  // namespace zelvan::resources
