/*
 * Drives a headless dialog for the conformance tests by handing each action straight to the
 * dialog, which does its own checking, rather than aiming input at screen places. The driver owns
 * one dialog, replaced by each Open, and one host whose output goes to the driver's own stream.
 * Spin presses are split into single steps, and menu captions come from the template's strings.
 * File name requests run on a separate short-lived host.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <sstream>

#include "conformance/front_end_driver.h"
#include "headless/headless_dialog.h"
#include "headless/headless_host.h"
#include "platform/paths.h"
#include "resources/string_table.h"

namespace zelvan::testing {

class HeadlessDriver final : public FrontEndDriver {
 public:
  static constexpr const char* kName = "Headless";

  ui::Dialog& Open(const ui::DialogTemplate& layout, ui::DialogController& controller) override {
    // The old dialog is destroyed before the new one is built, so two never exist at once for the
    // same controller.
    dialog_.reset();
    dialog_ = std::make_unique<headless::HeadlessDialog>(layout, controller);
    dialog_->Initialise();
    return *dialog_;
  }

  void Click(int id) override { dialog_->Click(id); }
  void Type(int boxId, std::string_view text) override { dialog_->Type(boxId, text); }
  void PressEnter(int boxId) override { dialog_->PressEnter(boxId); }
  void PressSpin(int spinId, int delta) override {
    // A delta of -3 gives three presses of -1 each; a delta of zero presses nothing.
    for (int press = 0; press < std::abs(delta); ++press) {
      dialog_->PressSpin(spinId, delta > 0 ? 1 : -1);
    }
  }
  void Select(int listId, int index) override { dialog_->Select(listId, index); }
  void Pick(int tableId, int row) override { dialog_->Pick(tableId, row); }
  // The headless dialog has one way out for both: its close box stands for Escape too.
  void CloseBox() override { dialog_->Close(); }
  void Escape() override { dialog_->Close(); }
  std::vector<std::string> MenuCaptions() override {
    // The headless window shows its template's menu as it stands.
    std::vector<std::string> captions;
    for (const ui::MenuItem& item : dialog_->Template().menu) {
      captions.emplace_back(resources::LoadString(item.captionString));
    }
    return captions;
  }
  void ChooseMenuItem(int command) override { dialog_->ChooseMenuItem(command); }

  // The script queues only the one name: a refused name leaves no answer for the dialog.
  std::optional<std::string> TypeFileName(const ui::FileRequest& request,
                                          const std::filesystem::path& file) override {
    std::ostringstream out;
    // A fresh host with its own stream, so the queued name and any output never touch host_ or
    // out_.
    headless::HeadlessHost host(out, [] { throw headless::ScriptEnded{}; });
    host.QueueFile(platform::Utf8OfPath(file));
    try {
      return host.OpenFile(request);
    } catch (const headless::ScriptError&) {
      return std::nullopt;
    }
  }

  // There is no window to check, so "open" means the dialog has not been ended.
  bool IsOpen() const override { return !dialog_->Ended(); }
  int Result() const override { return dialog_->Result(); }
  int Focused() const override { return dialog_->FocusedControl(); }

  ui::Host& Host() override { return *host_; }
  void Advance(std::chrono::milliseconds span) override { host_->Wait(span); }
  void RenewHost() override {
    // The old host goes before its replacement is made, as with the dialog in Open.
    host_.reset();
    host_ = NewHost();
  }

 private:
  std::unique_ptr<headless::HeadlessHost> NewHost() {
    return std::make_unique<headless::HeadlessHost>(out_, [] { throw headless::ScriptEnded{}; });
  }

  std::unique_ptr<headless::HeadlessDialog> dialog_;
  // Declared before host_ so it is built first: NewHost hands this stream to the host by
  // reference.
  std::ostringstream out_;
  std::unique_ptr<headless::HeadlessHost> host_ = NewHost();
};

}  // namespace zelvan::testing
