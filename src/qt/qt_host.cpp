/*
 * Provides the host's services on Qt: message boxes, the file and colour dialogs, busy windows and
 * modal dialogs are parented to the topmost shown dialog in open_, which RunModal pushes and pops
 * around each modal run. Timers and posted tasks both go through one TaskPump object. The id from
 * the pump's startTimer is the key in timers_, the pump's timerEvent fires the task kept under
 * that id, and the table's stop callback kills the Qt timer with that id. Posted tasks are queued
 * invocations on the pump, so they run from whatever event loop is active on its thread.
 */
#include "qt/qt_host.h"
#include "qt/qt_text.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "platform/user_folders.h"
#include "qt/busy_window.h"
#include "qt/file_filter.h"
#include "qt/qt_dialog.h"
#include "qt/task_pump.h"
#include "resources/string_table.h"
#include "ui/closed_box_answer.h"

namespace zelvan::qt {

namespace {

QMessageBox::Icon BoxIcon(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::Exclamation:
    case ui::MessageIcon::Warning:
      // One picture for both, as the exclamation and warning icons always were.
      return QMessageBox::Warning;
    case ui::MessageIcon::Question:
      return QMessageBox::Question;
    case ui::MessageIcon::Information:
      return QMessageBox::Information;
  }
  // Reached only for a value outside the listed enumerators; it falls back to the warning icon.
  return QMessageBox::Warning;
}

QMessageBox::StandardButtons BoxButtons(ui::MessageButtons buttons) {
  switch (buttons) {
    case ui::MessageButtons::Ok:
      return QMessageBox::Ok;
    case ui::MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case ui::MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case ui::MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  // Reached only for a value outside the listed enumerators; it falls back to a single Ok button.
  return QMessageBox::Ok;
}

ui::StartFolderHints DesktopFolders() {
  return {.removableMedia = platform::RemovableMediaFolders(), .home = platform::HomeFolder()};
}

}  // namespace

// pump_ is declared before timers_, so the pump exists when the table's stop callback captures its
// pointer. The pump's own callback reads timers_ only when a timer fires, which is after
// construction.
QtHost::QtHost(std::function<std::filesystem::path()> storedSettingsPath)
    : pump_(std::make_unique<TaskPump>([this](int id) { timers_->Fire(id); })),
      timers_(std::make_shared<ui::TimerTasks>(
          [pump = pump_.get()](ui::TimerTasks::Id id) { pump->killTimer(static_cast<int>(id)); })) {
  SetStoredSettingsPath(std::move(storedSettingsPath));
}

QtHost::~QtHost() = default;

QWidget* QtHost::VisibleTop() const {
  // Walks from the newest dialog back and skips hidden ones, so a hidden dialog never becomes the
  // parent; with none shown, the result is nullptr.
  for (auto window = open_.rbegin(); window != open_.rend(); ++window) {
    if ((*window)->isVisible()) return *window;
  }
  return nullptr;
}

ui::Answer QtHost::Message(int stringId, ui::MessageStyle style,
                           std::span<const std::string> args) {
  const ui::MessageLook look = ui::LookOf(style);
  QMessageBox box(BoxIcon(look.icon), QStringLiteral("Zelvan"),
                  FromUtf8(resources::FormatMessage(stringId, args)), BoxButtons(look.buttons),
                  VisibleTop());
  box.setTextFormat(Qt::PlainText);
  // The first button is the default, as in every message box of the program.
  box.setDefaultButton(look.buttons == ui::MessageButtons::Ok ||
                               look.buttons == ui::MessageButtons::OkCancel
                           ? QMessageBox::Ok
                           : QMessageBox::Yes);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // A box closed without a button leaves clickedButton null and maps to NoButton, and any unmapped
  // button falls to the same default case, where ClosedBoxAnswer decides the answer from the
  // style.
  switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok:
      return ui::Answer::Ok;
    case QMessageBox::Yes:
      return ui::Answer::Yes;
    case QMessageBox::No:
      return ui::Answer::No;
    case QMessageBox::Cancel:
      return ui::Answer::Cancel;
    default:
      return ui::ClosedBoxAnswer(style);
  }
}

std::optional<std::string> QtHost::OpenFile(const ui::FileRequest& request) {
  QFileDialog dialog(VisibleTop());
  // Qt's own dialog on every desktop: the name filters below need its reading of them.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // With mayNameNewFile the user may type a name that does not exist yet; otherwise only an
  // existing file is accepted.
  dialog.setFileMode(request.mayNameNewFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request.filter);
  // An empty filter list leaves the dialog's own filter as it is.
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  QString extension = FromUtf8(request.defaultExtension);
  while (extension.startsWith(u'.')) extension.remove(0, 1);
  dialog.setDefaultSuffix(extension);
  // Left to itself the dialog opens in the working folder, the program's own when started
  // from the desktop, where no robot file ever is.
  if (const auto start = folders_.StartFolder(request, DesktopFolders); start && !start->empty()) {
    dialog.setDirectory(QString::fromStdString(start->string()));
  }
  const QString folder = FromUtf8(request.initialFolder);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog.setDirectory(folder);
  const QString name = FromUtf8(request.initialName);
  if (!name.isEmpty()) {
    // A name with a folder in it opens that folder, as the classic dialog does.
    const QFileInfo named(name);
    if (named.isAbsolute() && named.dir().exists()) dialog.setDirectory(named.dir());
    // Only the last part of the name is selected, since its folder was handled above.
    dialog.selectFile(named.fileName());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  // The path is made absolute before it is handed to folders_.Remember and returned.
  const std::string path = QFileInfo(chosen.front()).absoluteFilePath().toStdString();
  folders_.Remember(request, std::filesystem::path(path));
  return path;
}

std::optional<ui::Rgb> QtHost::PickColour(ui::Rgb preset) {
  QColorDialog dialog(QColor(preset.red, preset.green, preset.blue), VisibleTop());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor colour = dialog.selectedColor();
  // An invalid colour is treated like a cancel.
  if (!colour.isValid()) return std::nullopt;
  // A valid QColor's components lie in 0..255, so the casts keep their values.
  return ui::Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                 static_cast<std::uint8_t>(colour.blue())};
}

int QtHost::RunModal(const ui::DialogTemplate& dialog, ui::DialogController& controller) {
  // The window lives on this stack frame, parented to whichever dialog was topmost and shown at
  // the moment of the call.
  QtDialog window(dialog, controller, VisibleTop());
  open_.push_back(&window);
  // Pop is declared after window, so it is destroyed first. open_ therefore loses the pointer
  // before the window goes, whether Run returns or throws.
  struct Pop {
    std::vector<QWidget*>& open;
    ~Pop() { open.pop_back(); }
  } pop{open_};
  return window.Run();
}

ui::BusyScope QtHost::Busy(std::string_view item) {
  return ui::BusyScopeOver(
      std::make_shared<BusyWindow>(VisibleTop(), std::string(item), busyDelay_));
}

ui::Timer QtHost::StartTimer(std::chrono::milliseconds delay, std::function<void()> task) {
  // A precise timer: a coarse one may fire up to 5% early.
  const int id = pump_->startTimer(std::max(delay, std::chrono::milliseconds{0}), Qt::PreciseTimer);
  // startTimer returns 0 when Qt could not start a timer; an empty Timer is then returned and the
  // task is dropped.
  if (id == 0) return {};
  // The Qt id becomes the table key, so the id seen in the pump's timerEvent finds this task.
  return timers_->Keep(static_cast<ui::TimerTasks::Id>(id), std::move(task));
}

void QtHost::PostToUiThread(std::function<void()> task) {
  // The functor overload with a queued connection runs the task later, from the event loop of the
  // pump's thread.
  QMetaObject::invokeMethod(pump_.get(), std::move(task), Qt::QueuedConnection);
}

}  // namespace zelvan::qt
