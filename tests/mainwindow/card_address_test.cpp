// The card's address as a setting: its window, and exchanges that follow it, against fake
// cards on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/fake_card_process.h"
#include "support/card_session.h"
#include "support/editor_session.h"
#include "support/environment.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using card::testing::FakeCardProcess;
using namespace testing::drive;
using testing::DriveOutput;
using testing::EditorSession;
using testing::RequestLines;
using testing::ScopedVariable;

std::string OpenAddressWindow() {
  return "menu " + std::to_string(main_window::kCardAddressCommand) + "\n";
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The editor reaches the card by its configuration: the environment's override is empty.
class CardAddressTest : public ::testing::Test {
 protected:
  // Both fake cards must be running and hold a STARTUP.XML; clearing the session's host leaves the
  // editor to take the address from its configuration file.
  void SetUp() override {
    ASSERT_TRUE(first_.running() && second_.running());
    for (const FakeCardProcess* card : {&first_, &second_}) {
      card->PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
    }
    session_.SetCardHost(std::nullopt);
  }

  // Declared before the cards and the session, so it is constructed before them and destroyed
  // after them.
  ScopedVariable noOverride_{"ZELVAN_CARD_HOST", ""};
  FakeCardProcess first_;
  FakeCardProcess second_;
  EditorSession session_;
};

TEST_F(CardAddressTest, TheNextExchangeGoesToTheAddressJustSetAndTheRestOfTheFileStays) {
  // The ini file has a comment, other sections, CRLF endings and a HOST written as a URL; the
  // write must keep all of it except that one value.
  const std::string before =
      "; kept\r\n[FILE]\r\nPATH=\r\n[REMOTE]\r\nFLASH_AIR=1\r\n"
      "[FLASHAIR]\r\nHOST=http://" +
      first_.HostAndPort() + "/\r\n";
  session_.WriteIni(before);
  const DriveOutput run =
      session_.Run(OpenAddressWindow() + Show(card_address::kAddress) +
                   Type(card_address::kAddress, " " + second_.HostAndPort() + " ") +
                   Click(card_address::kOk) + Click(main_window::kReadStartup) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Opened(dialog::kCardAddress)));
  // The window shows what the file holds.
  EXPECT_EQ(testing::ShownText(run, card_address::kAddress),
            "http://" + first_.HostAndPort() + "/");
  EXPECT_TRUE(run.Has(Ended(dialog::kCardAddress) + "ok"));
  // The first card sees exactly one STARTUP.XML request, and the second card's first request is
  // the read made after OK.
  EXPECT_EQ(RequestLines(first_), std::vector<std::string>{"GET /STARTUP.XML HTTP/1.1"});
  ASSERT_FALSE(RequestLines(second_).empty());
  EXPECT_EQ(RequestLines(second_)[0], "GET /STARTUP.XML HTTP/1.1");
  // Only the key's value changed, in the form exchanges use.
  std::string after = before;
  after.replace(after.find("http://"), after.size() - after.find("http://"),
                second_.HostAndPort() + "\r\n");
  EXPECT_EQ(testing::ReadText(session_.ini()), after);
}

TEST_F(CardAddressTest, TryingAnAddressSaysWhetherACardAnsweredAndStoresNothing) {
  // One card refuses connections and the other answers a GET with 404; the three tries go to
  // second_, notFound and refusing in that order.
  FakeCardProcess refusing({"refuse"});
  FakeCardProcess notFound({"get-status=404"});
  session_.WriteIni("[FLASHAIR]\nHOST=" + first_.HostAndPort() + "\n");
  const DriveOutput run = session_.Run(
      OpenAddressWindow() + Type(card_address::kAddress, second_.HostAndPort()) +
      Click(card_address::kTry) + Show(card_address::kResult) +
      Type(card_address::kAddress, notFound.HostAndPort()) + Click(card_address::kTry) +
      Show(card_address::kResult) + Type(card_address::kAddress, refusing.HostAndPort()) +
      Click(card_address::kTry) + Show(card_address::kResult) + Click(card_address::kCancel) +
      "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Control(card_address::kResult) + "text=\"カードが応答しました\""));
  // Any HTTP reply is an answer: the address is right even where the file is missing.
  EXPECT_EQ(testing::Count(run.out, "text=\"カードが応答しました\""), 2u);
  EXPECT_EQ(testing::ShownText(run, card_address::kResult), "カードに接続できません");
  EXPECT_EQ(RequestLines(second_), std::vector<std::string>{"GET /STARTUP.XML HTTP/1.1"});
  // Trying an address never contacts the configured card, and the ini file stays exactly as
  // written.
  EXPECT_TRUE(RequestLines(first_).empty());
  EXPECT_EQ(testing::ReadText(session_.ini()), "[FLASHAIR]\nHOST=" + first_.HostAndPort() + "\n");
}

TEST_F(CardAddressTest, AMistypedAddressIsRefusedAndTheWindowKeepsIt) {
  session_.WriteIni("[FLASHAIR]\nHOST=" + first_.HostAndPort() + "\n");
  // Each string breaks the address form in one way: it is empty, has a path, uses port 0 or 65536,
  // is an incomplete dotted address, contains a space, uses an https scheme, or carries user info.
  for (const std::string bad : {"", "flashair/STARTUP.XML", "flashair:0", "flashair:65536",
                                "192.168.0", "a b", "https://flashair", "user@flashair"}) {
    SCOPED_TRACE(bad);
    // Try and OK both check the text before any request, and each refuses it with the same
    // message.
    for (const int button : {card_address::kTry, card_address::kOk}) {
      const DriveOutput run =
          session_.Run(OpenAddressWindow() + Type(card_address::kAddress, bad) + Click(button) +
                       Show(card_address::kAddress) + Click(card_address::kCancel) + "close\n");
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(run.Has(Message(message::kBadCardAddress) +
                          "exclamation ok \"接続先の書き方が正しくありません。\\n例: "
                          "flashair、192.168.0.10、flashair:8080\""));
      // The refused text stays in the box unchanged, and Cancel then ends the window.
      EXPECT_EQ(testing::ShownText(run, card_address::kAddress), bad);
      EXPECT_TRUE(run.Has(Ended(dialog::kCardAddress) + "cancel"));
    }
  }
  EXPECT_TRUE(RequestLines(first_).empty());
  EXPECT_EQ(testing::ReadText(session_.ini()), "[FLASHAIR]\nHOST=" + first_.HostAndPort() + "\n");
}

// The variable wins over the setting, and the window says so.
TEST_F(CardAddressTest, TheEnvironmentsAddressWinsAndTheWindowSaysWhichItIs) {
  const ScopedVariable override("ZELVAN_CARD_HOST", second_.HostAndPort().c_str());
  session_.WriteIni("[REMOTE]\nFLASH_AIR=1\n[FLASHAIR]\nHOST=" + first_.HostAndPort() + "\n");
  const DriveOutput run = session_.Run(OpenAddressWindow() + Show(card_address::kResult) +
                                       Click(card_address::kCancel) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ShownText(run, card_address::kResult),
            "環境変数 ZELVAN_CARD_HOST の接続先 " + second_.HostAndPort() + " が使われます");
  // Every request goes to the overriding address, and the configured card receives none.
  EXPECT_TRUE(RequestLines(first_).empty());
  EXPECT_FALSE(RequestLines(second_).empty());
}

// Without a setting the card's own name stands in the box. The window is cancelled and no
// exchange follows: the name is never looked up here.
TEST_F(CardAddressTest, WithoutASettingTheWindowShowsTheCardsOwnName) {
  const DriveOutput run =
      session_.Run(OpenAddressWindow() + Show(card_address::kAddress) +
                   Show(card_address::kResult) + Click(card_address::kCancel) + "close\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::ShownText(run, card_address::kAddress), "flashair");
  EXPECT_EQ(testing::ShownText(run, card_address::kResult), "");
  // Cancelling stores nothing, so the ini file never gains a HOST key.
  EXPECT_EQ(testing::ReadText(session_.ini()).find("HOST="), std::string::npos);
}

}  // namespace
}  // namespace zelvan
