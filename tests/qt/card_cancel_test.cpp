#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "card/card_transfer.h"
#include "card/fake_card_process.h"
#include "card/test_doubles.h"
#include "platform/http.h"
#include "qt/qt_dialog.h"
#include "qt/qt_host.h"
#include "recording_qt_host.h"
#include "resources/dialog_templates.h"

namespace zelvan::qt {
namespace {

using card::testing::FakeCardProcess;

// Presses キャンセル in the busy window once the card holds the request unanswered.
std::shared_ptr<bool> CancelOnceHeld(const FakeCardProcess& card) {
  auto pressed = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &card, pressed] {
    auto* window = dynamic_cast<QtDialog*>(QApplication::activeModalWidget());
    if (!window || window->Id() != resources::kBusyDialogId || card.Requests().empty()) return;
    const std::size_t held = card.Requests().size();
    // Uploads ask for the parameters first; the POST is the exchange that hangs.
    if (card.Requests().back().RequestLine().starts_with("GET /upload.cgi") && held < 2) return;
    timer->stop();
    timer->deleteLater();
    *pressed = true;
    QTest::mouseClick(window->Widget(ui::kIdCancel), Qt::LeftButton);
  });
  timer->start();
  return pressed;
}

// A card that takes the request and never answers, a user who gives up waiting: the real
// client lets go of the connection (the card sees it closed), the transfer fails as a
// communication failure would, and no message 133 follows.
TEST(CardCancel, CancellingTheBusyWindowEndsAHangingTransferWithoutAMessage) {
  struct Case {
    const char* label;
    const char* misbehave;
    std::function<bool(card::CardTransfer&)> transfer;  // true when the transfer succeeded
  };
  const Case cases[] = {
      {"download", "hang",
       [](card::CardTransfer& transfer) {
         std::vector<std::uint8_t> buffer(24576, 0xAA);
         const auto result = transfer.DownloadFile("STARTUP.XML", buffer);
         return result.status != card::DownloadStatus::Failed;
       }},
      {"upload", "hang-post",
       [](card::CardTransfer& transfer) {
         const std::vector<std::uint8_t> zeros(128, 0);
         return transfer.UploadFile("ADDON", "SERVO.LOG", zeros, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeCardProcess card({c.misbehave});
    ASSERT_TRUE(card.running());
    RecordingQtHost host;  // the desktop busy window; message 133 recorded
    // The real time-outs: only the user's キャンセル ends this exchange early.
    platform::CurlHttpClient http;
    const card::testing::FixedClock clock;
    card::CardTransfer transfer({host, http, clock, card.HostAndPort()});

    const auto pressed = CancelOnceHeld(card);
    EXPECT_FALSE(c.transfer(transfer));
    EXPECT_TRUE(*pressed);
    EXPECT_TRUE(card.WaitForHeldConnectionsClosed(1)) << "the connection stayed open";
    EXPECT_TRUE(host.messages.empty());
  }
}

}  // namespace
}  // namespace zelvan::qt
