#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <utility>

#include "qt/qt_dialog.h"
#include "resources/card_address_ids.h"
#include "resources/dialog_templates.h"
#include "resources/string_table.h"
#include "support/recording_controller.h"

namespace zelvan::qt {
namespace {

using ui::Notification;
using zelvan::testing::Event;
using zelvan::testing::RecordingController;

// A click where a user would make it: on the indicator of a check box or radio (its
// middle may lie beyond a short caption), in the middle of anything else.
void UserClick(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  const bool indicator = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
  QTest::mouseClick(widget, Qt::LeftButton, {},
                    indicator ? QPoint(6, widget->height() / 2) : widget->rect().center());
}

// What every front end must do (clicks, radio groups, notifications, the spin arrows, lists,
// focus, the close box, the About item) is checked in tests/conformance. These are the routes
// only the desktop has: arrow keys, Tab, Enter, the clipboard, the list's opened height.
class OpenDialog : public ::testing::Test {
 protected:
  QtDialog& Open(const ui::DialogTemplate& layout) {
    dialog_ = std::make_unique<QtDialog>(layout, controller_, nullptr);
    dialog_->Initialise();
    dialog_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    return *dialog_;
  }
  QWidget* At(int id) const { return dialog_->Widget(id); }
  QLineEdit* Box(int id) const { return qobject_cast<QLineEdit*>(At(id)); }
  std::vector<Event> Take() { return std::exchange(controller_.events, {}); }

  RecordingController controller_;
  std::unique_ptr<QtDialog> dialog_;
};

TEST_F(OpenDialog, ArrowKeysWalkTheGroupsUsableRadiosAndClickThem) {
  QtDialog& dialog = Open(resources::ProgramDialogTemplate());
  UserClick(At(1045));
  Take();
  struct Step {
    Qt::Key key;
    int reached;
  };
  // 1067 is disabled, so the walk turns round at 1046.
  const Step steps[] = {
      {Qt::Key_Down, 1046}, {Qt::Key_Down, 1045}, {Qt::Key_Up, 1046}, {Qt::Key_Left, 1045}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.reached);
    QTest::keyClick(dialog.focusWidget(), step.key);
    EXPECT_EQ(dialog.focusWidget(), At(step.reached));
    EXPECT_TRUE(dialog.IsChecked(step.reached));
    EXPECT_FALSE(dialog.IsChecked(step.reached == 1045 ? 1046 : 1045));
    const auto events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, step.reached);
  }
}

TEST_F(OpenDialog, TabEntersARadioGroupAtItsCheckedRadio) {
  Open(resources::MainWindowTemplate());
  const auto tabStops = [this] {
    std::vector<int> stops;
    for (const int radio : {1044, 1045, 1046}) {
      if (At(radio)->focusPolicy() & Qt::TabFocus) stops.push_back(radio);
    }
    return stops;
  };
  EXPECT_EQ(tabStops(), std::vector<int>{1044});
  UserClick(At(1046));
  EXPECT_EQ(tabStops(), std::vector<int>{1046});
  dialog_->SetChecked(1046, false);
  EXPECT_EQ(tabStops(), std::vector<int>{1044});
}

TEST_F(OpenDialog, ArrowKeysInABoxStepItsSpinInsideTheRange) {
  struct Case {
    const char* start;
    Qt::Key key;
    const char* after;
    bool reported;
  };
  // The attenuator: 0..7.
  const Case cases[] = {
      {"3", Qt::Key_Up, "4", true},    {"3", Qt::Key_Down, "2", true},
      {"7", Qt::Key_Up, "7", false},   {"0", Qt::Key_Down, "0", false},
      {"12", Qt::Key_Up, "7", true},   {"abc", Qt::Key_Up, "1", true},  // from the last position
      {"-5", Qt::Key_Down, "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.after);
    controller_.onInit = [&c](ui::Dialog& dialog) {
      dialog.SetSpinRange(1001, 0, 7);
      dialog.SetText(1000, c.start);
    };
    QtDialog& dialog = Open(resources::MainWindowTemplate());
    Take();
    QTest::keyClick(Box(1000), c.key);
    EXPECT_EQ(dialog.Text(1000), c.after);
    EXPECT_EQ(Take().size(), c.reported ? 1u : 0u);
  }
}

TEST_F(OpenDialog, ADisabledSpinDoesNotStep) {
  controller_.onInit = [](ui::Dialog& dialog) {
    dialog.SetText(1000, "3");
    dialog.Enable(1001, false);
  };
  QtDialog& dialog = Open(resources::MainWindowTemplate());
  QTest::keyClick(Box(1000), Qt::Key_Up);
  EXPECT_EQ(dialog.Text(1000), "3");
}

TEST_F(OpenDialog, AServoBoxTakesAnyTextAndReportsEveryKey) {
  QtDialog& dialog = Open(resources::MainWindowTemplate());
  QTest::keyClicks(Box(1004), "12ab");
  EXPECT_EQ(dialog.Text(1004), "12ab");
  const auto events = Take();
  ASSERT_EQ(events.size(), 4u);
  for (const Event& event : events) {
    EXPECT_EQ(event.id, 1004);
    EXPECT_EQ(event.notification, Notification::TextTyped);
  }
  EXPECT_EQ(events.back().text, "12ab");
}

TEST_F(OpenDialog, ADigitsOnlyBoxTakesOnlyDigitsTypedOrPasted) {
  QtDialog& dialog = Open(resources::ProgramDialogTemplate());
  QTest::keyClicks(Box(1050), "12");  // disabled as the dialog opens
  EXPECT_EQ(dialog.Text(1050), "");
  dialog.Enable(1050, true);
  QTest::keyClicks(Box(1050), "12a3");
  EXPECT_EQ(dialog.Text(1050), "123");
  EXPECT_EQ(Take().size(), 3u);

  QGuiApplication::clipboard()->setText(QStringLiteral("4x5"));
  QTest::keyClick(Box(1050), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialog.Text(1050), "123");
  EXPECT_TRUE(Take().empty());
  QGuiApplication::clipboard()->setText(QStringLiteral("45"));
  QTest::keyClick(Box(1050), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialog.Text(1050), "12345");
  EXPECT_EQ(Take().size(), 1u);
}

// In a box, Enter first says the user is done with it, then does what it always did.
TEST_F(OpenDialog, EnterPressesTheFocusedButtonOrTheDefaultAndNothingElse) {
  using Reports = std::vector<std::pair<int, Notification>>;
  struct Case {
    const ui::DialogTemplate* dialog;
    int focus;
    Reports reports;
  };
  const Case cases[] = {
      // A value box of the main window: no default button, so no click.
      {&resources::MainWindowTemplate(), 1004, {{1004, Notification::EditFinished}}},
      {&resources::MainWindowTemplate(), 4, {{4, Notification::Clicked}}},
      {&resources::ServoSelectDialogTemplate(), 1004, {{1, Notification::Clicked}}},  // a check box
      {&resources::ServoSelectDialogTemplate(), 2, {{2, Notification::Clicked}}},
      {&resources::CardAddressDialogTemplate(),
       card_address_ids::kAddressBox,
       {{card_address_ids::kAddressBox, Notification::EditFinished}, {1, Notification::Clicked}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog->id) + " " + std::to_string(c.focus));
    QtDialog& dialog = Open(*c.dialog);
    dialog.Focus(c.focus);
    Take();
    QTest::keyClick(At(c.focus), Qt::Key_Return);
    Reports reports;
    for (const Event& event : Take()) reports.emplace_back(event.id, event.notification);
    EXPECT_EQ(reports, c.reports);
    EXPECT_TRUE(dialog.isVisible());
  }
}

TEST_F(OpenDialog, TheListOpensToManyRowsAndTheArrowKeysChoose) {
  QtDialog& dialog = Open(resources::ProgramDialogTemplate());
  for (const char* item : {"パターン0", "パターン1", "パターン2"}) dialog.AddListItem(1070, item);
  // Opened, the list shows more than a row or two whatever height the template gives.
  EXPECT_GE(qobject_cast<QComboBox*>(At(1070))->maxVisibleItems(), 8);

  QTest::keyClick(At(1070), Qt::Key_Down);
  EXPECT_EQ(dialog.ListSelection(1070), 0);
  const auto events = Take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, 1070);
  EXPECT_EQ(events[0].notification, Notification::SelectionChanged);
  EXPECT_EQ(events[0].text, "パターン0");
}

TEST_F(OpenDialog, TheAboutItemComesFirstInTheMenuAndNamesItsKey) {
  QtDialog& dialog = Open(resources::MainWindowTemplate());
  ASSERT_NE(dialog.WindowMenu(), nullptr);
  const auto actions = dialog.WindowMenu()->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text().toStdString(), resources::LoadString(101));
  EXPECT_EQ(actions[0]->shortcut(), QKeySequence(Qt::Key_F1)) << "the menu names the key";
  EXPECT_EQ(actions[1]->text().toStdString(), resources::LoadString(160));
  EXPECT_EQ(actions[2]->text().toStdString(), resources::LoadString(165));
  for (int i = 1; i < 3; ++i) EXPECT_TRUE(actions[i]->shortcut().isEmpty());
}

// The About box is one key away, wherever the focus is in the main window.
TEST_F(OpenDialog, F1IsTheAboutItemFromAnywhereInTheMainWindow) {
  QtDialog& dialog = Open(resources::MainWindowTemplate());
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  for (const int id : {1004, 1044, 4}) {
    SCOPED_TRACE(id);
    At(id)->setFocus();
    Take();
    QTest::keyClick(At(id), Qt::Key_F1);
    const auto events = Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, ui::kIdAboutCommand);
    EXPECT_EQ(events[0].notification, Notification::MenuCommand);
  }
}

}  // namespace
}  // namespace zelvan::qt
