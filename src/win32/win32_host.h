#pragma once

#include "win32/system.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/busy_controller.h"
#include "ui/file_dialog_folders.h"
#include "ui/host.h"
#include "ui/posted_tasks.h"
#include "ui/timer_tasks.h"

namespace zelvan::win32 {

class Win32Dialog;

// Registers the common controls the dialogs use (the spin buttons). Once per process, before
// the first dialog.
void PrepareFrontEnd();

// The window system's common services on Win32: message boxes, the common file and colour
// dialogs, modal dialogs stacked over the topmost open one, and the wait for the card. Each
// window it opens belongs to the topmost dialog that is shown; before the main window shows
// (its opening reads the settings file), it stands on its own.
// Timers and posted tasks arrive as messages to a message-only window of the host's, so every
// message loop of the UI thread runs them: a timer may fire, and a posted task run, while a
// modal dialog, a message box or a file dialog is up. Those not yet run when the host goes are
// dropped.
class Win32Host final : public ui::Host {
 public:
  // storedSettingsPath: see SetStoredSettingsPath.
  explicit Win32Host(std::function<std::filesystem::path()> storedSettingsPath = {});
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  ui::Answer Message(int stringId, ui::MessageStyle style,
                     std::span<const std::string> args = {}) override;
  std::optional<std::string> OpenFile(const ui::FileRequest& request) override;
  std::optional<ui::Rgb> PickColour(ui::Rgb preset) override;
  int RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) override;
  ui::BusyScope Busy(std::string_view item) override;
  ui::Timer StartTimer(std::chrono::milliseconds delay, std::function<void()> task) override;
  void PostToUiThread(std::function<void()> task) override;

  // The topmost dialog this host runs; nullptr when none is open.
  Win32Dialog* Top() const { return open_.empty() ? nullptr : open_.back(); }
  // The window of the topmost of them that is shown; nullptr when none is.
  HWND VisibleTop() const;

  // Where the settings file was last read from (the path kept in the configuration file), for
  // file dialogs that name no folder of their own.
  void SetStoredSettingsPath(std::function<std::filesystem::path()> path) {
    folders_.SetStoredSettingsPath(std::move(path));
  }
  // How long an exchange with the card runs before its window shows.
  void SetBusyDelay(std::chrono::milliseconds delay) { busyDelay_ = delay; }

 private:
  std::vector<Win32Dialog*> open_;
  ui::FileDialogFolders folders_;
  std::chrono::milliseconds busyDelay_{ui::BusyController::kDefaultDelay};
  COLORREF customColours_[16];
  static LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND taskWindow_ = nullptr;
  UINT_PTR nextTimer_ = 1;
  std::shared_ptr<ui::TimerTasks> timers_;
  ui::PostedTasks posted_;
};

// The message box's style bits for a message style: its buttons and its icon.
UINT MessageBoxStyle(ui::MessageStyle style);
// The answer of a message box's result (IDOK, IDYES, ...); a box closed some other way
// answers with the way out it offers.
ui::Answer AnswerOf(int result, ui::MessageStyle style);

}  // namespace zelvan::win32
