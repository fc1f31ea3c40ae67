/*
 * Checks the headless host, which answers message boxes, file and colour dialogs, busy scopes and
 * timers. Each request is printed to the stream together with the answer given. Answers come, in
 * order, from queues filled beforehand, and a request with no fitting answer throws ScriptError.
 * Timers and posted tasks run on the host's own clock, which moves only when Wait is called.
 */
#include "headless/headless_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "headless/quote.h"
#include "platform/paths.h"
#include "support/script.h"
#include "support/temp_dir.h"

namespace zelvan::headless {
namespace {

using namespace testing::drive;

// A value as a quoted one is printed, without its quotes.
std::string Quoted(std::string_view text) {
  // Quote adds the surrounding quotes and the escapes; dropping the first and last character
  // leaves the escaped body, as printed lines carry it.
  const std::string quoted = Quote(text);
  return quoted.substr(1, quoted.size() - 2);
}

class HeadlessHostTest : public ::testing::Test {
 protected:
  std::ostringstream out;
  // The second argument is a callable that throws ScriptEnded.
  HeadlessHost host{out, [] { throw ScriptEnded{}; }};
};

TEST_F(HeadlessHostTest, OkMessagesAnswerThemselves) {
  // Report messages need no queued answer: each is printed with ok as its result, and its
  // arguments appear in brackets after the text.
  EXPECT_EQ(host.Message(message::kStartupWritten, ui::MessageStyle::Report), ui::Answer::Ok);
  const std::string args[] = {"timeout"};
  host.Message(message::kCardFailed, ui::MessageStyle::Report, args);
  EXPECT_EQ(out.str(), Message(message::kStartupWritten) +
                           "exclamation ok \"設定ファイルの書出しに成功しました\" -> ok\n" +
                           Message(message::kCardFailed) +
                           "exclamation ok \"FlashAirとの通信に失敗しました[timeout]\" -> ok\n");
}

TEST_F(HeadlessHostTest, QuestionsTakeQueuedAnswersInOrder) {
  host.QueueAnswer(ui::Answer::Cancel);
  host.QueueAnswer(ui::Answer::Yes);
  // Answers are used first in, first out: Cancel goes to the first question and Yes to the second.
  EXPECT_EQ(host.Message(message::kAskSaveChanges, ui::MessageStyle::SaveQuestion),
            ui::Answer::Cancel);
  EXPECT_EQ(host.Message(message::kAskLiftRangeLimit, ui::MessageStyle::Question), ui::Answer::Yes);
  EXPECT_TRUE(out.str().starts_with(
      Message(message::kAskSaveChanges) +
      "question yesnocancel \"値が変更されています。\\n設定ファイルに書出しますか？"));
  EXPECT_NE(out.str().find(Message(message::kAskLiftRangeLimit) + "question yesno "),
            std::string::npos);
  EXPECT_FALSE(host.HasUnusedAnswers());
}

TEST_F(HeadlessHostTest, QuestionWithoutAFittingAnswerIsAScriptError) {
  // With the queue empty, a question throws; an Ok at the head fits no yes-or-no question and
  // throws too, and neither failure prints a line.
  EXPECT_THROW(host.Message(message::kAskSaveChanges, ui::MessageStyle::SaveQuestion), ScriptError);
  host.QueueAnswer(ui::Answer::Ok);
  EXPECT_THROW(host.Message(message::kAskLiftRangeLimit, ui::MessageStyle::Question), ScriptError);
  EXPECT_EQ(out.str(), "");
}

TEST_F(HeadlessHostTest, FileAndColourDialogsPrintTheirRequest) {
  testing::TempDir card;
  testing::WriteText(card / "STARTUP.XML", "synthetic");
  const std::string path = platform::Utf8OfPath(card / "STARTUP.XML");
  host.QueueFile(path);
  host.QueueFile(std::nullopt);
  host.QueueColour(ui::Rgb{1, 2, 3});
  const ui::FileRequest request{.filter = "ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||",
                                .defaultExtension = "XML",
                                .initialName = "STARTUP.XML"};
  EXPECT_EQ(host.OpenFile(request), path);
  // A queued nullopt is printed as cancel.
  EXPECT_EQ(host.OpenFile(request), std::nullopt);
  EXPECT_EQ(host.PickColour({175, 70, 0}), (ui::Rgb{1, 2, 3}));
  // The colour queue is empty by now, so this request has no answer.
  EXPECT_THROW(host.PickColour({0, 0, 0}), ScriptError);
  EXPECT_EQ(out.str(),
            "file filter=\"ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||\" name=\"STARTUP.XML\" ext=\"XML\" "
            "folder=\"\" -> \"" +
                Quoted(path) +
                "\"\n"
                "file filter=\"ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||\" name=\"STARTUP.XML\" ext=\"XML\" "
                "folder=\"\" -> cancel\n"
                "colour 175,70,0 -> 1,2,3\n");
}

// As the desktop's dialogs do, a missing file is refused and the dialog waits for the next
// choice, unless the request lets the user name a new file.
TEST_F(HeadlessHostTest, AMissingFileIsRefusedUnlessTheRequestMayNameANewOne) {
  testing::TempDir card;
  testing::WriteText(card / "there.LOG", "synthetic");
  const std::string missing = platform::Utf8OfPath(card / "REMOTE.LOG");
  const std::string there = platform::Utf8OfPath(card / "there.LOG");
  ui::FileRequest request{.filter = "ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||"};
  host.QueueFile(missing);
  host.QueueFile(there);
  // The missing path is printed as refused, and the same request takes the next queued file.
  EXPECT_EQ(host.OpenFile(request), there);
  host.QueueFile(missing);
  // With nothing left to take after the refusal, the request fails.
  EXPECT_THROW(host.OpenFile(request), ScriptError);
  request.mayNameNewFile = true;
  host.QueueFile(missing);
  // A request that may name a new file accepts the missing path.
  EXPECT_EQ(host.OpenFile(request), missing);
  const std::string line =
      "file filter=\"ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||\" name=\"\" ext=\"\" folder=\"\" -> ";
  EXPECT_EQ(out.str(), line + "refused \"" + Quoted(missing) + "\"\n" + line + "\"" +
                           Quoted(there) + "\"\n" + line + "refused \"" + Quoted(missing) + "\"\n" +
                           line + "\"" + Quoted(missing) + "\"\n");
}

// A script runs the same way every time: the headless front end shows no progress and never
// stops an exchange.
TEST_F(HeadlessHostTest, BusyScopesAreCountedSilentAndNeverCancel) {
  {
    auto busy = host.Busy("STARTUP.XML");
    EXPECT_EQ(host.BusyDepth(), 1);
    // Every poll answers true, whatever the byte count, so an exchange is never stopped.
    for (std::uint64_t bytes : {0u, 100u, 24576u}) EXPECT_TRUE(busy.Poll({.bytes = bytes}));
  }
  EXPECT_EQ(host.BusyDepth(), 0);
  // Depth falls back to 0 when the scope ends, while the count keeps the one scope that was
  // opened.
  EXPECT_EQ(host.BusyCount(), 1);
  EXPECT_EQ(out.str(), "");
}

using std::chrono_literals::operator""ms;

// The script's clock: each task notes its name and the time it ran at.
TEST_F(HeadlessHostTest, WaitRunsWhatFallsDueInTheOrderOfItsDueTime) {
  std::vector<std::string> ran;
  // Each task records its name with the host's time in milliseconds; ran is captured by reference
  // and the name by value.
  const auto note = [&](std::string name) {
    return [&ran, name, this] { ran.push_back(name + "@" + std::to_string(host.Now().count())); };
  };
  std::vector<ui::Timer> timers;
  timers.push_back(host.StartTimer(30ms, [&] {
    note("a")();
    host.PostToUiThread(note("posted by a"));
  }));
  timers.push_back(host.StartTimer(10ms, [&] {
    note("b")();
    timers.push_back(host.StartTimer(15ms, note("started by b")));
  }));
  timers.push_back(host.StartTimer(30ms, note("c")));  // due with a, started after it
  timers.push_back(host.StartTimer(50ms, note("d")));
  host.PostToUiThread(note("posted"));

  host.RunPostedTasks();
  EXPECT_EQ(ran, std::vector<std::string>{"posted@0"}) << "time moved without a wait";
  // After RunPostedTasks the clock is still at 0. Within Wait(40), b runs at 10 and starts a timer
  // due at 25; at 30, the task that a posts runs before c, although c is due at the same time.
  host.Wait(40ms);
  EXPECT_EQ(ran, (std::vector<std::string>{"posted@0", "b@10", "started by b@25", "a@30",
                                           "posted by a@30", "c@30"}));
  EXPECT_EQ(host.Now(), 40ms);
  host.Wait(10ms);
  EXPECT_EQ(ran.back(), "d@50");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace zelvan::headless
