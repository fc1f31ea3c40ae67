#pragma once

#include <filesystem>

#include "document/app_services.h"
#include "ui/dialog_controller.h"

namespace zelvan {

// The window where the user sets the Wi-Fi SD card's address (key HOST of Zelvan.ini) and
// can try it first. OK keeps a well-formed address and nothing else of the file changes; a
// mistyped one is refused with the window left as the user filled it.
class CCardAddressDlg final : public ui::DialogController {
 public:
  CCardAddressDlg(const AppServices& services, std::filesystem::path configPath)
      : services_(services), configPath_(std::move(configPath)) {}

  void OnInit(ui::Dialog& dialog) override;
  void OnCommand(ui::Dialog& dialog, int id, ui::Notification notification) override;

 private:
  // The box's address in its kept form; nothing, after message 163, when it is not one.
  std::optional<std::string> AddressInBox(ui::Dialog& dialog);
  void TryAddress(ui::Dialog& dialog);

  const AppServices& services_;
  std::filesystem::path configPath_;
};

}  // namespace zelvan
