// The remote connection on the card road, against the fake card on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>

#include "support/card_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"
#include "support/working_folder.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::CardSession;
using testing::DriveOutput;
using testing::WordAt;

// Copies the bytes one to one into a string, so a binary file can be placed on the card with
// PutFile.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Switches the remote connection on and shows its three controls.
const std::string kStartAndShow = Click(main_window::kRemote) + Show(main_window::kRemote) +
                                  Show(main_window::kRemoteSend) + Show(main_window::kCapture);

// FOLDER_DIRECTORY names a path that does not exist, yet with FLASH_AIR=1 the start must still
// succeed without any message.
TEST(RemoteCardTest, StartUploadsTheConnectRecordWhateverTheFolderHolds) {
  CardSession road({}, "[REMOTE]\nFLASH_AIR=1\nFOLDER_DIRECTORY=/no/such/drive/\n");
  // Binds references to the fake card and the editor session, so the card can be inspected after
  // the run.
  auto& [card, session] = road;
  const DriveOutput run = session.Run(kStartAndShow);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message")) << run.out;
  EXPECT_TRUE(run.Has(Control(main_window::kRemote) + "text=\"リモート接続\" checked=1 "));
  EXPECT_TRUE(
      run.Has(Control(main_window::kRemoteSend) + "text=\"リモート送信\" checked=0 enabled=1 "));
  EXPECT_TRUE(
      run.Has(Control(main_window::kCapture) + "text=\"キャプチャー\" checked=0 enabled=1 "));
  // The connect record is 16 bytes, four fixed leading bytes and twelve zeros, the same bytes as
  // kConnectRecord in the folder-road tests.
  EXPECT_EQ(card.StoredFile("ADDON/REMOTE.LOG"),
            std::string("\xFE\xFF\x85\x03", 4) + std::string(12, '\0'));
  // Only the second-to-last request is checked. The size check keeps the index size() - 2 from
  // wrapping around. The FTIME value after 0x is not compared.
  const auto lines = testing::RequestLines(card);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[lines.size() - 2].starts_with(
      "GET /upload.cgi?WRITEPROTECT=OFF&UPDIR=/ADDON&FTIME=0x"));
}

TEST(RemoteCardTest, AStartTheCardDoesNotTakeLeavesTheConnectionOff) {
  const struct {
    const char* name;
    std::string misbehaviour;
    std::size_t failureMessages;  // kCardFailed, the read at opening included
    std::size_t refusedMessages;  // kRemoteFileRefused
  } cases[] = {{"unreachable", "refuse", 2, 0}, {"refused upload", "reply=ERROR", 0, 1}};
  for (const auto& c : cases) {
    CardSession road({c.misbehaviour});
    const DriveOutput run = road.session.Run(kStartAndShow);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(testing::Count(run.out, Message(message::kCardFailed)), c.failureMessages)
        << c.name << run.out;
    EXPECT_EQ(testing::Count(run.out, Message(message::kRemoteFileRefused) +
                                          "exclamation ok \"カードがリモートファイルを受け付けま"
                                          "せんでした。\" -> ok\n"),
              c.refusedMessages)
        << c.name << run.out;
    // Counting every "message " line against the sum proves that no other message appeared.
    EXPECT_EQ(testing::Count(run.out, "message "), c.failureMessages + c.refusedMessages)
        << c.name << run.out;
    // Both failures must leave the switch unchecked and both remote buttons disabled.
    EXPECT_TRUE(run.Has(Control(main_window::kRemote) + "text=\"リモート接続\" checked=0 "))
        << c.name;
    EXPECT_TRUE(
        run.Has(Control(main_window::kRemoteSend) + "text=\"リモート送信\" checked=0 enabled=0 "))
        << c.name;
    EXPECT_TRUE(
        run.Has(Control(main_window::kCapture) + "text=\"キャプチャー\" checked=0 enabled=0 "))
        << c.name;
  }
}

// Each changed send shows the next colour; a send refused at the boxes sends nothing and uses
// up no colour.
TEST(RemoteCardTest, ChangedSendsCycleThroughTheSevenColours) {
  CardSession road;
  auto& [card, session] = road;
  card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
  const std::string send = Click(main_window::kRemoteSend);
  // Typing 40 into ID2's box changes a value, so every send after it counts as changed and takes a
  // colour.
  std::string script = Click(main_window::kRemote) + Type(main_window::ServoBox(2), "40");
  for (int sent = 0; sent < 8; ++sent) {
    // Before the fourth accepted send, ID4 gets -451. That send is refused as out of range, and
    // then ID4 gets -300. The script clicks send nine times, but only eight sends go through.
    if (sent == 3) {
      script +=
          Type(main_window::ServoBox(4), "-451") + send + Type(main_window::ServoBox(4), "-300");
    }
    script += send;
  }
  const DriveOutput run = session.Run(script + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The single message is the out-of-range refusal. The count of 8 shows that the refused send
  // used up no colour.
  EXPECT_EQ(testing::Count(run.out, "message "), 1u) << run.out;
  EXPECT_TRUE(run.Has(Message(message::kOutOfRange))) << run.out;
  EXPECT_TRUE(run.Has(" remoteColourCount=8 ")) << run.out;

  // Each row is the seven words from word 32 on. Red sets words 0, 3 and 6 to 50, green sets 1 and
  // 4, and blue sets 2 and 5. Yellow is red plus green, and the eighth send wraps around to red.
  const std::array<std::array<int, 7>, 8> colours = {{
      {50, 0, 0, 50, 0, 0, 50},      // red
      {0, 50, 0, 0, 50, 0, 0},       // green
      {50, 50, 0, 50, 50, 0, 50},    // yellow
      {0, 0, 50, 0, 0, 50, 0},       // blue
      {50, 0, 50, 50, 0, 50, 50},    // magenta
      {0, 50, 50, 0, 50, 50, 0},     // cyan
      {50, 50, 50, 50, 50, 50, 50},  // white
      {50, 0, 0, 50, 0, 0, 50},      // red again
  }};
  // Exactly one SERVO.LOG upload must exist for each accepted send.
  const auto sent = testing::PostedFiles(card, "SERVO.LOG", 128);
  ASSERT_EQ(sent.size(), colours.size());
  for (std::size_t send = 0; send < sent.size(); ++send) {
    // Word 0 is 10 on every changed send, and ID n sits at word n - 1, so ID2's 40 is word 1.
    EXPECT_EQ(WordAt(sent[send], 0), 10) << "send " << send;
    EXPECT_EQ(WordAt(sent[send], 1), 40) << "send " << send;
    // ID4 changed with the refused send.
    EXPECT_EQ(WordAt(sent[send], 3), send < 3 ? -290 : -300) << "send " << send;
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(WordAt(sent[send], 32 + i), colours[send][i]) << "send " << send << " word " << i;
    }
  }
}

// A send the card did not take ends the connection: the colour stays due, no zero record
// follows the failed one, and the message says what went wrong once.
TEST(RemoteCardTest, ASendTheCardDoesNotTakeEndsTheConnection) {
  // Each card misbehaviour is paired with the one message the failed send must show.
  const struct {
    const char* misbehaviour;
    int message;
  } cases[] = {{"reply=ERROR", message::kRemoteFileRefused},
               {"refuse", message::kCardFailed},
               {"post-status=500", message::kCardFailed}};
  for (const auto& c : cases) {
    CardSession road({c.misbehaviour});
    auto& [card, session] = road;
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    std::filesystem::create_directories(session.file("robot/ADDON"));
    // Connected over USB, then sent over the card.
    session.WriteIni("[FILE]\nPATH=" + session.PathText("STARTUP.XML") +
                     "\n[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot") +
                     testing::kSeparator + "\n");
    // The connection starts over the folder that the ini names, and clicking FlashAir then moves
    // the send onto the card.
    const DriveOutput run = session.Run(
        Type(main_window::ServoBox(2), "40") + Click(main_window::kRemote) +
        Click(main_window::kFlashAir) + Click(main_window::kRemoteSend) + "doc\n" +
        Show(main_window::kRemote) + Show(main_window::kRemoteSend) + Show(main_window::kCapture));
    ASSERT_EQ(run.status, 0) << c.misbehaviour << ": " << run.err;
    EXPECT_EQ(testing::Count(run.out, "message "), 1u) << c.misbehaviour << "\n" << run.out;
    EXPECT_TRUE(run.Has(Message(c.message))) << c.misbehaviour << "\n" << run.out;
    // A colour count of 0 means the failed send did not use up the red.
    EXPECT_TRUE(run.Has(" remoteColourCount=0 ")) << c.misbehaviour;
    EXPECT_TRUE(run.Has(Control(main_window::kRemote) + "text=\"リモート接続\" checked=0 "))
        << c.misbehaviour;
    EXPECT_TRUE(
        run.Has(Control(main_window::kRemoteSend) + "text=\"リモート送信\" checked=0 enabled=0 "))
        << c.misbehaviour;
    EXPECT_TRUE(
        run.Has(Control(main_window::kCapture) + "text=\"キャプチャー\" checked=0 enabled=0 "))
        << c.misbehaviour;
    // At most the failed upload itself is recorded, and no zero record is sent after it.
    EXPECT_LE(testing::PostedFiles(card, "SERVO.LOG", 128).size(), 1u) << c.misbehaviour;
    // The failed card send must not fall back to writing the robot folder.
    EXPECT_FALSE(std::filesystem::exists(session.file("robot/ADDON/SERVO.LOG"))) << c.misbehaviour;
  }
}

using testing::WorkingFolder;

// Connected over the card, then switched to the folder road with no remote folder known: the
// capture is looked for in ADDON of the working folder, but a send never writes there.
TEST(RemoteCardTest, WithoutRemoteFolderNothingIsWrittenIntoTheWorkingFolder) {
  CardSession road;
  auto& [card, session] = road;
  card.PutFile("STARTUP.XML", AsText(testing::MakeStartupXml()));
  std::filesystem::create_directories(session.file("ADDON"));
  // The capture file in ADDON of the session folder sets ID21 to -400.
  session.WriteBytes("ADDON/CAPTURE.LOG", testing::MakeServoLog({.servoById = {{21, -400}}}));
  WorkingFolder here(session.file(""));
  // The steps are: connect on the card, leave the card road via FlashAir, capture, apply the
  // capture to ID21 only, then send.
  const DriveOutput run = session.Run(
      Click(main_window::kRemote) + Click(main_window::kFlashAir) + Click(main_window::kCapture) +
      Click(servo_select::ServoCheck(21)) + Click(servo_select::kOk) +
      Click(main_window::kRemoteSend) + Show(main_window::ServoBox(21)) +
      Show(main_window::kRemote) + Show(main_window::kCapture));
  ASSERT_EQ(run.status, 0) << run.err;
  // The box shows -400, so the capture was read from ADDON of the working folder.
  EXPECT_EQ(testing::ShownText(run, main_window::ServoBox(21)), "-400") << run.out;
  EXPECT_EQ(testing::Count(run.out, "message "), 1u) << run.out;
  // The send fails with the write message and switches the connection off.
  EXPECT_TRUE(run.Has(Message(message::kRemoteWriteFailed))) << run.out;
  EXPECT_TRUE(run.Has(Control(main_window::kRemote) + "text=\"リモート接続\" checked=0 "));
  EXPECT_TRUE(
      run.Has(Control(main_window::kCapture) + "text=\"キャプチャー\" checked=0 enabled=0 "));
  // With no remote folder known, the send must not create SERVO.LOG in the working folder.
  EXPECT_FALSE(std::filesystem::exists(session.file("ADDON/SERVO.LOG")));
}

}  // namespace
}  // namespace zelvan
