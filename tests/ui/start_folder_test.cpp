/*
 * Tests two helpers used to pick a file dialog's start folder. ChooseStartFolder goes through
 * StartFolderHints in order (folder used last, settings file's folder, removable media, home) and
 * takes the first that exists, passing over media folders that are empty. NamesExistingFolder says
 * whether a request's initial folder, or the folder in its initial name, exists. The fixture
 * builds each folder under a fresh scratch directory.
 */
#include "ui/start_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace zelvan::ui {
namespace {

namespace fs = std::filesystem;

// Requests carry UTF-8, which a narrow path string is not on Windows.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class StartFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // media is made only through its CARD subfolder, so it holds something, while media-empty
    // stays empty and gone is never made.
    for (const char* folder : {"last", "card", "media-empty", "media/CARD", "home", "ソラン"}) {
      fs::create_directories(At(folder));
    }
    std::ofstream(At("card") / "STARTUP.XML") << "synthetic";
  }
  fs::path At(std::string_view name) const {
    return scratch_.path() / fs::path(std::u8string(name.begin(), name.end()));
  }

  zelvan::testing::TempDir scratch_;
};

TEST_F(StartFolder, TakesTheFirstPlaceThatCanHoldTheFile) {
  struct Case {
    const char* label;
    StartFolderHints hints;
    const char* expected;
  };
  // Each hints entry lists the folder used last, the settings file, the media folders and home, in
  // that order.
  const Case cases[] = {
      {"the folder used last",
       {At("last"), At("card") / "STARTUP.XML", {At("media")}, At("home")},
       "last"},
      {"the settings file's folder",
       {std::nullopt, At("card") / "STARTUP.XML", {At("media")}, At("home")},
       "card"},
      {"a folder used last that is gone",
       {At("gone"), At("card") / "STARTUP.XML", {}, At("home")},
       "card"},
      {"removable media that hold something",
       {std::nullopt, At("gone") / "STARTUP.XML", {At("media-empty"), At("media")}, At("home")},
       "media"},
      {"home when the media folders are empty or missing",
       {std::nullopt, {}, {At("media-empty"), At("gone")}, At("home")},
       "home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ChooseStartFolder(c.hints), At(c.expected));
  }
}

TEST_F(StartFolder, OnlyAFolderThatExistsIsTheRequestsOwn) {
  struct Case {
    const char* label;
    ui::FileRequest request;
    bool named;
  };
  // A bare name or no name at all has no folder to check, so neither counts as the request's own.
  const Case cases[] = {
      {"initial folder", {.initialName = "STARTUP.XML", .initialFolder = Utf8(At("card"))}, true},
      {"folder in the name", {.initialName = Utf8(At("card") / "X.KPX")}, true},
      {"a folder with a Japanese name", {.initialFolder = Utf8(At("ソラン"))}, true},
      {"a Japanese name in it", {.initialName = Utf8(At("ソラン") / "ソランmain0716.KPX")}, true},
      {"bare name", {.initialName = "サーボ01.LOG"}, false},
      {"nothing", {}, false},
      {"a folder that is gone", {.initialFolder = Utf8(At("gone"))}, false},
      {"a name in a folder that is gone", {.initialName = Utf8(At("gone") / "X.KPX")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(NamesExistingFolder(c.request), c.named);
  }
}

}  // namespace
}  // namespace zelvan::ui
