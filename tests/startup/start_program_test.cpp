// "起動プログラム": the jump element at the end of STARTUP.XML rewritten through the main window,
// on the folder road.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "start_program_script.h"
#include "support/editor_session.h"
#include "support/startup_xml.h"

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
  const DriveOutput run =
      OpenWith({.ending = held},
               "file " + PathOf("mainP.KPX") + "\n" + Click(main_window::kStartProgram) + "doc\n");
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
    const DriveOutput run = OpenWith({.ending = c.ending}, "file " + PathOf(c.chosen) + "\n" +
                                                               Click(main_window::kStartProgram));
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
      OpenWith({.ending = held}, "file " + PathOf("a-much-longer-name.KPX") + "\n" +
                                     Click(main_window::kStartProgram) + "file " + PathOf("b.KPX") +
                                     "\n" + Click(main_window::kStartProgram));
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
      {"quote", {.ending = held}, "", "main\".KPX", message::kStartProgramBadName},
      {"bar", {.ending = held}, "", "main|.KPX", message::kStartProgramBadName},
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
      script += c.chosen == "cancel" ? "file cancel\n" : "file " + PathOf(c.chosen) + "\n";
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

// A file outside the folder of STARTUP.XML is named from the root of the file system that
// holds it, as from a drive's root.
TEST_F(StartProgramTest, AFileElsewhereIsNamedFromItsFileSystemsRoot) {
#ifdef _WIN32
  // Another drive than the session's, where there is one: Wine's Z: holds the whole of "/".
  const std::filesystem::path drive(PathOf("").starts_with("C:") ? "Z:\\tmp" : "C:\\");
  if (!std::filesystem::is_directory(drive)) GTEST_SKIP() << "no second drive here";
  const std::filesystem::path top = drive.root_path();
  const std::string folder = platform::Utf8OfPath(
      (drive / ("zelvan-start-" + std::to_string(std::random_device{}()))).relative_path());
#else
  struct stat shm {};
  struct stat dev {};
  if (stat("/dev/shm", &shm) != 0 || stat("/dev", &dev) != 0 || shm.st_dev == dev.st_dev) {
    GTEST_SKIP() << "/dev/shm is no file system of its own here";
  }
  const std::filesystem::path top = "/dev/shm";
  const std::string folder = "zelvan-start-" + std::to_string(::getpid());
#endif
  const std::filesystem::path base =
      top / platform::PathFromUtf8(folder) / platform::PathFromUtf8("ソラン") / "base";
  std::filesystem::create_directories(base);
  const std::string held = JumpLine("main0716.KPX");
  const DriveOutput run =
      OpenWith({.ending = held}, "file " + platform::Utf8OfPath(base / "test.KPX") + "\n" +
                                     Click(main_window::kStartProgram));
  std::filesystem::remove_all(base.parent_path().parent_path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::string stored = folder;
  std::replace(stored.begin(), stored.end(), '/', '\\');
  EXPECT_EQ(Written(), Replaced(original, held.size(),
                                JumpLine(stored + "\\" + kSolanBaseCp932 + "test.KPX")));
}

}  // namespace
}  // namespace zelvan
