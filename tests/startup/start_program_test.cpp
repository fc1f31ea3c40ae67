// "起動プログラム": the jump element at the end of STARTUP.XML rewritten through the main window,
// on the folder road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "start_program_script.h"
#include "support/editor_session.h"
#include "support/startup_xml.h"
#include "support/temp_dir.h"

namespace zelvan {
namespace {

using testing::Bytes;
using namespace testing::drive;
using testing::DriveOutput;
using testing::JumpLine;
using testing::kProgramFilter;
using testing::kSolanBaseCp932;
using testing::MakeStartupXml;
using testing::Replaced;
using testing::StartupXml;

class StartProgramTest : public ::testing::Test {
 protected:
  DriveOutput OpenWith(StartupXml recipe, const std::string& script) {
    original = MakeStartupXml(recipe);
    session.WriteBytes("STARTUP.XML", original);
    session.UseStartupFile("STARTUP.XML");
    return session.Run(script);
  }
  std::string PathOf(std::string_view name) const { return session.PathText(name); }
  Bytes Written() const { return session.ReadBytes("STARTUP.XML"); }

  testing::EditorSession session;
  Bytes original;
};

TEST_F(StartProgramTest, ChoosingAProgramRewritesTheElementAndWritesTheFile) {
  const std::string held = JumpLine("main0716.KPX");
  const DriveOutput run = OpenWith(
      {.ending = held}, session.Choose("mainP.KPX") + Click(main_window::kStartProgram) + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(kProgramFilter + " name=\"" + testing::Shown(PathOf("main0716.KPX")) +
                      "\" ext=\"KPX\" folder=\"\" -> \"" + testing::Shown(PathOf("mainP.KPX")) +
                      "\"\n" + Message(message::kStartupWritten) + "exclamation ok"))
      << run.out;
  const Bytes expected = Replaced(original, held.size(), JumpLine("mainP.KPX"));
  EXPECT_EQ(Written(), expected);
  EXPECT_EQ(Written().size(), original.size() - 3);
  EXPECT_TRUE(run.Has("startupLength=" + std::to_string(expected.size()) + " "));
}

// The name is stored from the folder of STARTUP.XML with "\" between folders, in CP932; the
// dialog opens on the name held, read the same way back.
TEST_F(StartProgramTest, NamesInFoldersAndAfterOtherBytes) {
  std::filesystem::create_directories(session.file("ソラン/base"));
  const struct {
    const char* what;
    std::string ending;
    std::size_t elementSize;  // the bytes of ending from the element on
    std::string preset;       // below the folder of STARTUP.XML
    std::string chosen;
    std::string stored;  // CP932
  } cases[] = {
      {"into a folder", JumpLine("main0716.KPX"), 33, "main0716.KPX", "ソラン/base/test.KPX",
       kSolanBaseCp932 + "test.KPX"},
      {"out of a folder", JumpLine(kSolanBaseCp932 + "main0716.KPX"), 45,
       "ソラン/base/main0716.KPX", "mainP.KPX", "mainP.KPX"},
      // What followed the element is gone after the write.
      {"bytes after the element", JumpLine("main0716.KPX") + "<!-- end -->\r\n\r\n", 49,
       "main0716.KPX", "mainP.KPX", "mainP.KPX"},
  };
  for (const auto& c : cases) {
    const DriveOutput run = OpenWith({.ending = c.ending},
                                     session.Choose(c.chosen) + Click(main_window::kStartProgram));
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    EXPECT_TRUE(run.Has(" name=\"" + testing::Shown(PathOf(c.preset)) + "\" ")) << c.what << "\n"
                                                                                << run.out;
    EXPECT_TRUE(run.Has(Message(message::kStartupWritten))) << c.what;
    EXPECT_EQ(Written(), Replaced(original, c.elementSize, JumpLine(c.stored))) << c.what;
  }
}

// Every change ends the file after its own element.
TEST_F(StartProgramTest, ChangesFollowOneAnother) {
  const std::string held = JumpLine("main0716.KPX");
  const DriveOutput run =
      OpenWith({.ending = held}, session.Choose("a-much-longer-name.KPX") +
                                     Click(main_window::kStartProgram) + session.Choose("b.KPX") +
                                     Click(main_window::kStartProgram));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(" name=\"" + testing::Shown(PathOf("a-much-longer-name.KPX")) + "\" "));
  EXPECT_EQ(Written(), Replaced(original, held.size(), JumpLine("b.KPX")));
}

// A change that cannot be made changes nothing and says why; a write after it puts back the
// file as it was read.
TEST_F(StartProgramTest, RefusedChangesLeaveTheFileAsItWas) {
  const std::string held = JumpLine("main0716.KPX");
  const std::string shortNamed = JumpLine("main.KPX");
  const std::string name122 = std::string(118, 'n') + ".KPX";
  const struct {
    const char* what;
    StartupXml recipe;
    std::string before;  // script lines before the choice
    std::string chosen;  // empty: no file dialog comes up
    int message;         // 0: none
  } cases[] = {
      {"no element", {}, "", "", message::kNoStartProgram},
      {"element 129 bytes before the end",
       {.ending = held + std::string(129 - held.size(), ' ')},
       "",
       "",
       message::kNoStartProgram},
      {"cancelled", {.ending = held}, "", "cancel", 0},
      {"123 bytes", {.ending = held}, "", name122 + "x", message::kStartProgramTooLong},
      // Written, the element would begin more than 128 bytes before the end, where the next
      // selection does not look.
      {"108 bytes",
       {.ending = held},
       "",
       std::string(104, 'n') + ".KPX",
       message::kStartProgramTooLong},
      {"not in CP932",
       {.ending = held},
       "",
       "main\xF0\x9F\x98\x80.KPX",
       message::kStartProgramBadName},
      // In CP932 "¥" would be the byte of "\": the robot would look in a folder "main".
      {"yen sign", {.ending = held}, "", "main¥1.KPX", message::kStartProgramBadName},
#ifndef _WIN32
      // Names only a file system other than the card's can hold.
      {"quote", {.ending = held}, "", "main\".KPX", message::kStartProgramBadName},
      {"bar", {.ending = held}, "", "main|.KPX", message::kStartProgramBadName},
#endif
      {"second layout, other length",
       {.length = testing::kLayoutBLength, .ending = held},
       "",
       "mainP.KPX",
       message::kStartProgramChangesFile},
      // The image came from the folder: the card road cannot take it.
      {"other road",
       {.ending = held},
       Click(main_window::kFlashAir),
       "",
       message::kStartupWriteFailed},
  };
  for (const auto& c : cases) {
    std::string script = c.before;
    if (!c.chosen.empty()) {
      script += c.chosen == "cancel" ? "file cancel\n" : session.Choose(c.chosen);
    }
    script +=
        Click(main_window::kStartProgram) + "doc\n" + c.before + Click(main_window::kWriteStartup);
    const DriveOutput run = OpenWith(c.recipe, script);
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    EXPECT_EQ(run.Has(kProgramFilter), !c.chosen.empty()) << c.what << "\n" << run.out;
    if (c.message != 0) {
      EXPECT_TRUE(run.Has(Message(c.message) + "exclamation ok \"")) << c.what << "\n" << run.out;
    }
    EXPECT_TRUE(run.Has("startupLength=" + std::to_string(original.size()) + " ")) << c.what;
    const std::string written = Message(message::kStartupWritten);
    EXPECT_EQ(run.out.find(written), run.out.rfind(written)) << c.what;
    EXPECT_TRUE(run.out.ends_with(written +
                                  "exclamation ok \"設定ファイルの書出しに成功しました\" -> ok\n"))
        << c.what << "\n"
        << run.out;
    EXPECT_EQ(Written(), original) << c.what;
  }
}

// A file outside the folder of STARTUP.XML is named from the card that holds it: the nearest
// folder above it with a STARTUP.XML of its own. A file on no card can only be started from the
// card's top folder, so the user is asked whether to name it there.
TEST_F(StartProgramTest, AFileElsewhereIsNamedFromTheCardThatHoldsIt) {
  const std::string held = JumpLine("main0716.KPX");
  const struct {
    const char* what;
    std::vector<std::string_view> cardFiles;  // STARTUP.XML copies, below the other folder
    std::string_view chosen;
    std::string answer;  // to message 156; empty when it must not come up
    std::string stored;  // CP932; empty when nothing changes
  } cases[] = {
      {"a card in a reader",
       {"card/STARTUP.XML"},
       "card/ソラン/base/test.KPX",
       "",
       kSolanBaseCp932 + "test.KPX"},
      // The card's file system ignores case.
      {"the nearest card",
       {"STARTUP.XML", "card/startup.xml"},
       "card/sub/test.KPX",
       "",
       "sub\\test.KPX"},
      {"on no card, named in the top folder", {}, "other/ソラン/test.KPX", "yes", "test.KPX"},
      {"on no card, kept", {}, "other/ソラン/test.KPX", "no", ""},
  };
  for (const auto& c : cases) {
    testing::TempDir elsewhere;
    for (const auto copy : c.cardFiles) {
      std::filesystem::create_directories((elsewhere / copy).parent_path());
      testing::WriteText(elsewhere / copy, "<copy/>");
    }
    const std::filesystem::path chosen = elsewhere / c.chosen;
    std::filesystem::create_directories(chosen.parent_path());
    testing::WriteText(chosen, "");
    const std::string answer = c.answer.empty() ? "" : "answer " + c.answer + "\n";
    const DriveOutput run =
        OpenWith({.ending = held}, answer + "file " + platform::Utf8OfPath(chosen) + "\n" +
                                       Click(main_window::kStartProgram) + "doc\n");
    ASSERT_EQ(run.status, 0) << c.what << "\n" << run.err;
    EXPECT_EQ(run.Has(Message(message::kStartProgramOutsideCard) +
                      "question yesno \"選んだファイルはカードの中にありません。\\nカードの一番上"
                      "のフォルダーにある「test.KPX」を起動プログラムにしますか？\" -> " +
                      c.answer + "\n"),
              !c.answer.empty())
        << c.what << "\n"
        << run.out;
    if (c.stored.empty()) {
      EXPECT_FALSE(run.Has(Message(message::kStartupWritten))) << c.what;
      EXPECT_TRUE(run.Has("startupLength=" + std::to_string(original.size()) + " ")) << c.what;
      EXPECT_EQ(Written(), original) << c.what;
    } else {
      EXPECT_TRUE(run.Has(Message(message::kStartupWritten))) << c.what << "\n" << run.out;
      EXPECT_EQ(Written(), Replaced(original, held.size(), JumpLine(c.stored))) << c.what;
    }
  }
}

}  // namespace
}  // namespace zelvan
