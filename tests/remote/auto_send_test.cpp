// Automatic sends on the folder road: what counts as a change, what is never sent, a send that
// fails, and when the box may be ticked at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/editor_session.h"
#include "support/servo_log_file.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::DriveOutput;
using testing::ShownLine;
using testing::WordAt;

constexpr int kServo = 2;  // word 1 of the record
constexpr int kBox = main_window::ServoBox(kServo);

// A connection to the robot's drive in robot/, with a settings file read.
class AutoSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    std::filesystem::create_directories(session.file("robot/ADDON"));
    session.WriteIni("[FILE]\nPATH=" + session.PathText("STARTUP.XML") +
                     "\n[REMOTE]\nFOLDER_DIRECTORY=" + session.PathText("robot") +
                     testing::kSeparator + "\n");
  }
  std::vector<std::uint8_t> ServoCommand() const {
    return session.ReadBytes("robot/ADDON/SERVO.LOG");
  }

  testing::EditorSession session;
};

const std::string kConnectAndTick = Click(main_window::kRemote) + Click(main_window::kAutoSend);

// The output in pieces: what each step printed up to its `show` of the marker control.
std::vector<std::string> Steps(const DriveOutput& run, int marker) {
  std::vector<std::string> steps;
  const std::string end = Control(marker);
  std::size_t from = 0;
  for (auto at = run.out.find(end); at != std::string::npos; at = run.out.find(end, from)) {
    steps.push_back(run.out.substr(from, at - from));
    from = run.out.find('\n', at) + 1;
  }
  return steps;
}

// Typed text counts on Enter, on leaving the box, or after a pause of 800 ms; never on the way.
TEST_F(AutoSendTest, TypedValuesGoOutOnlyOnceTheUserIsDoneWithThem) {
  const std::string settle = Wait(0) + Show(main_window::kAutoSend);
  const struct {
    const char* what;
    std::string script;
    std::size_t sends;
  } steps[] = {
      {"a minus sign, then a pause", Type(kBox, "-") + Wait(1000), 0},
      {"a number on its way",
       Type(kBox, "1") + Wait(300) + Type(kBox, "12") + Wait(300) + Type(kBox, "120") + Wait(799),
       0},
      {"the pause after the last key", Wait(1), 1},
      {"Enter", Wait(300) + Type(kBox, "130") + Enter(kBox), 1},
      {"leaving the box for the attenuator",
       Wait(300) + Type(kBox, "140") + Type(main_window::kAttenuator, "3") + Wait(1000), 1},
      {"the attenuator alone", SpinUp(main_window::kAttenuatorSpin) + Wait(1000), 0},
  };
  std::string script = kConnectAndTick + settle;
  for (const auto& step : steps) script += step.script + settle;
  const DriveOutput run = session.Run(script);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto printed = Steps(run, main_window::kAutoSend);
  ASSERT_EQ(printed.size(), std::size(steps) + 1) << run.out;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(testing::Count(printed[i + 1], "send auto ok\n"), steps[i].sends)
        << steps[i].what << "\n"
        << printed[i + 1];
  }
  EXPECT_FALSE(run.Has("message ")) << run.out;
  EXPECT_EQ(WordAt(ServoCommand(), kServo - 1), 140);
}

// A box with no number, or one out of range, sends nothing and says nothing: the user is still
// at work. Sending goes on once the box is right.
TEST_F(AutoSendTest, InvalidBoxesSendNothingAndShowNothing) {
  const DriveOutput run =
      session.Run(kConnectAndTick + Type(kBox, "abc") + Enter(kBox) + Wait(1000) +
                  Type(kBox, "99999") + Enter(kBox) + Wait(1000) + Type(kBox, "") + Enter(kBox) +
                  Wait(1000) + Show(kBox) + Type(kBox, "50") + Enter(kBox) + Wait(0));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message ")) << run.out;
  EXPECT_NE(ShownLine(run, kBox).find(" focus=1"), std::string::npos) << run.out;
  EXPECT_EQ(testing::Count(run.out, "send auto ok\n"), 1u) << run.out;
  EXPECT_EQ(WordAt(ServoCommand(), kServo - 1), 50);
}

// The robot's drive refuses the command file: one message, the box unticked, and the
// connection ended as a failed press of リモート送信 ends it.
TEST_F(AutoSendTest, AFailedSendShowsOneMessageUnticksAndEndsTheConnection) {
  std::filesystem::create_directories(session.file("robot/ADDON/SERVO.LOG"));
  const DriveOutput run = session.Run(
      kConnectAndTick + SpinUp(main_window::ServoSpin(kServo)) + Wait(0) +
      SpinUp(main_window::ServoSpin(kServo)) + Wait(1000) + Show(main_window::kAutoSend) +
      Show(main_window::kRemote) + Show(main_window::kRemoteSend) + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::Count(run.out, "send auto failed\n"), 1u) << run.out;
  EXPECT_EQ(testing::Count(run.out, "message "), 1u) << run.out;
  EXPECT_TRUE(run.Has(Message(message::kRemoteWriteFailed))) << run.out;
  EXPECT_NE(ShownLine(run, main_window::kAutoSend).find(" checked=0 enabled=0 "),
            std::string::npos);
  EXPECT_NE(ShownLine(run, main_window::kRemote).find(" checked=0 "), std::string::npos);
  EXPECT_NE(ShownLine(run, main_window::kRemoteSend).find(" enabled=0 "), std::string::npos);
  EXPECT_TRUE(run.Has(" remoteFolder=\"\" ")) << run.out;
}

// The box can be ticked only while リモート送信 can be pressed and the origin corrections are
// shown; whatever ends either unticks it, and it is never kept for the next start.
TEST_F(AutoSendTest, TheBoxFollowsTheConnectionAndTheOriginSetAndIsNeverStored) {
  const std::string show = Show(main_window::kAutoSend);
  const struct {
    const char* what;
    std::string action;
    const char* state;
  } steps[] = {
      {"at the start", "", "checked=0 enabled=0"},
      {"ticked before a connection", Click(main_window::kAutoSend), "checked=0 enabled=0"},
      {"connected", Click(main_window::kRemote), "checked=0 enabled=1"},
      {"ticked", Click(main_window::kAutoSend), "checked=1 enabled=1"},
      {"the lower limits shown", Click(main_window::kValueSetLower), "checked=0 enabled=0"},
      {"the origin set again", Click(main_window::kValueSetOrigin), "checked=0 enabled=1"},
      {"ticked again", Click(main_window::kAutoSend), "checked=1 enabled=1"},
      {"disconnected", Click(main_window::kRemote), "checked=0 enabled=0"},
      {"connected again", Click(main_window::kRemote), "checked=0 enabled=1"},
      {"ticked for the close", Click(main_window::kAutoSend), "checked=1 enabled=1"},
  };
  std::string script;
  for (const auto& step : steps) script += step.action + show;
  const DriveOutput run = session.Run(script + Click(main_window::kClose));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto printed = Steps(run, main_window::kAutoSend);
  ASSERT_EQ(printed.size(), std::size(steps));
  std::vector<std::string> lines;
  for (auto at = run.out.find(Control(main_window::kAutoSend)); at != std::string::npos;
       at = run.out.find(Control(main_window::kAutoSend), at + 1)) {
    lines.push_back(run.out.substr(at, run.out.find('\n', at) - at));
  }
  ASSERT_EQ(lines.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_NE(lines[i].find(steps[i].state), std::string::npos)
        << steps[i].what << ": " << lines[i];
  }
  const std::string ini = testing::ReadText(session.ini());
  EXPECT_EQ(ini.find("AUTO"), std::string::npos) << ini;
  const DriveOutput again = session.Run(show);
  EXPECT_NE(ShownLine(again, main_window::kAutoSend).find("checked=0 enabled=0"),
            std::string::npos);
}

}  // namespace
}  // namespace zelvan
