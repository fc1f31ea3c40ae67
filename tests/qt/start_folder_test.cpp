#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "qt/modal_helper.h"
#include "qt/qt_host.h"
#include "ui/start_folder.h"

namespace zelvan::qt {
namespace {

namespace fs = std::filesystem;

class StartFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    root_ = scratch_.path().toStdString();
    for (const char* folder : {"last", "card", "media-empty", "media/CARD", "home"}) {
      fs::create_directories(root_ / folder);
    }
    std::ofstream(root_ / "card" / "STARTUP.XML") << "synthetic";
  }
  fs::path At(const char* name) const { return root_ / name; }

  QTemporaryDir scratch_;
  fs::path root_;
};

// The desktop's file dialog, for requests that name no folder: first the settings file's
// folder, then wherever this kind of file was last taken from; the behaviour's own folders
// still stand.
TEST_F(StartFolder, TheFileDialogRemembersEachKindOfFileForTheRun) {
  QtHost host;
  host.SetStoredSettingsPath([this] { return At("card") / "STARTUP.XML"; });
  std::ofstream(At("last") / "サーボ01.LOG") << "synthetic";
  const ui::FileRequest servoLog{.filter = "ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG||",
                                 .defaultExtension = "LOG",
                                 .initialName = "サーボ01.LOG"};
  const ui::FileRequest remote{.filter = "ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||",
                               .defaultExtension = "LOG",
                               .initialName = "REMOTE.LOG"};

  // Shows the dialog's folder, then either takes サーボ01.LOG from the folder "last" or cancels.
  const auto open = [&](const ui::FileRequest& request, bool take) {
    fs::path shown;
    testing::WhenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
      shown = dialog.directory().absolutePath().toStdString();
      if (!take) {
        dialog.reject();
        return;
      }
      dialog.setDirectory(QString::fromStdString(At("last").string()));
      if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(QStringLiteral("サーボ01.LOG"));
      }
      static_cast<QDialog&>(dialog).accept();
    });
    const auto chosen = host.OpenFile(request);
    EXPECT_EQ(chosen.has_value(), take);
    return shown;
  };

  EXPECT_EQ(open(servoLog, true), At("card"));
  EXPECT_EQ(open(servoLog, false), At("last"));
  EXPECT_EQ(open(remote, false), At("card"));
  ui::FileRequest named = servoLog;
  named.initialFolder = At("home").string();
  EXPECT_EQ(open(named, false), At("home"));
}

}  // namespace
}  // namespace zelvan::qt
