#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qt/qt_host.h"
#include "ui/host.h"

namespace zelvan::qt {

// The desktop host with its message boxes answered and recorded rather than shown, so a test
// never waits for a person and sees which messages came; file and colour dialogs are
// cancelled. Windows, busy windows, timers and posted tasks are the desktop's own.
class RecordingQtHost final : public ui::Host {
 public:
  explicit RecordingQtHost(ui::Answer answer = ui::Answer::Ok) : answer_(answer) {}

  ui::Answer Message(int stringId, ui::MessageStyle, std::span<const std::string>) override {
    messages.push_back(stringId);
    return answer_;
  }
  std::optional<std::string> OpenFile(const ui::FileRequest&) override { return std::nullopt; }
  std::optional<ui::Rgb> PickColour(ui::Rgb) override { return std::nullopt; }
  int RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) override {
    return desktop.RunModal(dialog, controller);
  }
  ui::BusyScope Busy(std::string_view item) override { return desktop.Busy(item); }
  ui::Timer StartTimer(std::chrono::milliseconds delay, std::function<void()> task) override {
    return desktop.StartTimer(delay, std::move(task));
  }
  void PostToUiThread(std::function<void()> task) override {
    desktop.PostToUiThread(std::move(task));
  }

  QtHost desktop;
  std::vector<int> messages;

 private:
  ui::Answer answer_;
};

}  // namespace zelvan::qt
