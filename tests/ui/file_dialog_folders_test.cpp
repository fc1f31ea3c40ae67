/*
 * Tests FileDialogFolders::StartFolder, which picks where a file dialog opens. A request that
 * names an existing folder of its own gets nullopt, and the desktop hints are never asked for.
 * Otherwise the folder remembered for that filter comes first, then the stored settings file's
 * folder, then the home folder from the hints. Each test gets a fresh scratch directory with a
 * settings file in card.
 */
#include "ui/file_dialog_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace zelvan::ui {
namespace {

namespace fs = std::filesystem;

class FileDialogFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"card", "home", "programs", "ソラン"}) {
      fs::create_directories(At(folder));
    }
    std::ofstream(At("card") / "STARTUP.XML") << "synthetic";
  }
  fs::path At(std::string_view name) const {
    return scratch_.path() / fs::path(std::u8string(name.begin(), name.end()));
  }
  // Requests carry UTF-8, which a narrow path string is not on Windows.
  static std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }
  std::function<StartFolderHints()> Desktop() {
    // Counts the calls, so a test can tell whether StartFolder asked the desktop at all.
    return [this] {
      ++desktopAsked_;
      return StartFolderHints{.home = At("home")};
    };
  }

  zelvan::testing::TempDir scratch_;
  int desktopAsked_ = 0;
};

TEST_F(FileDialogFoldersTest, ARequestWithAFolderOfItsOwnKeepsIt) {
  FileDialogFolders folders;
  const FileRequest request{.filter = "x|*.x||", .initialFolder = Utf8(At("ソラン"))};
  EXPECT_EQ(folders.StartFolder(request, Desktop()), std::nullopt);
  EXPECT_EQ(desktopAsked_, 0);
}

TEST_F(FileDialogFoldersTest, RemembersEachKindOfFileAndFallsBackToTheSettingsFile) {
  FileDialogFolders folders;
  const FileRequest settings{.filter = "ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||"};
  const FileRequest program{.filter = "ﾒｲﾝﾌﾟﾛｸﾞﾗﾑ|*.KPX||"};
  EXPECT_EQ(folders.StartFolder(program, Desktop()), At("home"));

  folders.SetStoredSettingsPath([this] { return At("card") / "STARTUP.XML"; });
  // Once a settings path is stored, its folder, card, comes before home.
  EXPECT_EQ(folders.StartFolder(program, Desktop()), At("card"));

  folders.Remember(program, At("programs") / "main.KPX");
  EXPECT_EQ(folders.StartFolder(program, Desktop()), At("programs"));
  // Folders are remembered per filter, so the settings request still falls back to card.
  EXPECT_EQ(folders.StartFolder(settings, Desktop()), At("card")) << "another kind of file";
  // Four calls and four asks: the hints are fetched even when a remembered folder or the settings
  // path decides the answer.
  EXPECT_EQ(desktopAsked_, 4);
}

}  // namespace
}  // namespace zelvan::ui
