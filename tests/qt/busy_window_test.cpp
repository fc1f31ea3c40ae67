#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>

#include "qt/qt_dialog.h"
#include "qt/qt_host.h"
#include "resources/busy_dialog_ids.h"
#include "resources/dialog_templates.h"
#include "support/recording_controller.h"

namespace zelvan::qt {
namespace {

using namespace std::chrono_literals;

// The window of a card exchange, when one is shown.
QtDialog* BusyWindowShown() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = dynamic_cast<QtDialog*>(widget);
    if (dialog && dialog->isVisible() && dialog->Id() == resources::kBusyDialogId) return dialog;
  }
  return nullptr;
}

TEST(BusyWindow, AnExchangeThatEndsAtOnceShowsOnlyTheWaitCursor) {
  QtHost host;
  {
    ui::BusyScope busy = host.Busy("STARTUP.XML");
    EXPECT_TRUE(busy.Poll({.bytes = 100, .total = 24576}));
    EXPECT_EQ(BusyWindowShown(), nullptr);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Past its delay an exchange gets a modal window naming the file and counting the bytes,
// with a normal cursor over its button. Each way of saying stop makes the next poll say so;
// the window stays up, and modal, until the exchange has ended, and then goes.
TEST(BusyWindow, ALongExchangeShowsTheFileAndTheBytesAndCanBeStopped) {
  struct Case {
    const char* label;
    std::function<void(QtDialog&)> stop;
  };
  for (const Case& c : {
           Case{"キャンセル", [](QtDialog& w) { QTest::mouseClick(w.Widget(2), Qt::LeftButton); }},
           Case{"Escape", [](QtDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
           Case{"close box", [](QtDialog& w) { w.close(); }},
       }) {
    SCOPED_TRACE(c.label);
    QtHost host;
    host.SetBusyDelay(0ms);
    {
      ui::BusyScope busy = host.Busy("ADDON/サーボ01.LOG");
      EXPECT_TRUE(busy.Poll({.bytes = 1536, .total = 154398}));
      QtDialog* window = BusyWindowShown();
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
      EXPECT_EQ(window->parentWidget(), nullptr) << "no window was shown to stand over";
      EXPECT_EQ(window->Text(busy_dialog_ids::kItemLabel), "ADDON/サーボ01.LOG");
      EXPECT_EQ(window->Text(busy_dialog_ids::kBytesLabel), "1,536 / 154,398 バイト");
      EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

      c.stop(*window);
      EXPECT_FALSE(busy.Poll({.bytes = 1536, .total = 154398}));
      EXPECT_EQ(BusyWindowShown(), window);
      EXPECT_FALSE(window->IsEnabled(ui::kIdCancel));
    }
    EXPECT_EQ(BusyWindowShown(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// Over an open window the progress window belongs to it; bytes without a known total are
// counted alone.
TEST(BusyWindow, StandsOverTheTopmostShownWindow) {
  QtHost host;
  host.SetBusyDelay(0ms);
  zelvan::testing::RecordingController controller;
  QWidget* owner = nullptr;
  QString bytes;
  controller.onCommand = [&](ui::Dialog& dialog, int id, ui::Notification) {
    if (id == 4) {
      ui::BusyScope busy = host.Busy("STARTUP.XML");
      (void)busy.Poll({.bytes = 512});
      if (QtDialog* window = BusyWindowShown()) {
        owner = window->parentWidget();
        bytes = QString::fromStdString(window->Text(busy_dialog_ids::kBytesLabel));
      }
    }
    if (id == ui::kIdCancel) dialog.End(ui::kIdCancel);
  };
  controller.onInit = [](ui::Dialog&) {};
  QWidget* mainWindow = nullptr;
  QTimer::singleShot(0, [&] {
    mainWindow = QApplication::activeModalWidget();
    if (auto* window = dynamic_cast<QtDialog*>(mainWindow)) {
      QTest::mouseClick(window->Widget(4), Qt::LeftButton);
      window->close();
    }
  });
  host.RunModal(resources::MainWindowTemplate(), controller);
  ASSERT_NE(mainWindow, nullptr);
  EXPECT_EQ(owner, mainWindow);
  EXPECT_EQ(bytes, QStringLiteral("512 バイト"));
}

}  // namespace
}  // namespace zelvan::qt
