#include "conformance/qt_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "qt/dialog_widgets.h"
#include "qt/modal_helper.h"
#include "qt/qt_dialog.h"
#include "qt/qt_host.h"

namespace zelvan::testing {

namespace {

// A mouse click as the window system delivers it: to the window, at a point of it, so it
// reaches whatever widget is there (or none).
void ClickWindowAt(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, local));
}

// Where a user clicks a control: on the indicator of a check box or radio (its middle may lie
// beyond a short caption), in the middle of anything else.
QPoint ClickPoint(const QWidget* widget) {
  const bool indicator =
      qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget);
  return indicator ? QPoint(6, widget->height() / 2) : widget->rect().center();
}

}  // namespace

std::optional<std::string> QtDriver::TypeFileName(const ui::FileRequest& request,
                                                  const std::filesystem::path& file) {
  qt::QtHost host;
  const QString name = QString::fromStdString(file.string());
  qt::testing::WhenModalOpens<QFileDialog>([name](QFileDialog& dialog) {
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (box) box->setText(name);
    // A name the dialog will not take brings a warning of its own, which the user reads.
    qt::testing::WhenModalOpens<QMessageBox>([](QMessageBox& warning) { warning.accept(); });
    static_cast<QDialog&>(dialog).accept();
    if (dialog.isVisible()) dialog.reject();
  });
  return host.OpenFile(request);
}

QtDriver::QtDriver() : host_(std::make_unique<qt::QtHost>()) {}
QtDriver::~QtDriver() = default;

ui::Dialog& QtDriver::Open(const ui::DialogTemplate& layout, ui::DialogController& controller) {
  dialog_.reset();
  layout_ = &layout;
  dialog_ = std::make_unique<qt::QtDialog>(layout, controller, nullptr);
  dialog_->Initialise();
  if (!dialog_->Ended()) {
    dialog_->show();
    if (!QTest::qWaitForWindowExposed(dialog_.get())) ADD_FAILURE() << "the window never showed";
  }
  return *dialog_;
}

void QtDriver::Click(int id) {
  if (QWidget* widget = dialog_->Widget(id)) ClickWindowAt(widget, ClickPoint(widget));
}

void QtDriver::Type(int boxId, std::string_view text) {
  QWidget* box = dialog_->Widget(boxId);
  if (!box) return;
  ClickWindowAt(box, box->rect().center());
  // Keys go where the caret is; a click that did not reach the box leaves it elsewhere.
  if (dialog_->focusWidget() != box) return;
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (text.empty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    // ASCII as keys; anything else as an input method commits it, which is how a Japanese
    // user's full-width characters arrive.
    const QString typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const QChar ch : typed) {
      if (ch.unicode() < 0x80) {
        QTest::keyClick(box, ch.toLatin1());
      } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QCoreApplication::sendEvent(box, &commit);
      }
    }
  }
}

void QtDriver::PressEnter(int boxId) {
  QWidget* box = dialog_->Widget(boxId);
  if (!box) return;
  if (dialog_->focusWidget() != box) ClickWindowAt(box, box->rect().center());
  if (dialog_->focusWidget() == box) QTest::keyClick(box, Qt::Key_Return);
}

void QtDriver::PressSpin(int spinId, int delta) {
  auto* spin = dynamic_cast<qt::SpinArrows*>(dialog_->Widget(spinId));
  if (!spin) return;
  QWidget* arrow = delta > 0 ? spin->UpArrow() : spin->DownArrow();
  for (int press = 0; press < std::abs(delta); ++press) {
    ClickWindowAt(arrow, arrow->rect().center());
  }
}

void QtDriver::Select(int listId, int index) {
  auto* list = qobject_cast<QComboBox*>(dialog_->Widget(listId));
  if (!list) return;
  ClickWindowAt(list, list->rect().center());  // opens the list when it can be reached
  QAbstractItemView* items = list->view();
  if (!items->isVisible()) return;
  if (index < 0 || index >= list->count()) {
    QTest::keyClick(items, Qt::Key_Escape);
    return;
  }
  // Down the opened list to the item, then Enter, as with the keyboard.
  QTest::keyClick(items, Qt::Key_Home);
  for (int row = 0; row < index; ++row) QTest::keyClick(items, Qt::Key_Down);
  QTest::keyClick(items, Qt::Key_Return);
}

void QtDriver::Pick(int tableId, int row) {
  auto* table = qobject_cast<QTreeWidget*>(dialog_->Widget(tableId));
  if (!table || row < 0 || row >= table->topLevelItemCount()) return;
  QTreeWidgetItem* item = table->topLevelItem(row);
  table->scrollToItem(item);
  // On the row's first cell, where its text begins.
  const QRect place = table->visualItemRect(item);
  ClickWindowAt(table->viewport(),
                QPoint(place.left() + std::min(12, place.width() / 2), place.center().y()));
}

void QtDriver::CloseBox() { dialog_->windowHandle()->close(); }

void QtDriver::Escape() {
  QWidget* target = dialog_->focusWidget();
  QTest::keyClick(target ? target : dialog_.get(), Qt::Key_Escape);
}

std::vector<std::string> QtDriver::MenuCaptions() {
  std::vector<std::string> captions;
  if (const QMenu* menu = dialog_->WindowMenu()) {
    for (const QAction* action : menu->actions()) captions.push_back(action->text().toStdString());
  }
  return captions;
}

void QtDriver::ChooseMenuItem(int command) {
  const auto& items = layout_->menu;
  const auto found = std::find_if(items.begin(), items.end(), [command](const ui::MenuItem& item) {
    return item.command == command;
  });
  const int index = found == items.end() ? 0 : static_cast<int>(found - items.begin());
  // A right click on a bare spot of the window; the menu that may open is chosen from once
  // it is up (its exec runs an event loop of its own).
  QPoint bare(2, 2);
  for (const QPoint corner : {QPoint(2, 2), QPoint(dialog_->width() - 3, dialog_->height() - 3),
                              QPoint(2, dialog_->height() - 3)}) {
    if (!dialog_->childAt(corner)) {
      bare = corner;
      break;
    }
  }
  QTimer chooser;
  chooser.setInterval(10);
  QObject::connect(&chooser, &QTimer::timeout, [&chooser, index] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    chooser.stop();
    QAction* item = menu->actions().value(index);
    menu->close();
    if (item) item->trigger();
  });
  chooser.start();
  ClickWindowAt(dialog_.get(), bare, Qt::RightButton);
}

// What the user sees: the window still on the screen.
bool QtDriver::IsOpen() const { return dialog_->isVisible(); }

int QtDriver::Result() const { return dialog_->Result(); }

int QtDriver::Focused() const {
  const QWidget* focus = dialog_->focusWidget();
  if (!focus) return 0;
  for (const auto& control : layout_->controls) {
    if (control.id != ui::kStaticId && dialog_->Widget(control.id) == focus) return control.id;
  }
  return 0;
}

ui::Host& QtDriver::Host() { return *host_; }

void QtDriver::Advance(std::chrono::milliseconds span) {
  QEventLoop loop;
  QTimer::singleShot(span, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
  // What fell due as the span ended.
  QCoreApplication::processEvents();
}

void QtDriver::RenewHost() {
  host_.reset();
  host_ = std::make_unique<qt::QtHost>();
}

}  // namespace zelvan::testing
