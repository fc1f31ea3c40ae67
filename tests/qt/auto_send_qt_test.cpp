// Automatic sends in the Qt front end, against the fake card on 127.0.0.1: the window keeps
// taking keys while a send waits for the card, and how quickly a change reaches the card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/zelvan_app.h"
#include "card/fake_card_process.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "qt/dialog_widgets.h"
#include "qt/qt_dialog.h"
#include "qt/qt_host.h"
#include "recording_qt_host.h"
#include "resources/dialog_templates.h"
#include "support/ids.h"
#include "support/startup_xml.h"
#include "support/temp_dir.h"

namespace zelvan::qt {
namespace {

using namespace std::chrono_literals;
using card::testing::FakeCardProcess;
using SystemTime = std::chrono::system_clock::time_point;
namespace main_window = testing::drive::main_window;
namespace message = testing::drive::message;

constexpr int kServo = 2;

// A step of the user's: done (true) moves on to the next at the following tick.
using Step = std::function<bool(QtDialog& window)>;

// The editor's main window on the card road, worked through steps that each run from the
// window's own event loop (never from one of theirs), and then closed.
class MainWindowRun {
 public:
  explicit MainWindowRun(std::vector<std::string> misbehaviours) : card_(std::move(misbehaviours)) {
    const auto xml = testing::MakeStartupXml();
    card_.PutFile("STARTUP.XML", std::string(xml.begin(), xml.end()));
    ini_ = folder_.path() / "Zelvan.ini";
    std::ofstream(ini_) << "[REMOTE]\nFLASH_AIR=1\n";
  }

  const FakeCardProcess& card() const { return card_; }
  const std::vector<int>& messages() const { return host_.messages; }
  // When each automatic send ended, and whether it went out.
  const std::vector<std::pair<SystemTime, bool>>& sends() const { return sends_; }
  // The event loop's level of the main window: the steps run there.
  int windowLoopLevel() const { return windowLoopLevel_; }

  // Runs steps in order, each tick of the window's loop taking the next when the window is
  // the active modal one; false when they did not all finish within limit.
  bool Run(std::vector<Step> steps, std::chrono::seconds limit = 60s) {
    platform::CurlHttpClient http;
    platform::SystemClock clock;
    const std::string address = card_.HostAndPort();
    AppServices services{
        .host = host_,
        .clock = clock,
        .http = http,
        .cardHost = [address] { return address; },
        .autoSendWatch =
            [this](bool sent) { sends_.emplace_back(std::chrono::system_clock::now(), sent); }};
    CZelvanApp app(services, ini_);
    std::size_t next = 0;
    bool inStep = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      auto* window = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
      if (inStep || !window || window->Id() != resources::kMainWindowId) return;
      if (next == steps.size() || elapsed.elapsed() > std::chrono::milliseconds(limit).count()) {
        ticks.stop();
        window->End(ui::kIdCancel);  // past the steps: the test closes the window itself
        return;
      }
      inStep = true;
      if (windowLoopLevel_ == 0) windowLoopLevel_ = QThread::currentThread()->loopLevel();
      if (steps[next](*window)) ++next;
      inStep = false;
    });
    ticks.start();
    app.Run();
    return next == steps.size();
  }

 private:
  FakeCardProcess card_;
  testing::TempDir folder_;
  std::filesystem::path ini_;
  // "No" to the close question: nobody waits for a person.
  RecordingQtHost host_{ui::Answer::No};
  std::vector<std::pair<SystemTime, bool>> sends_;
  int windowLoopLevel_ = 0;
};

Step Click(int id) {
  return [id](QtDialog& window) {
    QTest::mouseClick(window.Widget(id), Qt::LeftButton);
    return true;
  };
}

void PressSpinUp(QtDialog& window, int spinId) {
  QTest::mouseClick(static_cast<SpinArrows*>(window.Widget(spinId))->UpArrow(), Qt::LeftButton);
}

// The user types into one box while the card holds an automatic send for two seconds: every
// key lands in the box at once, from the window's own event loop, with no progress window.
TEST(AutoSendQt, TypingGoesOnWhileTheCardHoldsASend) {
  MainWindowRun run({"post-delay=2000"});
  const int box = main_window::ServoBox(kServo + 1);
  std::optional<SystemTime> sendStarted;
  std::vector<std::pair<std::string, SystemTime>> typed;  // the box's text after each key
  std::vector<int> loopLevels;
  bool otherWindow = false;
  const std::string keys = "-123";
  std::size_t key = 0;
  const std::vector<Step> steps = {
      Click(main_window::kRemote),
      Click(main_window::kAutoSend),
      [&](QtDialog& window) {
        sendStarted = std::chrono::system_clock::now();
        PressSpinUp(window, main_window::ServoSpin(kServo));
        QTest::mouseClick(window.Widget(box), Qt::LeftButton);
        static_cast<QLineEdit*>(window.Widget(box))->selectAll();
        return true;
      },
      [&](QtDialog& window) {
        // One key per tick of the window's loop, while the send waits for the card.
        QTest::keyClick(window.Widget(box), keys[key]);
        typed.emplace_back(window.Text(box), std::chrono::system_clock::now());
        loopLevels.push_back(QThread::currentThread()->loopLevel());
        otherWindow = otherWindow || QApplication::activeModalWidget() != &window;
        return ++key == keys.size();
      },
      [&](QtDialog&) { return run.sends().size() >= 1; },
      Click(main_window::kClose),
  };
  ASSERT_TRUE(run.Run(steps));
  EXPECT_TRUE(run.messages().empty() ||
              run.messages() == std::vector<int>{message::kAskSaveChanges});
  ASSERT_EQ(typed.size(), keys.size());
  ASSERT_FALSE(run.sends().empty());
  const SystemTime firstSendEnded = run.sends().front().first;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(typed[i].first, keys.substr(0, i + 1));
    EXPECT_LT(typed[i].second, firstSendEnded) << "key " << i << " waited for the card";
    EXPECT_EQ(loopLevels[i], run.windowLoopLevel()) << "key " << i << " ran in a nested loop";
  }
  EXPECT_FALSE(otherWindow) << "a window came up over the main window during the send";
  EXPECT_GE(firstSendEnded - *sendStarted, 1900ms) << "the card did not hold the send";
}

// What the closing note reports: from the last change to the upload's first byte (the card
// accepting its connection), median of 20 sends; and the longest time the window's event loop
// went without a turn while a send waited two seconds for the card.
TEST(AutoSendQt, Measurements) {
  constexpr int kSends = 20;
  std::vector<SystemTime> changes;
  {
    MainWindowRun run({});
    std::vector<Step> steps = {Click(main_window::kRemote), Click(main_window::kAutoSend)};
    for (int i = 0; i < kSends; ++i) {
      steps.push_back([&changes, &run, i](QtDialog& window) {
        // Past the pace and with the last send ended, so each change goes out at once.
        if (static_cast<int>(run.sends().size()) < i) return false;
        if (!changes.empty() && std::chrono::system_clock::now() - changes.back() < 400ms) {
          return false;
        }
        changes.push_back(std::chrono::system_clock::now());
        PressSpinUp(window, main_window::ServoSpin(kServo));
        return true;
      });
    }
    steps.push_back([&run](QtDialog&) { return run.sends().size() >= kSends; });
    ASSERT_TRUE(run.Run(steps)) << changes.size() << " changes, " << run.sends().size() << " sends";
    const auto connections = run.card().Connections();
    std::vector<double> latencies;
    for (const SystemTime change : changes) {
      const auto first = std::find_if(connections.begin(), connections.end(),
                                      [change](const auto& c) { return c.opened + 1ms >= change; });
      ASSERT_NE(first, connections.end());
      latencies.push_back(
          std::chrono::duration<double, std::milli>(first->opened - change).count());
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = (latencies[kSends / 2 - 1] + latencies[kSends / 2]) / 2;
    std::cout << "last change to the upload's first connection: median " << median
              << " ms, longest " << latencies.back() << " ms (the card stamps whole ms)\n";
    EXPECT_LT(median, 100.0);
  }
  {
    MainWindowRun run({"post-delay=2000"});
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    bool watching = false;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      if (watching) longest = std::max(longest, now - last);
      last = now;
    });
    const std::vector<Step> steps = {Click(main_window::kRemote), Click(main_window::kAutoSend),
                                     [&](QtDialog& window) {
                                       clock.start();
                                       last = 0;
                                       watching = true;
                                       beat.start();
                                       PressSpinUp(window, main_window::ServoSpin(kServo));
                                       return true;
                                     },
                                     [&](QtDialog&) {
                                       if (run.sends().empty()) return false;
                                       watching = false;
                                       beat.stop();
                                       return true;
                                     },
                                     Click(main_window::kClose)};
    ASSERT_TRUE(run.Run(steps));
    std::cout << "longest gap in event processing during a 2 s send: " << longest / 1.0e6
              << " ms\n";
    // A send that held the loop would show the card's whole two seconds; a busy machine
    // running other suites beside this one may hold any process up for tens of ms.
    EXPECT_LT(longest, 1'000'000'000);
  }
}

}  // namespace
}  // namespace zelvan::qt
