#pragma once

#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/busy_controller.h"
#include "ui/file_dialog_folders.h"
#include "ui/host.h"
#include "ui/timer_tasks.h"

namespace zelvan::qt {

class TaskPump;

// The window system's common services on Qt: message boxes, the file and colour dialogs,
// modal dialogs stacked over the topmost open one, and the wait for the card. Each window it
// opens belongs to the topmost dialog that is shown, and is centred over it; before the main
// window shows (its opening reads the settings file), to the screen.
// Timers and posted tasks run from whichever event loop is running on the UI thread, a modal
// dialog's or a message box's included; those not yet run when the host goes are dropped.
class QtHost final : public ui::Host {
 public:
  // storedSettingsPath: see SetStoredSettingsPath.
  explicit QtHost(std::function<std::filesystem::path()> storedSettingsPath = {});
  ~QtHost() override;

  ui::Answer Message(int stringId, ui::MessageStyle style,
                     std::span<const std::string> args = {}) override;
  std::optional<std::string> OpenFile(const ui::FileRequest& request) override;
  std::optional<ui::Rgb> PickColour(ui::Rgb preset) override;
  int RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) override;
  ui::BusyScope Busy(std::string_view item) override;
  ui::Timer StartTimer(std::chrono::milliseconds delay, std::function<void()> task) override;
  void PostToUiThread(std::function<void()> task) override;

  // The topmost dialog this host runs; nullptr when none is open.
  QWidget* Top() const { return open_.empty() ? nullptr : open_.back(); }
  // The topmost of them that is shown; nullptr when none is.
  QWidget* VisibleTop() const;

  // Where the settings file was last read from (the path kept in the configuration file), for
  // file dialogs that name no folder of their own.
  void SetStoredSettingsPath(std::function<std::filesystem::path()> path) {
    folders_.SetStoredSettingsPath(std::move(path));
  }
  // How long an exchange with the card runs before its window shows.
  void SetBusyDelay(std::chrono::milliseconds delay) { busyDelay_ = delay; }

 private:
  std::vector<QWidget*> open_;
  ui::FileDialogFolders folders_;
  std::chrono::milliseconds busyDelay_{ui::BusyController::kDefaultDelay};
  // The pump outlives the table, whose stop calls reach it.
  std::unique_ptr<TaskPump> pump_;
  std::shared_ptr<ui::TimerTasks> timers_;
};

}  // namespace zelvan::qt
