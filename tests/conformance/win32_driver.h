#pragma once

#include "win32/system.h"

#include <memory>

#include "conformance/front_end_driver.h"

namespace zelvan::win32 {
class Win32Dialog;
class Win32Host;
}  // namespace zelvan::win32

namespace zelvan::testing {

// Works a Win32Dialog as a user does, through the messages the window system would deliver:
// mouse buttons to whatever window lies under the point (a hidden control is not there to hit,
// a disabled one takes the click away from what lies below, frames and labels let it
// through), keys to the focused control through the dialog manager, the close box and the
// About item through the system menu's commands. Every action ends with the message queue
// emptied, so its effects are complete when it returns.
class Win32Driver final : public FrontEndDriver {
 public:
  static constexpr const char* kName = "Win32";

  Win32Driver();
  ~Win32Driver() override;

  ui::Dialog& Open(const ui::DialogTemplate& layout, ui::DialogController& controller) override;
  void Click(int id) override;
  void Type(int boxId, std::string_view text) override;
  void PressEnter(int boxId) override;
  void PressSpin(int spinId, int delta) override;
  void Select(int listId, int index) override;
  void Pick(int tableId, int row) override;
  void CloseBox() override;
  void Escape() override;
  std::vector<std::string> MenuCaptions() override;
  void ChooseMenuItem(int command) override;
  std::optional<std::string> TypeFileName(const ui::FileRequest& request,
                                          const std::filesystem::path& file) override;

  bool IsOpen() const override;
  int Result() const override;
  int Focused() const override;

  ui::Host& Host() override;
  void Advance(std::chrono::milliseconds span) override;
  void RenewHost() override;

  // Routes only a desktop has, for the Win32 front end's own tests.
  void PressKey(UINT key);    // down and up, to the focused control
  void TypeChar(wchar_t ch);  // a character as the keyboard makes it, to the focused control
  win32::Win32Dialog& Dialog() const { return *dialog_; }
  // Empties the message queue, handing every message to the window system.
  void Pump();

 private:
  void ClickAt(POINT screen, bool right = false);

  const ui::DialogTemplate* layout_ = nullptr;
  std::unique_ptr<win32::Win32Dialog> dialog_;
  std::unique_ptr<win32::Win32Host> host_;
};

}  // namespace zelvan::testing
