// qt-screenshot [FOLDER]: renders dialogs 102 (with synthetic values; connected with
// automatic sends on to FOLDER/dialog-102-auto-send.png), 100, 129, 130 and
// 131 to FOLDER/dialog-<id>.png (default /tmp/zelvan-shots), 129 with a flag record also to
// FOLDER/dialog-129-flag.png, dialog 130 after the real load of a synthetic main program to
// FOLDER/dialog-130-loaded.png, dialog 130 after a first and a second load and a refused
// third to FOLDER/dialog-130-{first,second,refused}.png, the close question (message 116), the
// edition a refused program seems to be of (155), the start-up program on no card (156) and the
// card refusing a remote file (159) to FOLDER/message-<id>.png, the remote-file dialog taking a
// new REMOTE.LOG to FOLDER/file-dialog-new-remote-log.png, the progress window awaiting the
// card's answer to FOLDER/busy-awaiting.png, the card's address window (134) after a failed
// try and while ZELVAN_CARD_HOST is set to FOLDER/dialog-134-{tried,environment}.png, a
// sample table (list view) with a marked and a selected row to FOLDER/list-view.png, the backup
// history (135) of synthetic backups with the newest chosen to FOLDER/dialog-135.png and its
// restore question to FOLDER/message-170.png; prints the dialog font.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "document/config.h"
#include "document/editor_document.h"
#include "history/history_dialog.h"
#include "mainwindow/card_address_dlg.h"
#include "platform/backups.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "program/program_load.h"
#include "program/toruque_dialog.h"
#include "resources/program_dialog_ids.h"

#include "qt/application.h"
#include "qt/busy_window.h"
#include "qt/dialog_units.h"
#include "qt/qt_dialog.h"
#include "qt/qt_host.h"
#include "resources/control_builders.h"
#include "resources/dialog_templates.h"
#include "resources/main_window_ids.h"
#include "support/main_program.h"
#include "support/startup_xml.h"

namespace {

using zelvan::ui::Dialog;
using zelvan::ui::DialogController;

// The main window as after reading a settings file: every box holds a value, some wide.
class FilledMainWindow final : public DialogController {
 public:
  void OnInit(Dialog& dialog) override {
    dialog.SetChecked(1044, true);
    dialog.SetChecked(1003, true);
    dialog.SetChecked(1048, true);
    dialog.SetSpinRange(1001, 0, 7);
    dialog.SetText(1000, "3");
    const std::array values = {-150, 35, -1200, 1800, 7,  -42, 0,    999,  -1800, 1000,
                               12,   -3, 250,   -250, 64, 128, -999, 1450, -64,   5};
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int box = 1004 + 2 * static_cast<int>(i);
      dialog.SetSpinRange(box + 1, -1800, 1800);
      dialog.SetText(box, std::to_string(values[i]));
    }
    for (const int enabled : {5, 12, 13}) dialog.Enable(enabled, true);
  }
};

class FilledProgramDialog final : public DialogController {
 public:
  void OnInit(Dialog& dialog) override {
    for (const int radio : {1045, 1056, 1049, 1051, 1058, 1073}) dialog.SetChecked(radio, true);
    dialog.Enable(1050, true);
    dialog.SetText(1050, "2200");
    dialog.SetChecked(1060, true);
    for (int i = 0; i < 64; ++i) dialog.AddListItem(1070, "パターン" + std::to_string(i));
  }
};

class FilledCharaDialog final : public DialogController {
 public:
  void OnInit(Dialog& dialog) override { dialog.SetChecked(1004, true); }
};

// The character dialog showing a flag record: the first character's button relabelled, the
// other two hidden.
class FlagCharaDialog final : public DialogController {
 public:
  void OnInit(Dialog& dialog) override {
    dialog.SetText(1003, "初期化済");
    dialog.Show(1004, false);
    dialog.Show(1005, false);
    dialog.SetChecked(1003, true);
    dialog.Enable(5, true);
  }
};

class FilledServoSelect final : public DialogController {
 public:
  void OnInit(Dialog& dialog) override {
    for (const int box : {1004, 1006, 1026, 1032, 1042}) dialog.SetChecked(box, true);
  }
};

// act: what the user does in the window before it is grabbed.
bool Render(const zelvan::ui::DialogTemplate& layout, DialogController& controller,
            const QDir& folder, const QString& variant = {},
            const std::function<void(zelvan::qt::QtDialog&)>& act = {}) {
  zelvan::qt::QtDialog dialog(layout, controller, nullptr);
  dialog.Initialise();
  dialog.show();
  if (act) act(dialog);
  // Let the window be mapped and painted before it is grabbed.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  const QString file =
      folder.filePath(QStringLiteral("dialog-%1%2.png").arg(layout.id).arg(variant));
  const bool saved = dialog.grab().save(file);
  std::printf("%s %dx%d %s\n", saved ? "wrote" : "FAILED", dialog.width(), dialog.height(),
              qPrintable(file));
  dialog.hide();
  return saved;
}

// Dialog 130 as the editor opens it: the window's own opening sequence loads a synthetic main
// program (standard edition, every option changed) from a scratch folder.
bool RenderLoadedProgram(const QDir& folder) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::temp_directory_path() / "zelvan-shot-program";
  fs::create_directories(scratch);
  const fs::path program = scratch / "main.KPX";
  const auto bytes = zelvan::testing::MakeMainProgram({.edition = 1,
                                                       .voltage = "0620",
                                                       .warningOn = true,
                                                       .warning2100 = true,
                                                       .timeoutValue = "07200",
                                                       .voiceOn = false});
  std::FILE* out = std::fopen(program.c_str(), "wb");
  if (!out) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  const fs::path ini = scratch / "Zelvan.ini";
  fs::remove(ini);
  zelvan::config::WriteText(ini, zelvan::config::kProgramPath, program.string());

  zelvan::qt::QtHost host;
  const zelvan::platform::SystemClock clock;
  zelvan::platform::CurlHttpClient http;
  const zelvan::AppServices services{.host = host, .clock = clock, .http = http, .cardHost = {}};
  auto document = zelvan::CreateDocument(ini);
  zelvan::CToruqueDialog controller(*document, services);
  const bool saved = Render(zelvan::resources::ProgramDialogTemplate(), controller, folder,
                            QStringLiteral("-loaded"));
  std::printf("loaded %d bytes as edition %d\n", document->programLength, document->programEdition);
  fs::remove_all(scratch);
  return saved && document->programLength > 0;
}

// Dialog 134 as the user meets it: the address kept in Zelvan.ini tried against a closed port
// of 127.0.0.1 (the failure's line), and the window while ZELVAN_CARD_HOST is set.
bool RenderCardAddress(const QDir& folder) {
  namespace fs = std::filesystem;
  const fs::path scratch = fs::temp_directory_path() / "zelvan-shot-address";
  fs::create_directories(scratch);
  const fs::path ini = scratch / "Zelvan.ini";
  fs::remove(ini);
  zelvan::config::WriteText(ini, zelvan::config::kCardAddress, "127.0.0.1:9");
  zelvan::qt::QtHost host;
  const zelvan::platform::SystemClock clock;
  zelvan::platform::CurlHttpClient http;
  const zelvan::AppServices services{.host = host, .clock = clock, .http = http, .cardHost = {}};
  const QByteArray saved = qgetenv("ZELVAN_CARD_HOST");

  qputenv("ZELVAN_CARD_HOST", QByteArray());
  zelvan::CCardAddressDlg tried(services, ini);
  bool ok = Render(zelvan::resources::CardAddressDialogTemplate(), tried, folder,
                   QStringLiteral("-tried"), [](zelvan::qt::QtDialog& dialog) {
                     static_cast<QAbstractButton*>(dialog.Widget(1201))->click();
                   });
  qputenv("ZELVAN_CARD_HOST", "127.0.0.1:8080");
  zelvan::CCardAddressDlg overridden(services, ini);
  ok = Render(zelvan::resources::CardAddressDialogTemplate(), overridden, folder,
              QStringLiteral("-environment")) &&
       ok;
  qputenv("ZELVAN_CARD_HOST", saved);
  fs::remove_all(scratch);
  return ok;
}

// Runs open; once a modal window of type Window shows, grabs it into file and hands it to
// answer, which must close it. True when the picture was saved.
template <class Window>
bool GrabModal(const QString& file, const std::function<void(Window&)>& answer,
               const std::function<void()>& open) {
  bool saved = false;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (!window) return;
    timer.stop();
    saved = window->grab().save(file);
    answer(*window);
  });
  timer.start();
  open();
  return saved;
}

// Grabs the message box that appears while show runs into FOLDER/message-<id>.png, then
// answers it with its escape button.
bool GrabMessage(const QDir& folder, int id, const std::function<void()>& show) {
  const QString file = folder.filePath(QStringLiteral("message-%1.png").arg(id));
  const bool saved = GrabModal<QMessageBox>(
      file,
      [](QMessageBox& box) {
        QAbstractButton* escape = box.escapeButton();
        (escape ? escape : box.buttons().front())->click();
      },
      show);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
  return saved;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// Dialog 130 after a second load in the same window: an add-on 2 program with idle-off, a
// custom voltage, the warning and a picked colour, then a plain ride program. Then the ride
// program once more with the standard edition's radio, which 155 refuses.
bool RenderSecondLoad(const QDir& folder) {
  namespace fs = std::filesystem;
  namespace ids = zelvan::program_dialog_ids;
  const fs::path scratch = fs::temp_directory_path() / "zelvan-shot-second";
  fs::create_directories(scratch);
  const fs::path first = scratch / "mainP.KPX";
  const fs::path second = scratch / "ride.KPX";
  WriteFile(first, zelvan::testing::MakeMainProgram(
                       {.edition = 4,
                        .idleBlock = true,
                        .voltage = "0620",
                        .warningOn = true,
                        .timeoutValue = "07200",
                        .eyeColour = "0x0020,0x0080,0x00c0,0x0020,0x0080,0x00c0"}));
  WriteFile(second, zelvan::testing::MakeMainProgram({.edition = 6, .noBlink = true}));
  const fs::path ini = scratch / "Zelvan.ini";
  fs::remove(ini);
  zelvan::config::WriteText(ini, zelvan::config::kProgramPath, first.string());
  zelvan::config::WriteText(ini, zelvan::config::kProgramEdition, "4");

  zelvan::qt::QtHost host;
  const zelvan::platform::SystemClock clock;
  zelvan::platform::CurlHttpClient http;
  const zelvan::AppServices services{.host = host, .clock = clock, .http = http, .cardHost = {}};
  auto document = zelvan::CreateDocument(ini);
  zelvan::CToruqueDialog controller(*document, services);
  zelvan::qt::QtDialog dialog(zelvan::resources::ProgramDialogTemplate(), controller, nullptr);
  dialog.Initialise();
  const auto loadWithRadio = [&](int radio) {
    for (const int edition :
         {ids::kStandardEditionRadio, ids::kAddOn2EditionRadio, ids::kRideEditionRadio}) {
      dialog.SetChecked(edition, edition == radio);
    }
    document->programPath = second;
    (void)zelvan::LoadProgram({*document, dialog, services}, false);
  };
  const auto grab = [&](const QString& name) {
    dialog.show();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString file = folder.filePath(name);
    const bool saved = dialog.grab().save(file);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
    return saved;
  };
  bool ok = grab(QStringLiteral("dialog-130-first.png"));
  loadWithRadio(ids::kRideEditionRadio);
  ok = grab(QStringLiteral("dialog-130-second.png")) && ok;
  ok = GrabMessage(folder, 155, [&] { loadWithRadio(ids::kStandardEditionRadio); }) && ok;
  ok = grab(QStringLiteral("dialog-130-refused.png")) && ok;
  dialog.hide();
  fs::remove_all(scratch);
  return ok;
}

// Shows message id through the host and grabs the box before answering it.
bool RenderMessage(const QDir& folder, int id, zelvan::ui::MessageStyle style,
                   std::span<const std::string> args = {}) {
  zelvan::qt::QtHost host;
  return GrabMessage(folder, id, [&] { host.Message(id, style, args); });
}

// The remote-file dialog on a card that has no REMOTE.LOG yet, the new name typed; it must take
// the name.
bool RenderNewRemoteFile(const QDir& folder) {
  namespace fs = std::filesystem;
  const QString file = folder.filePath(QStringLiteral("file-dialog-new-remote-log.png"));
  const fs::path card = fs::temp_directory_path() / "zelvan-shots-card";
  fs::create_directories(card / "ADDON");
  std::ofstream(card / "ADDON" / "SERVO.LOG") << "synthetic";
  zelvan::qt::QtHost host;
  std::optional<std::string> chosen;
  const bool saved = GrabModal<QFileDialog>(
      file,
      [](QFileDialog& dialog) {
        static_cast<QDialog&>(dialog).accept();
        if (dialog.isVisible()) dialog.reject();
      },
      [&] {
        chosen = host.OpenFile({.filter = "ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||",
                                .defaultExtension = "LOG",
                                .initialName = "REMOTE.LOG",
                                .initialFolder = (card / "ADDON").string(),
                                .mayNameNewFile = true});
      });
  fs::remove_all(card);
  std::printf("%s %s, taken: %s\n", saved ? "wrote" : "FAILED", qPrintable(file),
              chosen ? chosen->c_str() : "nothing");
  return saved && chosen.has_value();
}

// The progress window of an 8,000-byte upload, every byte sent and the card's answer awaited.
bool RenderBusyAwaiting(const QDir& folder) {
  const QString file = folder.filePath(QStringLiteral("busy-awaiting.png"));
  zelvan::qt::BusyWindow busy(nullptr, "STARTUP.XML", std::chrono::milliseconds(0));
  (void)busy.Poll({.bytes = 8000, .total = 8000, .awaitingAnswer = true});
  // The count is refreshed at most every so often: the second poll, later, writes it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  (void)busy.Poll({.bytes = 8000, .total = 8000, .awaitingAnswer = true});
  const bool saved = busy.Window() && busy.Window()->grab().save(file);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
  return saved;
}

// A list view as a table of backups would fill it: more rows than fit, the second marked (one
// that does not decode), the first selected.
class SampleTable final : public DialogController {
 public:
  void OnInit(Dialog& dialog) override {
    const std::array<zelvan::ui::ListColumn, 4> columns = {
        {{"日時", 86}, {"ファイル", 66}, {"場所", 40}, {"サイズ", 40}}};
    dialog.SetListColumns(1300, columns);
    const std::array<std::array<std::string, 4>, 9> rows = {{
        {"2026/12/13 16:02:11", "STARTUP.XML", "FlashAir", "2,048"},
        {"2026/12/13 15:40:37", "STARTUP.XML", "FlashAir", "読めません"},
        {"2026/12/12 21:15:02", "ソラン.KPX", "フォルダー", "65,536"},
        {"2026/12/12 21:14:48", "STARTUP.XML", "フォルダー", "2,048"},
        {"2026/12/11 09:03:55", "CHARA.DAT", "フォルダー", "64"},
        {"2026/12/10 18:30:00", "STARTUP.XML", "フォルダー", "2,048"},
        {"2026/12/09 12:00:00", "ソラン.KPX", "FlashAir", "65,536"},
        {"2026/12/08 08:08:08", "STARTUP.XML", "FlashAir", "2,048"},
        {"2026/12/07 07:07:07", "CHARA.DAT", "FlashAir", "64"},
    }};
    for (const auto& row : rows) dialog.AddListRow(1300, row);
    dialog.MarkListRow(1300, 1, true);
    dialog.SelectListItem(1300, 0);
  }
};

bool RenderTable(const QDir& folder) {
  using namespace zelvan::resources::build;
  static constexpr auto kControls = std::to_array<zelvan::ui::ControlTemplate>({
      ListView(1300, {7, 7, 236, 90}),
      Button(2, "閉じる", {193, 103, 50, 14}),
  });
  static constexpr zelvan::ui::DialogTemplate kTable{.id = 0,
                                                     .title = "一覧",
                                                     .rect = {0, 0, 250, 124},
                                                     .fontName = zelvan::resources::kDialogFont,
                                                     .controls = kControls};
  SampleTable controller;
  zelvan::qt::QtDialog dialog(kTable, controller, nullptr);
  dialog.Initialise();
  dialog.show();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const QString file = folder.filePath(QStringLiteral("list-view.png"));
  const bool saved = dialog.grab().save(file);
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
  return saved;
}

// The backup history as a user meets it after a few writes: STARTUP.XML in a folder, written
// twice since (servo 2 and the lower limits changed), a backup spoilt since, a main program
// and a character record. The newest backup is chosen, its differences marked; then 元に戻す's
// question.
bool RenderHistory(const QDir& folder) {
  namespace fs = std::filesystem;
  namespace platform = zelvan::platform;
  const fs::path scratch = fs::temp_directory_path() / "zelvan-shot-history";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const QByteArray savedState = qgetenv("XDG_STATE_HOME");
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString((scratch / "state").string()));
  const fs::path ini = scratch / "Zelvan.ini";
  const fs::path backups = platform::BackupFolder(scratch);

  zelvan::testing::StartupXml recipe;
  const auto original = zelvan::testing::MakeStartupXml(recipe);
  recipe.values[0][0] = 40;
  recipe.values[0][3] = 100;
  const auto first = zelvan::testing::MakeStartupXml(recipe);
  recipe.values[0][0] = 52;
  recipe.attenuator = 5;
  WriteFile(scratch / "STARTUP.XML", zelvan::testing::MakeStartupXml(recipe));
  WriteFile(scratch / "main.KPX", zelvan::testing::MakeMainProgram({.torque = '0'}));
  const platform::BackupPlace startup{.localPath = (scratch / "STARTUP.XML").string()};
  const platform::BackupContent startupKind{platform::BackupKind::StartupSettings};
  const auto keep = [&](const platform::BackupPlace& place, const platform::BackupContent& kind,
                        int day, int hour, const std::vector<std::uint8_t>& bytes) {
    (void)platform::KeepBackup(backups, place, kind, {2026, 12, day, hour, 12, 5}, bytes);
  };
  keep({.localPath = (scratch / "性格.LOG").string()}, {platform::BackupKind::CharacterRecord}, 9,
       18, {1, 1, 0, 0, 0, 0, 0, 0});
  keep({.localPath = (scratch / "main.KPX").string()}, {platform::BackupKind::MainProgram, 1}, 10,
       9, zelvan::testing::MakeMainProgram());
  keep(startup, startupKind, 11, 20, std::vector<std::uint8_t>(original.size(), 'x'));
  keep(startup, startupKind, 12, 21, original);
  keep(startup, startupKind, 13, 10, first);

  zelvan::qt::QtHost host;
  const zelvan::platform::SystemClock clock;
  zelvan::platform::CurlHttpClient http;
  const zelvan::AppServices services{.host = host, .clock = clock, .http = http, .cardHost = {}};
  auto document = zelvan::CreateDocument(ini);
  DialogController plain;
  zelvan::qt::QtDialog mainWindow(zelvan::resources::MainWindowTemplate(), plain, nullptr);
  mainWindow.Initialise();
  zelvan::CHistoryDialog history({*document, mainWindow, services});
  bool ok = Render(zelvan::resources::HistoryDialogTemplate(), history, folder, {},
                   [&](zelvan::qt::QtDialog& dialog) {
                     dialog.SelectListItem(1300, 0);
                     history.OnCommand(dialog, 1300, zelvan::ui::Notification::SelectionChanged);
                   });
  const std::string place[] = {(scratch / "STARTUP.XML").string()};
  ok = RenderMessage(folder, 170, zelvan::ui::MessageStyle::Question, place) && ok;
  qputenv("XDG_STATE_HOME", savedState);
  fs::remove_all(scratch);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zelvan::qt::PrepareApplication(app);
  const QString target =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zelvan-shots");
  QDir folder;
  if (!folder.mkpath(target)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(target));
    return 1;
  }
  folder.setPath(target);

  namespace res = zelvan::resources;
  const QFont font = zelvan::qt::DialogFont(res::kDialogFont, 9);
  const auto units = zelvan::qt::DialogUnits::Of(font);
  std::printf("font %s %dpt, resolved %s, dialog units %dx%d px\n", qPrintable(font.family()),
              font.pointSize(), qPrintable(QFontInfo(font).family()), units.baseX, units.baseY);

  FilledMainWindow mainWindow;
  DialogController about;
  FilledCharaDialog chara;
  FilledProgramDialog program;
  FilledServoSelect servoSelect;
  bool ok = Render(res::MainWindowTemplate(), mainWindow, folder);
  // Connected on the folder road, the robot following each change.
  ok = Render(res::MainWindowTemplate(), mainWindow, folder, QStringLiteral("-auto-send"),
              [](Dialog& dialog) {
                namespace ids = zelvan::main_window_ids;
                dialog.SetChecked(ids::kFlashAirCheck, false);
                dialog.SetChecked(ids::kRemoteCheck, true);
                dialog.Enable(ids::kRemoteSendButton, true);
                dialog.Enable(ids::kAutoSendCheck, true);
                dialog.SetChecked(ids::kAutoSendCheck, true);
              }) &&
       ok;
  ok = Render(res::AboutDialogTemplate(), about, folder) && ok;
  ok = Render(res::CharaDialogTemplate(), chara, folder) && ok;
  FlagCharaDialog flag;
  ok = Render(res::CharaDialogTemplate(), flag, folder, QStringLiteral("-flag")) && ok;
  ok = Render(res::ProgramDialogTemplate(), program, folder) && ok;
  ok = RenderLoadedProgram(folder) && ok;
  ok = RenderSecondLoad(folder) && ok;
  ok = Render(res::ServoSelectDialogTemplate(), servoSelect, folder) && ok;
  ok = RenderMessage(folder, 116, zelvan::ui::MessageStyle::SaveQuestion) && ok;
  const std::string name[] = {"test.KPX"};
  ok = RenderMessage(folder, 156, zelvan::ui::MessageStyle::Question, name) && ok;
  ok = RenderMessage(folder, 159, zelvan::ui::MessageStyle::Report) && ok;
  ok = RenderNewRemoteFile(folder) && ok;
  ok = RenderBusyAwaiting(folder) && ok;
  ok = RenderCardAddress(folder) && ok;
  ok = RenderTable(folder) && ok;
  ok = RenderHistory(folder) && ok;
  return ok ? 0 : 1;
}
