#include "qt/qt_dialog.h"
#include "qt/qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "qt/dialog_renderer.h"
#include "qt/dialog_units.h"
#include "qt/dialog_widgets.h"
#include "resources/message_ids.h"
#include "resources/string_table.h"
#include "ui/close_box.h"
#include "ui/radio_group.h"
#include "ui/radio_tab_stop.h"

namespace zelvan::qt {

namespace {

using ui::ControlKind;

// Where a list view row keeps its mark, beside the bold face that shows it.
constexpr int kMarkedRole = Qt::UserRole + 1;

Qt::WindowFlags FrameFlags(bool owned) {
  // A fixed frame with a title and a close box, no minimise, maximise or help buttons. The
  // window without an owner is the main window and keeps its own task-bar entry.
  return (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace

QtDialog::QtDialog(const ui::DialogTemplate& dialog, ui::DialogController& controller,
                   QWidget* owner)
    : QDialog(owner, FrameFlags(owner != nullptr)), template_(dialog), controller_(controller) {
  // The window's icon is the application's (set once at start-up), not one of its own.
  widgets_ = RenderTemplate(dialog, *this);
  spins_.resize(widgets_.size());
  spinOfBox_.assign(widgets_.size(), -1);
  for (std::size_t i = 0; i < widgets_.size(); ++i) Connect(i);
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    if (template_.controls[i].kind == ControlKind::AutoRadioButton) RefreshGroupTabStop(i);
  }

  // The window's menu is its context menu.
  for (const ui::MenuItem& entry : dialog.menu) {
    if (!windowMenu_) windowMenu_ = new QMenu(this);
    QAction* item = windowMenu_->addAction(FromUtf8(resources::LoadString(entry.captionString)));
    if (entry.command == ui::kIdAboutCommand) {
      // A context menu is easy to miss, so F1 opens the About box too; the menu shows the key.
      item->setShortcut(QKeySequence(Qt::Key_F1));
      item->setShortcutContext(Qt::WindowShortcut);
      addAction(item);
    }
    connect(item, &QAction::triggered, this,
            [this, command = entry.command] { Notify(command, ui::Notification::MenuCommand); });
  }
}

QtDialog::~QtDialog() {
  // The boxes lose the focus as the window goes; by then there is no dialog to report to.
  for (QWidget* widget : widgets_) widget->disconnect(this);
}

void QtDialog::Connect(std::size_t index) {
  const ui::ControlTemplate& layout = template_.controls[index];
  QWidget* widget = widgets_[index];
  const int id = layout.id;
  switch (layout.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::AutoCheckBox:
      connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
              [this, id] { Notify(id, ui::Notification::Clicked); });
      break;
    case ControlKind::AutoRadioButton: {
      auto* radio = static_cast<AutoRadioButton*>(widget);
      radio->onUserCheck = [this, index] { CheckRadio(index); };
      radio->onArrow = [this, index](bool forward) { MoveInGroup(index, forward); };
      connect(radio, &QAbstractButton::clicked, this,
              [this, id] { Notify(id, ui::Notification::Clicked); });
      connect(radio, &QAbstractButton::toggled, this,
              [this, index] { RefreshGroupTabStop(index); });
      break;
    }
    case ControlKind::EditBox: {
      auto* box = static_cast<QLineEdit*>(widget);
      // Typing, pasting, cutting and undoing; the program's own changes notify in SetText.
      connect(box, &QLineEdit::textEdited, this,
              [this, id] { Notify(id, ui::Notification::TextTyped); });
      // Enter in the box, or the focus leaving it (the box's own popup menu aside). Enter
      // goes on to the dialog after this, which presses its default button as before.
      connect(box, &QLineEdit::editingFinished, this, [this, id] {
        if (!ended_) Notify(id, ui::Notification::EditFinished);
      });
      break;
    }
    case ControlKind::SpinButton: {
      static_cast<SpinArrows*>(widget)->onStep = [this, index](int delta) { Step(index, delta); };
      const int box = IndexOf(layout.buddy);
      if (box >= 0 && template_.controls[box].kind == ControlKind::EditBox) {
        spinOfBox_[box] = static_cast<int>(index);
        widgets_[box]->installEventFilter(this);
      }
      break;
    }
    case ControlKind::DropDownList:
      connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
              [this, id] { Notify(id, ui::Notification::SelectionChanged); });
      break;
    case ControlKind::ListView:
      // Selection changes come from the user's clicks and keys; the program's own are quiet.
      // Losing the selection is no choice, so only a newly selected row notifies.
      connect(static_cast<QTreeWidget*>(widget), &QTreeWidget::itemSelectionChanged, this,
              [this, id] {
                if (quietTables_ == 0 && ListSelection(id) >= 0) {
                  Notify(id, ui::Notification::SelectionChanged);
                }
              });
      break;
    case ControlKind::GroupBox:
    case ControlKind::StaticLabel:
    case ControlKind::Icon:
    case ControlKind::ColourSwatch:
      break;
  }
}

int QtDialog::IndexOf(int id) const {
  if (id == ui::kStaticId) return -1;
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    if (template_.controls[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

QWidget* QtDialog::Widget(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : widgets_[index];
}

std::string QtDialog::Text(int id) const {
  const int index = IndexOf(id);
  if (index < 0) return {};
  const QWidget* widget = widgets_[index];
  switch (template_.controls[index].kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
      return static_cast<const QAbstractButton*>(widget)->text().toStdString();
    case ControlKind::EditBox:
      return static_cast<const QLineEdit*>(widget)->text().toStdString();
    case ControlKind::GroupBox:
      return static_cast<const QGroupBox*>(widget)->title().toStdString();
    case ControlKind::StaticLabel:
      return static_cast<const QLabel*>(widget)->text().toStdString();
    case ControlKind::DropDownList: {
      const auto* list = static_cast<const QComboBox*>(widget);
      return list->currentIndex() < 0 ? std::string{} : list->currentText().toStdString();
    }
    case ControlKind::ListView: {
      const int row = ListSelection(id);
      return row < 0 ? std::string{} : ListCell(id, row, 0);
    }
    case ControlKind::SpinButton:
    case ControlKind::Icon:
    case ControlKind::ColourSwatch:
      return {};
  }
  return {};
}

void QtDialog::SetText(int id, std::string_view text) {
  const int index = IndexOf(id);
  if (index < 0) return;
  QWidget* widget = widgets_[index];
  const QString value = FromUtf8(text);
  switch (template_.controls[index].kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::AutoCheckBox:
    case ControlKind::AutoRadioButton:
      static_cast<QAbstractButton*>(widget)->setText(value);
      break;
    case ControlKind::EditBox:
      // Notified here, once, even when the text stays the same: the program's writes count
      // as changes, as typing does.
      static_cast<QLineEdit*>(widget)->setText(value);
      Notify(id, ui::Notification::TextChanged);
      break;
    case ControlKind::GroupBox:
      static_cast<QGroupBox*>(widget)->setTitle(value);
      break;
    case ControlKind::StaticLabel:
      static_cast<QLabel*>(widget)->setText(value);
      break;
    case ControlKind::SpinButton:
    case ControlKind::DropDownList:
    case ControlKind::Icon:
    case ControlKind::ColourSwatch:
    case ControlKind::ListView:
      break;
  }
}

bool QtDialog::IsChecked(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(Widget(id));
  return button && button->isCheckable() && button->isChecked();
}

void QtDialog::SetChecked(int id, bool checked) {
  auto* button = qobject_cast<QAbstractButton*>(Widget(id));
  // setChecked emits no click, and with no toolkit group the other radios stay as they are.
  if (button && button->isCheckable()) button->setChecked(checked);
}

bool QtDialog::IsEnabled(int id) const {
  const QWidget* widget = Widget(id);
  return widget && widget->isEnabledTo(this);
}

void QtDialog::Enable(int id, bool enabled) {
  if (QWidget* widget = Widget(id)) widget->setEnabled(enabled);
}

bool QtDialog::IsVisible(int id) const {
  // Asked of the dialog, so a control counts as visible before the window is shown.
  const QWidget* widget = Widget(id);
  return widget && widget->isVisibleTo(this);
}

void QtDialog::Show(int id, bool visible) {
  if (QWidget* widget = Widget(id)) widget->setVisible(visible);
}

void QtDialog::Focus(int id) {
  QWidget* widget = Widget(id);
  if (!widget) return;
  widget->setFocus(Qt::OtherFocusReason);
  // As the dialog manager does: a box given the focus has its text selected, ready to retype.
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
  focusPlaced_ = true;
}

void QtDialog::SetSpinRange(int spinId, int low, int high) {
  const int index = IndexOf(spinId);
  if (index >= 0) spins_[index].range = {low, high};
}

void QtDialog::AddListItem(int id, std::string_view text) {
  auto* list = qobject_cast<QComboBox*>(Widget(id));
  if (!list) return;
  // Adding to an empty list selects the first entry in Qt; a dialog's list stays unselected
  // until the user or the program picks an entry.
  const int selected = list->currentIndex();
  list->addItem(FromUtf8(text));
  if (list->currentIndex() != selected) list->setCurrentIndex(selected);
}

int QtDialog::ListSelection(int id) const {
  if (const QTreeWidget* table = Table(id)) {
    const auto selected = table->selectedItems();
    return selected.isEmpty() ? -1 : table->indexOfTopLevelItem(selected.front());
  }
  const auto* list = qobject_cast<const QComboBox*>(Widget(id));
  return list ? list->currentIndex() : -1;
}

void QtDialog::SelectListItem(int id, int index) {
  if (QTreeWidget* table = Table(id)) {
    if (index < -1 || index >= table->topLevelItemCount()) return;
    ++quietTables_;
    if (index < 0) {
      table->clearSelection();
    } else {
      QTreeWidgetItem* row = table->topLevelItem(index);
      table->setCurrentItem(row);
      row->setSelected(true);
      table->scrollToItem(row);
    }
    --quietTables_;
    return;
  }
  auto* list = qobject_cast<QComboBox*>(Widget(id));
  // setCurrentIndex does not emit activated, the only signal that notifies.
  if (list && index >= -1 && index < list->count()) list->setCurrentIndex(index);
}

void QtDialog::ClearList(int id) {
  if (QTreeWidget* table = Table(id)) {
    ++quietTables_;
    table->clear();
    --quietTables_;
    return;
  }
  if (auto* list = qobject_cast<QComboBox*>(Widget(id))) list->clear();
}

int QtDialog::ListRowCount(int id) const {
  if (const QTreeWidget* table = Table(id)) return table->topLevelItemCount();
  const auto* list = qobject_cast<const QComboBox*>(Widget(id));
  return list ? list->count() : 0;
}

QTreeWidget* QtDialog::Table(int id) const {
  const int index = IndexOf(id);
  if (index < 0 || template_.controls[index].kind != ControlKind::ListView) return nullptr;
  return static_cast<QTreeWidget*>(widgets_[index]);
}

void QtDialog::SetListColumns(int id, std::span<const ui::ListColumn> columns) {
  QTreeWidget* table = Table(id);
  if (!table) return;
  ClearList(id);
  QStringList headers;
  for (const ui::ListColumn& column : columns) headers.append(FromUtf8(column.header));
  table->setColumnCount(static_cast<int>(headers.size()));
  table->setHeaderLabels(headers);
  // Widths in the dialog's own units, so a column grows with the font as the layout does.
  const DialogUnits units = DialogUnits::Of(font());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    table->setColumnWidth(static_cast<int>(i), units.X(columns[i].width));
  }
}

std::vector<std::string> QtDialog::ListHeaders(int id) const {
  std::vector<std::string> headers;
  const QTreeWidget* table = Table(id);
  if (!table) return headers;
  for (int column = 0; column < table->columnCount(); ++column) {
    headers.push_back(table->headerItem()->text(column).toStdString());
  }
  return headers;
}

int QtDialog::AddListRow(int id, std::span<const std::string> cells) {
  QTreeWidget* table = Table(id);
  if (!table) return -1;
  QStringList texts;
  for (int column = 0; column < table->columnCount(); ++column) {
    texts.append(column < static_cast<int>(cells.size()) ? FromUtf8(cells[column]) : QString());
  }
  ++quietTables_;
  table->addTopLevelItem(new QTreeWidgetItem(texts));
  --quietTables_;
  return table->topLevelItemCount() - 1;
}

std::string QtDialog::ListCell(int id, int row, int column) const {
  const QTreeWidget* table = Table(id);
  if (!table || row < 0 || row >= table->topLevelItemCount() || column < 0 ||
      column >= table->columnCount()) {
    return {};
  }
  return table->topLevelItem(row)->text(column).toStdString();
}

void QtDialog::MarkListRow(int id, int row, bool marked) {
  QTreeWidget* table = Table(id);
  if (!table || row < 0 || row >= table->topLevelItemCount()) return;
  QTreeWidgetItem* item = table->topLevelItem(row);
  item->setData(0, kMarkedRole, marked);
  // Bold reads as marked on any style, selected or not, without a colour of our own.
  QFont face = table->font();
  face.setBold(marked);
  for (int column = 0; column < table->columnCount(); ++column) item->setFont(column, face);
}

bool QtDialog::IsListRowMarked(int id, int row) const {
  const QTreeWidget* table = Table(id);
  if (!table || row < 0 || row >= table->topLevelItemCount()) return false;
  return table->topLevelItem(row)->data(0, kMarkedRole).toBool();
}

void QtDialog::SetColour(int id, std::optional<ui::Rgb> colour) {
  const int index = IndexOf(id);
  if (index < 0 || template_.controls[index].kind != ControlKind::ColourSwatch) return;
  QWidget* swatch = widgets_[index];
  if (colour) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(colour->red, colour->green, colour->blue));
    swatch->setPalette(palette);
  }
  swatch->setAutoFillBackground(colour.has_value());
  swatch->update();
}

void QtDialog::End(int result) {
  ended_ = true;
  result_ = result;
  if (isVisible()) done(result);
}

void QtDialog::Initialise() {
  controller_.OnInit(*this);
  if (focusPlaced_) return;
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    if (template_.controls[i].tabStop && Usable(i)) {
      widgets_[i]->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
}

int QtDialog::Run() {
  Initialise();
  if (!ended_) exec();
  return result_;
}

bool QtDialog::Usable(std::size_t index) const {
  const QWidget* widget = widgets_[index];
  return widget->isEnabledTo(this) && widget->isVisibleTo(this);
}

void QtDialog::Notify(int id, ui::Notification notification) {
  controller_.OnCommand(*this, id, notification);
}

void QtDialog::Step(std::size_t spinIndex, int delta) {
  if (!Usable(spinIndex)) return;
  ui::PressSpinArrow(*this, template_, template_.controls[spinIndex].id, spins_[spinIndex], delta);
}

void QtDialog::CheckRadio(std::size_t index) {
  const auto [first, last] = ui::RadioGroupOf(template_, index);
  for (std::size_t i = first; i < last; ++i) {
    if (i != index && template_.controls[i].kind == ControlKind::AutoRadioButton) {
      static_cast<QAbstractButton*>(widgets_[i])->setChecked(false);
    }
  }
  static_cast<QAbstractButton*>(widgets_[index])->setChecked(true);
}

void QtDialog::MoveInGroup(std::size_t index, bool forward) {
  // The arrow keys walk the group's usable radios round in a circle and click the one
  // they reach, as in any dialog's radio group.
  const auto [first, last] = ui::RadioGroupOf(template_, index);
  const std::size_t count = last - first;
  for (std::size_t step = 1; step < count; ++step) {
    const std::size_t offset = forward ? step : count - step;
    const std::size_t next = first + (index - first + offset) % count;
    if (template_.controls[next].kind == ControlKind::AutoRadioButton && Usable(next)) {
      widgets_[next]->setFocus(Qt::OtherFocusReason);
      static_cast<QAbstractButton*>(widgets_[next])->click();
      return;
    }
  }
}

void QtDialog::RefreshGroupTabStop(std::size_t index) {
  const auto stops = ui::RadioTabStopsOf(template_, index, [this](std::size_t radio) {
    return static_cast<QAbstractButton*>(widgets_[radio])->isChecked();
  });
  if (!stops) return;
  for (std::size_t radio : stops->radios) {
    widgets_[radio]->setFocusPolicy(radio == stops->stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

QPushButton* QtDialog::DefaultButton() const {
  for (std::size_t i = 0; i < widgets_.size(); ++i) {
    if (template_.controls[i].kind == ControlKind::DefaultPushButton) {
      return static_cast<QPushButton*>(widgets_[i]);
    }
  }
  return nullptr;
}

void QtDialog::reject() {
  // The close box and Escape: the controller's Cancel path, which may keep the window open.
  if (!ui::CloseBoxAccepted(template_, *this)) return;
  Notify(ui::kIdCancel, ui::Notification::Clicked);
}

void QtDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!enter || !plain) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Enter presses the focused push button, else the template's default button. A dialog
  // without one ignores it: in the main window, Enter in a value box must not end the run.
  QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
  if (!target) target = DefaultButton();
  if (target && target->isEnabled() && target->isVisibleTo(this)) target->click();
  event->accept();
}

void QtDialog::contextMenuEvent(QContextMenuEvent* event) {
  if (!windowMenu_) {
    QDialog::contextMenuEvent(event);
    return;
  }
  windowMenu_->exec(event->globalPos());
}

bool QtDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      for (std::size_t box = 0; box < widgets_.size(); ++box) {
        if (widgets_[box] == watched && spinOfBox_[box] >= 0) {
          Step(static_cast<std::size_t>(spinOfBox_[box]), key->key() == Qt::Key_Up ? 1 : -1);
          return true;
        }
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zelvan::qt
