/*
 * Tests RunEditor with a host factory in place of the window system. Bad arguments return
 * kBadArguments, and help or version print and return 0, both before the factory is ever called. A
 * good line makes the host first, passing it the configuration path and a way to read the stored
 * settings path, and then runs the main window on that host.
 */
#include "app/run_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/config.h"
#include "platform/paths.h"
#include "resources/dialog_templates.h"
#include "support/temp_dir.h"
#include "version/zelvan_version.h"

namespace zelvan::app {
namespace {

// Closes every window it is asked to run at once, and asks nothing.
class ClosingHost final : public ui::Host {
 public:
  explicit ClosingHost(std::vector<int>& opened) : opened_(opened) {}
  ui::Answer Message(int, ui::MessageStyle, std::span<const std::string>) override {
    ADD_FAILURE() << "a message came up";
    return ui::Answer::Cancel;
  }
  std::optional<std::string> OpenFile(const ui::FileRequest&) override { return std::nullopt; }
  std::optional<ui::Rgb> PickColour(ui::Rgb) override { return std::nullopt; }
  // Records the dialog's id and answers Cancel, so the main window's run ends as soon as it opens.
  int RunModal(const ui::DialogTemplate& dialog, ui::DialogController&) override {
    opened_.push_back(dialog.id);
    return ui::kIdCancel;
  }
  ui::BusyScope Busy(std::string_view) override { return {}; }
  // No event loop runs here: timers and posted tasks never run.
  ui::Timer StartTimer(std::chrono::milliseconds, std::function<void()>) override { return {}; }
  void PostToUiThread(std::function<void()>) override {}

 private:
  // A reference, so the caller's vector must outlive the host.
  std::vector<int>& opened_;
};

// One case gives --ini with no path, the other gives --ini twice; the factory must never be
// reached.
TEST(RunEditor, ABadCommandLineEndsTheRunBeforeAnyHostIsMade) {
  const std::vector<std::string> cases[] = {
      {"zelvan", "--ini"},
      {"zelvan", "--ini", "a.ini", "--ini", "b.ini"},
  };
  for (const auto& arguments : cases) {
    bool made = false;
    EXPECT_EQ(RunEditor(arguments,
                        [&](const HostSetup&) -> std::unique_ptr<ui::Host> {
                          made = true;
                          return nullptr;
                        }),
              kBadArguments);
    EXPECT_FALSE(made);
  }
}

// --help and --version need no window system: they print and end before any host is made.
TEST(RunEditor, HelpAndVersionPrintAndEndBeforeAnyHostIsMade) {
  const struct {
    std::vector<std::string> arguments;
    std::string printed;
  } cases[] = {
      {{"zelvan", "--version"}, "zelvan " + std::string(kVersion) + "\n"},
      {{"zelvan", "--help", "--ini"}, EditorUsage()},
      {{"zelvan", "-platform", "offscreen", "-h"}, EditorUsage()},
  };
  for (const auto& c : cases) {
    bool made = false;
    std::string printed;
    // The third argument collects whatever RunEditor prints. Help wins even over a faulty --ini or
    // front-end arguments before it.
    EXPECT_EQ(RunEditor(
                  c.arguments,
                  [&](const HostSetup&) -> std::unique_ptr<ui::Host> {
                    made = true;
                    return nullptr;
                  },
                  [&](std::string_view text) { printed += text; }),
              0);
    EXPECT_FALSE(made);
    EXPECT_EQ(printed, c.printed);
  }
  EXPECT_TRUE(EditorUsage().starts_with("usage: zelvan [--ini PATH]"));
}

TEST(RunEditor, MakesTheHostForTheConfigurationAndRunsTheMainWindowOnIt) {
  zelvan::testing::TempDir dir;
  const std::filesystem::path ini = dir.path() / platform::PathFromUtf8("設定.ini");
  const std::filesystem::path settings =
      dir.path() / platform::PathFromUtf8("ソラン") / "STARTUP.XML";
  // The settings path is written into the configuration file, so storedSettingsFile can be seen to
  // read it back.
  config::WritePath(ini, config::kStartupPath, settings);

  std::vector<int> opened;
  std::filesystem::path storedSettings;
  const std::vector<std::string> arguments = {"zelvan", "--ini", platform::Utf8OfPath(ini)};
  EXPECT_EQ(RunEditor(arguments,
                      [&](const HostSetup& setup) {
                        EXPECT_EQ(setup.configPath, ini);
                        // No window may have opened yet: the host must exist before the main
                        // window runs on it.
                        EXPECT_TRUE(opened.empty()) << "the host comes first";
                        storedSettings = setup.storedSettingsFile();
                        return std::make_unique<ClosingHost>(opened);
                      }),
            0);
  EXPECT_EQ(storedSettings, settings);
  // Exactly one window opened, the main one; ClosingHost's Cancel ended it.
  EXPECT_EQ(opened, std::vector<int>{resources::kMainWindowId});
}

}  // namespace
}  // namespace zelvan::app
