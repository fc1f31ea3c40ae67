#pragma once

#include <memory>

#include "conformance/front_end_driver.h"

namespace zelvan::qt {
class QtDialog;
class QtHost;
}  // namespace zelvan::qt

namespace zelvan::testing {

// Works a QtDialog on the offscreen platform with real input: mouse clicks sent to the window
// at the control's place (so a hidden control is simply not there to hit), keys to the focused
// widget, the close request through the window system.
class QtDriver final : public FrontEndDriver {
 public:
  static constexpr const char* kName = "Qt";

  QtDriver();
  ~QtDriver() override;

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

 private:
  const ui::DialogTemplate* layout_ = nullptr;
  std::unique_ptr<qt::QtDialog> dialog_;
  std::unique_ptr<qt::QtHost> host_;
};

}  // namespace zelvan::testing
