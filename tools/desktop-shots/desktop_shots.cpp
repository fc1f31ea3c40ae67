// qt-desktop-shots SCENARIO FOLDER: runs the real editor on the current display (meant for
// Xvfb with a window manager) and photographs the whole screen, window frames included, at
// the moments a user would look. The scenarios and their pictures:
//   busy         a silent card at start-up (ZELVAN_CARD_HOST names one that hangs):
//                busy-startup.png, then after キャンセル the editor, after-cancel.png
//   message      a card that refuses (ZELVAN_CARD_HOST): message 133 before any window,
//                message-startup.png, then over the main window after 読込み, message-window.png
//   question     a changed value and 閉じる: the close question, question.png (run it under
//                LANG=C to see the toolkit's buttons stay Japanese)
//   file-dialog  サーボログ読込み with a settings file read from a card folder:
//                file-dialog.png, the folder the dialog opens in
// Every file the editor reads comes from the tests' generators, in a scratch folder.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/zelvan_app.h"
#include "document/card_address_setting.h"
#include "document/config.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/http.h"
#include "qt/application.h"
#include "qt/qt_dialog.h"
#include "qt/qt_host.h"
#include "resources/dialog_templates.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace {

namespace fs = std::filesystem;
using zelvan::qt::QtDialog;

// How long a window is left to settle (mapped by the window manager, painted) before a shot.
constexpr int kSettleMs = 400;

QtDialog* Shown(int dialogId) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = dynamic_cast<QtDialog*>(widget);
    if (dialog && dialog->isVisible() && dialog->Id() == dialogId) return dialog;
  }
  return nullptr;
}

template <class T>
T* ShownModal() {
  return dynamic_cast<T*>(QApplication::activeModalWidget());
}

// One step of a scenario: waits until its condition holds, lets the screen settle, acts.
struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};

// Walks the steps from a timer, which also fires while the editor blocks in a card exchange
// (its busy window keeps the events flowing) or in a modal loop.
class Scenario {
 public:
  Scenario(QDir folder, std::vector<Step> steps) : folder_(std::move(folder)), steps_(steps) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  bool Finished() const { return next_ == steps_.size(); }

  static void Shoot(const QDir& folder, const QString& name) {
    const QString file = folder.filePath(name);
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(file));
    std::fflush(stdout);
  }

 private:
  void Tick() {
    if (Finished() || settling_) return;
    if (!steps_[next_].ready()) return;
    settling_ = true;
    QTimer::singleShot(kSettleMs, [this] {
      settling_ = false;
      steps_[next_++].act();
    });
  }

  QDir folder_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool settling_ = false;
  QTimer timer_;
};

void Click(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->click();
}

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::vector<Step> Steps(const std::string& scenario, const QDir& out) {
  const auto shoot = [out](const char* name) {
    return [out, name] { Scenario::Shoot(out, QString::fromLatin1(name)); };
  };
  const auto always = [] { return true; };
  const auto mainShown = [] { return Shown(102) != nullptr; };
  const auto closeMain = [] {
    if (QtDialog* window = Shown(102)) window->close();
  };
  if (scenario == "busy") {
    return {
        {[] { return Shown(132) != nullptr; }, shoot("busy-startup.png")},
        {always, [] { Click(Shown(132)->Widget(2)); }},
        {mainShown, shoot("after-cancel.png")},
        {always, closeMain},
        // Closing resets the servo command file on the same silent card.
        {[] { return Shown(132) != nullptr; }, [] { Click(Shown(132)->Widget(2)); }},
    };
  }
  if (scenario == "message") {
    const auto box = [] { return ShownModal<QMessageBox>() != nullptr; };
    const auto ok = [] { ShownModal<QMessageBox>()->button(QMessageBox::Ok)->click(); };
    return {
        {box, shoot("message-startup.png")},
        {always, ok},
        {mainShown, [] { Click(Shown(102)->Widget(4)); }},
        {box, shoot("message-window.png")},
        {always, ok},
        {mainShown, closeMain},
    };
  }
  if (scenario == "question") {
    const auto box = [] { return ShownModal<QMessageBox>() != nullptr; };
    return {
        {mainShown,
         [] {
           auto* edit = qobject_cast<QLineEdit*>(Shown(102)->Widget(1004));
           edit->setText(QStringLiteral("-140"));
           Q_EMIT edit->textEdited(edit->text());
           Click(Shown(102)->Widget(2));
         }},
        {box, shoot("question.png")},
        {always, [] { ShownModal<QMessageBox>()->button(QMessageBox::No)->click(); }},
    };
  }
  if (scenario == "file-dialog") {
    const auto dialog = [] { return ShownModal<QFileDialog>() != nullptr; };
    return {
        {mainShown, [] { Click(Shown(102)->Widget(9)); }},
        {dialog, shoot("file-dialog.png")},
        {always, [] { ShownModal<QFileDialog>()->reject(); }},
        {mainShown, closeMain},
    };
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qt-desktop-shots busy|message|question|file-dialog FOLDER\n");
    return 2;
  }
  QApplication app(argc, argv);
  zelvan::qt::PrepareApplication(app);
  const std::string scenario = argv[1];
  const QDir out(QString::fromLocal8Bit(argv[2]));
  if (!out.mkpath(QStringLiteral("."))) return 1;

  // The card the robot would hold, and the configuration beside a pretend executable.
  const fs::path scratch = fs::temp_directory_path() / ("zelvan-desktop-shots-" + scenario);
  fs::remove_all(scratch);
  const fs::path card = scratch / "card";
  WriteFile(card / "STARTUP.XML", zelvan::testing::MakeStartupXml());
  WriteFile(card / "ADDON" / "サーボ01.LOG",
            zelvan::testing::MakeServoLog({.servoById = {{2, 30}}}));
  const fs::path ini = scratch / "Zelvan.ini";
  const bool onCard = scenario == "busy" || scenario == "message";
  zelvan::config::WriteFlag(ini, zelvan::config::kUseFlashAir, onCard);
  if (!onCard)
    zelvan::config::WriteText(ini, zelvan::config::kStartupPath, (card / "STARTUP.XML").string());

  const std::vector<Step> steps = Steps(scenario, out);
  if (steps.empty()) {
    std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());
    return 2;
  }
  Scenario run(out, steps);
  zelvan::qt::QtHost host;
  host.SetStoredSettingsPath(
      [ini] { return fs::path(zelvan::config::ReadText(ini, zelvan::config::kStartupPath)); });
  const zelvan::platform::SystemClock clock;
  zelvan::platform::CurlHttpClient http;
  zelvan::CZelvanApp editor(
      {.host = host,
       .clock = clock,
       .http = http,
       .cardHost = zelvan::CardAddressSource(ini, zelvan::platform::CardHostFromEnvironment())},
      ini);
  editor.Run();
  fs::remove_all(scratch);
  if (!run.Finished()) std::fprintf(stderr, "the scenario did not run to its end\n");
  return run.Finished() ? 0 : 1;
}
