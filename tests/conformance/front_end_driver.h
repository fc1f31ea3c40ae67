#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_template.h"
#include "ui/host.h"

namespace zelvan::testing {

// A user in front of one front end: opens a dialog and works its controls the way a person
// would. An action the front end does not let through (a disabled or hidden control, a list
// item that is not there) simply has no effect; the tests judge by what the controller saw.
class FrontEndDriver {
 public:
  virtual ~FrontEndDriver() = default;

  // Builds the dialog (closing any open one), runs the controller's initialisation and shows
  // the window.
  virtual ui::Dialog& Open(const ui::DialogTemplate& layout, ui::DialogController& controller) = 0;

  virtual void Click(int id) = 0;
  virtual void Type(int boxId, std::string_view text) = 0;  // replaces the box's whole text
  // Enter in the box, clicked into first when the focus is elsewhere.
  virtual void PressEnter(int boxId) = 0;
  virtual void PressSpin(int spinId, int delta) = 0;  // |delta| presses of one arrow
  virtual void Select(int listId, int index) = 0;
  // A click on row of a list view, scrolled into sight first as a user would.
  virtual void Pick(int tableId, int row) = 0;
  virtual void CloseBox() = 0;
  virtual void Escape() = 0;
  // The window's menu as the user finds it: the captions of our items in order (not the
  // system's own), and the choice of the one with a command (nothing when there is none).
  virtual std::vector<std::string> MenuCaptions() = 0;
  virtual void ChooseMenuItem(int command) = 0;

  // Opens the front end's file dialog for request, types file's full path as its name and
  // presses Open. The host's answer; nothing when the dialog would not take the name (the user
  // then gives up and cancels).
  virtual std::optional<std::string> TypeFileName(const ui::FileRequest& request,
                                                  const std::filesystem::path& file) = 0;

  virtual bool IsOpen() const = 0;
  virtual int Result() const = 0;   // the value given to End
  virtual int Focused() const = 0;  // the focused control's ID; 0 for none

  // The front end's host, for the calls that need no dialog (timers, posted tasks). The test
  // runs on its UI thread.
  virtual ui::Host& Host() = 0;
  // Lets span pass on the UI thread: the headless host's clock moves by span; a desktop front
  // end runs its event loop for that long of real time.
  virtual void Advance(std::chrono::milliseconds span) = 0;
  // Destroys the host and puts a new one in its place.
  virtual void RenewHost() = 0;
};

}  // namespace zelvan::testing
