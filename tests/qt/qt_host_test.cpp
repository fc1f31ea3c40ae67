/*
 * Tests QtHost's modal services: message boxes, modal dialogs, the colour and file choosers, and
 * the busy cursor. Before each blocking call, a test schedules WhenModalOpens. The call then
 * enters the window's event loop, the watch finds the window there, records what it shows and
 * closes it, and the call returns its answer. Each test checks both what the window showed and
 * what the host returned; the file tests also work in a temporary folder filled by the fixture.
 */
#include "qt/qt_host.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <array>

#include "qt/modal_helper.h"
#include "qt/qstring_printer.h"
#include "qt/qt_dialog.h"
#include "resources/dialog_templates.h"
#include "resources/string_table.h"
#include "support/recording_controller.h"

namespace zelvan::qt {
namespace {

using testing::WhenModalOpens;
using zelvan::testing::RecordingController;

// Each case pairs a message style with the icon and buttons it must show, and with the answer it
// must return for one button or for Escape.
TEST(QtHostMessage, EachStyleShowsItsIconAndButtonsAndAnswersWithTheButtonPressed) {
  struct Case {
    ui::MessageStyle style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;  // NoButton: Escape
    ui::Answer answer;
  };
  const auto kYesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  const Case cases[] = {
      {ui::MessageStyle::Report, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
       ui::Answer::Ok},
      {ui::MessageStyle::Report, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::NoButton,
       ui::Answer::Ok},
      {ui::MessageStyle::Question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Yes, ui::Answer::Yes},
      {ui::MessageStyle::Question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::No, ui::Answer::No},
      {ui::MessageStyle::Question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
       QMessageBox::NoButton, ui::Answer::No},
      {ui::MessageStyle::SaveQuestion, QMessageBox::Question, kYesNoCancel, QMessageBox::No,
       ui::Answer::No},
      {ui::MessageStyle::SaveQuestion, QMessageBox::Question, kYesNoCancel, QMessageBox::NoButton,
       ui::Answer::Cancel},
      {ui::MessageStyle::ConfirmQuestion, QMessageBox::Question,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, ui::Answer::Cancel},
      {ui::MessageStyle::Warning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
       ui::Answer::Ok},
  };
  // The single argument for message 108. The expected text is FormatMessage with the same
  // argument.
  const std::array<std::string, 1> args = {"-1800..1800"};
  for (const Case& c : cases) {
    // Combines the style and the pressed button into one trace number. It only tells the cases
    // apart; it is not meant to be read back.
    SCOPED_TRACE(static_cast<int>(c.style) * 100 + static_cast<int>(c.press));
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Registered before Message, which blocks until the box closes. The watch then finds the box
    // as the active modal widget.
    const auto acted = WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      icon = box.icon();
      buttons = box.standardButtons();
      if (c.press == QMessageBox::NoButton) {
        // Escape maps differently by style. In the cases above, it gives Ok for a report, No for a
        // question and Cancel for a save question.
        QTest::keyClick(&box, Qt::Key_Escape);
      } else {
        box.button(c.press)->click();
      }
    });
    // A fresh host for each case, so no window or state carries over from one case to the next.
    QtHost host;
    EXPECT_EQ(host.Message(108, c.style, args), c.answer);
    // If no box ever opened, the captured title, text and buttons would still be empty, so the
    // test stops here instead of comparing them.
    ASSERT_TRUE(*acted);
    EXPECT_EQ(title, QStringLiteral("Zelvan"));
    EXPECT_EQ(text.toStdString(), resources::FormatMessage(108, args));
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, c.buttons);
  }
}

// One language: the toolkit's own buttons under a Japanese question are Japanese too, whatever
// the desktop's language (the tests run under whatever locale ctest was given).
TEST(QtHostMessage, TheToolkitsOwnButtonsSpeakJapanese) {
  // Without Qt's Japanese translation file the toolkit's buttons would stay untranslated, so the
  // test is skipped.
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                     QStringLiteral("/qtbase_ja.qm"))) {
    GTEST_SKIP() << "Qt's Japanese translations are not installed";
  }
  QStringList texts;
  WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
    for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
      texts << box.button(button)->text();
    }
    box.button(QMessageBox::Cancel)->click();
  });
  QtHost host;
  EXPECT_EQ(host.Message(116, ui::MessageStyle::SaveQuestion), ui::Answer::Cancel);
  ASSERT_EQ(texts.size(), 3);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("はい"))) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].contains(QStringLiteral("いいえ"))) << texts[1].toStdString();
  EXPECT_TRUE(texts[2].contains(QStringLiteral("キャンセル"))) << texts[2].toStdString();
}

// Nesting three levels: clicking control 4 in the main window runs the About box modally inside
// the main window's event loop, and the About box's handler shows a message over the About box.
// Each window's owner is recorded, and the test checks that each opens over the topmost window of
// its moment.
TEST(QtHostModal, DialogsOpenModallyOverTheTopmostAndMessagesOverThem) {
  QtHost host;
  RecordingController mainController;
  RecordingController aboutController;
  QWidget* mainWindow = nullptr;
  QWidget* aboutOwner = nullptr;
  QWidget* messageOwner = nullptr;
  int aboutResult = -1;

  // Main window: a click on 4 opens the About box; the About box's OK shows a message.
  mainController.onCommand = [&](ui::Dialog& dialog, int id, ui::Notification) {
    if (id == 4) {
      // Registered before RunModal blocks, so the watch finds the About box once it opens.
      WhenModalOpens<QtDialog>([&](QtDialog& about) {
        aboutOwner = about.parentWidget();
        EXPECT_TRUE(about.isModal());
        QTest::mouseClick(about.Widget(ui::kIdOk), Qt::LeftButton);
      });
      aboutResult = host.RunModal(resources::AboutDialogTemplate(), aboutController);
    }
    // The close() below is expected to arrive here as kIdCancel. Ending with it makes kIdCancel
    // the main window's RunModal result.
    if (id == ui::kIdCancel) dialog.End(ui::kIdCancel);
  };
  aboutController.onCommand = [&](ui::Dialog& dialog, int id, ui::Notification) {
    WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
      messageOwner = box.parentWidget();
      box.button(QMessageBox::Ok)->click();
    });
    host.Message(109, ui::MessageStyle::Report);
    // The About box ends with the id of the command that reached it, the OK button here, which
    // becomes aboutResult.
    dialog.End(id);
  };
  WhenModalOpens<QtDialog>([&](QtDialog& window) {
    mainWindow = &window;
    // The click runs the whole About round trip, including its message, before mouseClick returns;
    // only after that does close() end the main window.
    QTest::mouseClick(window.Widget(4), Qt::LeftButton);
    window.close();
  });
  EXPECT_EQ(host.RunModal(resources::MainWindowTemplate(), mainController), ui::kIdCancel);
  ASSERT_NE(mainWindow, nullptr);
  EXPECT_EQ(aboutOwner, mainWindow);
  EXPECT_NE(messageOwner, nullptr);
  EXPECT_NE(messageOwner, mainWindow);  // over the About box, the topmost then
  EXPECT_EQ(aboutResult, ui::kIdOk);
  // Once every dialog has ended, the host reports no topmost window.
  EXPECT_EQ(host.Top(), nullptr);
}

// A message before any window shows (the start-up read's) is centred on the screen; once the
// main window shows, messages belong to it and are centred over it.
TEST(QtHostModal, MessagesAreCentredOverTheShownWindowOrElseTheScreen) {
  QtHost host;
  RecordingController controller;
  struct Seen {
    QWidget* owner;
    QPoint centre;
  };
  std::vector<Seen> seen;
  const auto answer = [&] {
    WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
      seen.push_back({box.parentWidget(), box.geometry().center()});
      box.button(QMessageBox::Ok)->click();
    });
  };
  // Runs during initialisation, before the main window is shown, so this first message has no
  // window to belong to.
  controller.onInit = [&](ui::Dialog&) {
    answer();
    host.Message(103, ui::MessageStyle::Report);
  };
  controller.onCommand = [&](ui::Dialog& dialog, int id, ui::Notification) {
    if (id == 4) {
      answer();
      host.Message(109, ui::MessageStyle::Report);
    }
    if (id == ui::kIdCancel) dialog.End(ui::kIdCancel);
  };
  QWidget* mainWindow = nullptr;
  QPoint mainCentre;
  WhenModalOpens<QtDialog>([&](QtDialog& window) {
    mainWindow = &window;
    mainCentre = window.geometry().center();
    QTest::mouseClick(window.Widget(4), Qt::LeftButton);
    window.close();
  });
  host.RunModal(resources::MainWindowTemplate(), controller);

  ASSERT_EQ(seen.size(), 2u);
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_EQ(seen[0].owner, nullptr);
  // The tolerance of four pixels in total allows for rounding when the box is centred.
  EXPECT_LE((seen[0].centre - screenCentre).manhattanLength(), 4);
  ASSERT_NE(mainWindow, nullptr);
  EXPECT_EQ(seen[1].owner, mainWindow);
  EXPECT_LE((seen[1].centre - mainCentre).manhattanLength(), 4);
}

TEST(QtHostModal, ADialogEndedDuringItsInitialisationReturnsWithoutShowing) {
  QtHost host;
  RecordingController controller;
  controller.onInit = [](ui::Dialog& dialog) { dialog.End(ui::kIdOk); };
  // No watch is scheduled here, so the test depends on RunModal returning straight from
  // initialisation without waiting for user input.
  EXPECT_EQ(host.RunModal(resources::CharaDialogTemplate(), controller), ui::kIdOk);
}

TEST(QtHostColour, TheColourDialogStartsAtThePresetAndCancelGivesNothing) {
  QtHost host;
  QColor shown;
  WhenModalOpens<QColorDialog>([&](QColorDialog& dialog) {
    shown = dialog.currentColor();
    dialog.setCurrentColor(QColor(10, 20, 30));
    dialog.accept();
  });
  // The preset must be what the dialog shows first, and the colour accepted comes back as an Rgb.
  EXPECT_EQ(host.PickColour({175, 70, 0}), (ui::Rgb{10, 20, 30}));
  EXPECT_EQ(shown, QColor(175, 70, 0));

  WhenModalOpens<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  // Rejecting the dialog returns no colour.
  EXPECT_EQ(host.PickColour({1, 2, 3}), std::nullopt);
}

class QtHostFile : public ::testing::Test {
 protected:
  // Writes four small files into a fresh temporary folder. The folder and the files go away with
  // the fixture.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    for (const char* name : {"startup.xml", "サーボ01.LOG", "キャプチャー.LOG", "notes.txt"}) {
      QFile file(folder_.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("synthetic");
    }
  }

  // The names the dialog lists in its folder once it has read it.
  static QStringList Listed(QFileDialog& dialog) {
    // Looks up the dialog's list view by its object name. If no such child exists, the helper
    // reports nothing listed.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view) return {};
    QStringList names;
    // The folder's rows appear only after the dialog has read the folder, so this polls every 10
    // ms, up to about two seconds, and stops at the first non-empty listing.
    for (int tries = 0; tries < 200 && names.isEmpty(); ++tries) {
      QTest::qWait(10);
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row) {
        names << view->model()->index(row, 0, root).data().toString();
      }
    }
    // Sorted, so the comparison does not depend on the order the view shows.
    names.sort();
    return names;
  }

  QTemporaryDir folder_;
};

TEST_F(QtHostFile, OpensInTheFolderWithTheNameAndListsWhatTheFilterNames) {
  struct Case {
    std::string filter;
    QStringList listed;
  };
  const Case cases[] = {
      // Patterns match regardless of case, as on the card's file system.
      {"ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||", {"startup.xml"}},
      // Japanese names, which Qt's own filter syntax cannot hold, are still offered.
      {"ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG|ｷｬﾌﾟﾁｬｰﾌｧｲﾙ|キャプチャー.LOG||", {"サーボ01.LOG"}},
      {"初期化ﾌｧｲﾙ|性格.LOG;flag.log||", {"キャプチャー.LOG", "サーボ01.LOG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    QtHost host;
    QStringList listed;
    QString directory;
    QStringList named;
    WhenModalOpens<QFileDialog>([&](QFileDialog& dialog) {
      directory = dialog.directory().absolutePath();
      named = dialog.selectedFiles();
      listed = Listed(dialog);
      if (listed.isEmpty()) {
        dialog.reject();  // accepting a missing file would open a warning box
        return;
      }
      // The user types the name of a listed file (selectFile leaves a focused name box be).
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name) name->setText(listed.front());
      static_cast<QDialog&>(dialog).accept();
    });
    // The initial name is not in the folder, so the dialog lists only what the filter lets
    // through.
    const auto chosen = host.OpenFile({.filter = c.filter,
                                       .defaultExtension = "LOG",
                                       .initialName = "REMOTE.LOG",
                                       .initialFolder = folder_.path().toStdString()});
    // The dialog opens in the requested folder, with the initial name joined to that folder as the
    // selected file.
    EXPECT_EQ(directory, QDir(folder_.path()).absolutePath());
    EXPECT_EQ(named, QStringList{QDir(folder_.path()).filePath(QStringLiteral("REMOTE.LOG"))});
    EXPECT_EQ(listed, c.listed);
    ASSERT_TRUE(chosen.has_value());
    ASSERT_FALSE(c.listed.isEmpty());
    // The returned path is the folder joined with the name typed into the name box, which is the
    // first name in the listing.
    EXPECT_EQ(*chosen, QDir(folder_.path()).filePath(c.listed.front()).toStdString());
  }
}

TEST_F(QtHostFile, CancelGivesNothing) {
  QtHost host;
  WhenModalOpens<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
  // Rejecting the file dialog returns no path.
  EXPECT_EQ(host.OpenFile({.filter = "ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙ|*.KPX||",
                           .defaultExtension = "KPX",
                           .initialFolder = folder_.path().toStdString()}),
            std::nullopt);
}

TEST(QtHostBusy, TheWaitCursorShowsWhileAnyScopeLives) {
  QtHost host;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    const ui::BusyScope outer = host.Busy("STARTUP.XML");
    // Creating one scope is enough to set an override cursor, and that cursor must be the wait
    // cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      ui::BusyScope inner = host.Busy("ADDON/SERVO.LOG");
      // Both the moved-from and the moved-to scope end at the closing brace. The wait cursor must
      // still be showing afterwards, because the outer scope is still alive.
      ui::BusyScope moved = std::move(inner);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  // Once the outer scope ends, no override cursor remains.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zelvan::qt
