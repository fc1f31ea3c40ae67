/*
 * Edits, tries and stores the card address. OnInit shows the stored text as it is, falling back to
 * the default only when the key is empty. Both the check button and OK go through AddressInBox,
 * which normalizes the box and reports a malformed address. OK writes the normalized address and
 * closes, and a malformed one keeps the window open. The check probes the card for the startup
 * file at the typed address and writes nothing.
 */
#include "mainwindow/card_address_dlg.h"

#include <string>

#include "card/card_address.h"
#include "document/config.h"
#include "formats/startup/startup_layout.h"
#include "platform/environment.h"
#include "resources/card_address_ids.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "ui/message_text.h"

namespace zelvan {

using namespace card_address_ids;

void CCardAddressDlg::OnInit(ui::Dialog& dialog) {
  const std::string stored = config::ReadText(configPath_, config::kCardAddress);
  // What the file holds, mistyped or not, so the user sees what to mend; the default stands in
  // only for a key that is not there.
  dialog.SetText(kAddressBox, stored.empty() ? std::string(card::kDefaultCardAddress) : stored);
  // A host set in the environment is shown in the result line.
  if (const std::string fixed = platform::CardHostFromEnvironment(); !fixed.empty()) {
    const std::string args[] = {fixed};
    dialog.SetText(
        kResultText,
        ui::FillPlaceholders(resources::LoadString(messages::kCardAddressFromEnvironment), args));
  }
  dialog.Focus(kAddressBox);
}

void CCardAddressDlg::OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) {
  if (notification != ui::Notification::Clicked) return;
  switch (id) {
    case kCheckButton:
      TryAddress(dialog);
      break;
    case ui::kIdOk:
      // On a malformed address the window stays open, already showing the message and with focus
      // in the box.
      if (const auto address = AddressInBox(dialog)) {
        config::WriteText(configPath_, config::kCardAddress, *address);
        dialog.End(ui::kIdOk);
      }
      break;
    case ui::kIdCancel:
      dialog.End(ui::kIdCancel);
      break;
    default:
      break;
  }
}

std::optional<std::string> CCardAddressDlg::AddressInBox(ui::Dialog& dialog) {
  auto address = card::NormalizeCardAddress(dialog.Text(kAddressBox));
  if (!address) {
    services_.host.Message(messages::kBadCardAddress, ui::MessageStyle::Report, {});
    dialog.Focus(kAddressBox);
  }
  return address;
}

void CCardAddressDlg::TryAddress(ui::Dialog& dialog) {
  const auto address = AddressInBox(dialog);
  if (!address) return;
  // Cleared first, so a cancelled probe leaves the line empty.
  dialog.SetText(kResultText, "");
  // Probes the typed address, not the stored one.
  card::CardTransfer card({services_.host, services_.http, services_.clock, *address});
  const card::CardTransfer::ProbeResult probe = card.Probe(kStartupFileName);
  if (probe.answered) {
    dialog.SetText(kResultText, resources::LoadString(messages::kCardAnswered));
  } else if (!probe.cancelled) {
    std::string text(resources::LoadString(messages::kCardNotAnswering));
    // "Cannot connect" twice says nothing more.
    if (probe.failure != text) text += "[" + probe.failure + "]";
    dialog.SetText(kResultText, text);
  }
}

}  // namespace zelvan
