/*
 * Runs text scripts through the headless editor and checks what the driver prints: the open and
 * end lines of windows, control and doc lines, lines echoed as ignored, the exit status and
 * standard error. Each DriveTest case starts a fresh EditorSession, whose configuration file the
 * tests write and read back. The last tests call Drive and DriveMain directly, to check that each
 * line is flushed as soon as it is printed and how command-line arguments map to exit statuses.
 */
#include "headless/drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "resources/dialog_templates.h"
#include "support/editor_session.h"
#include "support/temp_dir.h"
#include "version/zelvan_version.h"

namespace zelvan::headless {
namespace {

using namespace testing::drive;
using testing::TempDir;

// Every run starts with this line: the main window opening, followed by its title.
const std::string kOpenMain = Opened(dialog::kMainWindow) + "\"ネルカ設定ファイルエディター\"\n";
// A number no window uses.
constexpr int kNoSuchControl = 9999;

using DriveRun = testing::DriveOutput;

class DriveTest : public ::testing::Test {
 protected:
  DriveRun Script(const std::string& script) { return session.Run(script); }

  testing::EditorSession session;
  // Declared after session, so the session already exists when its configuration path is read.
  std::filesystem::path ini = session.ini();
};

TEST_F(DriveTest, CloseEndsTheProgram) {
  const DriveRun run = Script("close\n");
  EXPECT_EQ(run.status, kDriveOk);
  // Closing ends the main window with a cancel result, and the program then prints exit.
  EXPECT_EQ(run.out, kOpenMain + Ended(dialog::kMainWindow) + "cancel\nexit\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(DriveTest, WaitPrintsNothingWhenNoTaskRuns) {
  // Neither a zero wait nor a long one prints a line when no timer or task is pending.
  const DriveRun run = Script("wait 0\nwait 600000\nclose\n");
  EXPECT_EQ(run.status, kDriveOk);
  EXPECT_EQ(run.out, kOpenMain + Ended(dialog::kMainWindow) + "cancel\nexit\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(DriveTest, LinesAfterTheProgramEndedAreNotRun) {
  // Had the second line been read, it would have ended the run with a script error instead of
  // kDriveOk.
  const DriveRun run = Script("close\nnot a command\n");
  EXPECT_EQ(run.status, kDriveOk);
  EXPECT_TRUE(run.out.ends_with("exit\n"));
}

TEST_F(DriveTest, ScriptEndingWithTheWindowOpenStopsWithoutClosing) {
  const DriveRun run = Script("# nothing but a comment\n\n");
  EXPECT_EQ(run.status, kDriveOk);
  // Without a close, no end line or exit line follows the open line.
  EXPECT_EQ(run.out, kOpenMain);
}

TEST_F(DriveTest, ShowWorksForEveryControlOfTheMainWindow) {
  std::string script;
  std::vector<int> ids;
  for (const auto& control : resources::MainWindowTemplate().controls) {
    // Controls carrying the static id are left out; every other control gets a show line.
    if (control.id == ui::kStaticId) continue;
    ids.push_back(control.id);
    script += Show(control.id);
  }
  const DriveRun run = Script(script);
  ASSERT_EQ(run.status, kDriveOk) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // the open line
  // Show lines come back in script order, one per id, right after the open line.
  for (int id : ids) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_TRUE(line.starts_with(Control(id) + "text=")) << line;
  }
  // Spot checks of the initial state: the write button starts disabled, the origin value-set
  // button is checked, and the attenuator spin is limited to 0..7.
  EXPECT_NE(run.out.find(Control(main_window::kWriteStartup) +
                         "text=\"書出し\" checked=0 enabled=0 visible=1 focus=0\n"),
            std::string::npos);
  EXPECT_NE(run.out.find(Control(main_window::kValueSetOrigin) + "text=\"原点補正値\" checked=1"),
            std::string::npos);
  EXPECT_NE(run.out.find(Control(main_window::kAttenuatorSpin) +
                         "text=\"\" checked=0 enabled=1 visible=1 focus=0 range=0..7\n"),
            std::string::npos);
}

TEST_F(DriveTest, ScriptErrorsExitWithThree) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"clik 4\n", "error: not a command: clik 4\n"},
      {"answer yes\n", "error: the script ended with queued answers that were never used\n"},
      {"file /tmp/x\nclose\n",
       "error: the script ended with queued answers that were never used\n"},
  };
  // A queued answer, whether from answer or from file, that nothing takes before the script ends
  // is an error, so both queue-only scripts fail just as a misspelt command does.
  for (const auto& c : cases) {
    const DriveRun run = Script(c.script);
    EXPECT_EQ(run.status, kDriveScriptError) << c.script;
    EXPECT_EQ(run.err, c.error) << c.script;
  }
}

TEST_F(DriveTest, ActionsOnUnusableControlsAreReportedAsIgnored) {
  // A disabled button, no control at all, a box that is no spin button, a box that is no
  // button, a button that is no table.
  const std::string lines[] = {Click(main_window::kWriteStartup), Type(kNoSuchControl, "1"),
                               SpinUp(main_window::ServoBox(2)), Click(main_window::kAttenuator),
                               Pick(main_window::kClose, 0)};
  // Each unusable action is echoed back as an ignored line, and the run still ends with kDriveOk.
  const DriveRun run = Script(lines[0] + lines[1] + lines[2] + lines[3] + lines[4]);
  EXPECT_EQ(run.status, kDriveOk);
  EXPECT_EQ(run.out, kOpenMain + Ignored(lines[0]) + Ignored(lines[1]) + Ignored(lines[2]) +
                         Ignored(lines[3]) + Ignored(lines[4]));
}

TEST_F(DriveTest, AboutOpensTheAboutBoxOverTheMainWindow) {
  const DriveRun run =
      Script("about\nabout\n" + Show(about::kOk) + "close\n" + Show(main_window::kClose));
  EXPECT_EQ(run.status, kDriveOk);
  // The second about, given while the box is open, is ignored; close then ends the about box
  // rather than the main window, and focus is back on the main window's close button.
  EXPECT_EQ(run.out, kOpenMain + Opened(dialog::kAbout) +
                         "\"バージョン情報 Zelvan\"\n"
                         "ignored about\n" +
                         Control(about::kOk) +
                         "text=\"OK\" checked=0 enabled=1 visible=1 focus=1\n" +
                         Ended(dialog::kAbout) + "cancel\n" + Control(main_window::kClose) +
                         "text=\"閉じる\" checked=0 enabled=1 visible=1 focus=1\n");
}

TEST_F(DriveTest, DocumentTakesItsOptionsFromTheConfigurationFile) {
  const struct {
    const char* ini;
    const char* expected;
  } cases[] = {
      {nullptr, "checkRange=1 useFlashAir=0"},
      {"[RANGE]\nCHECK_RANGE=0\n", "checkRange=0"},
      {"[RANGE]\nCHECK_RANGE=2\n", "checkRange=0"},
      {"[range]\ncheck_range=1\n", "checkRange=1"},
      {"[REMOTE]\nFLASH_AIR=1\n", "useFlashAir=1"},
      {"[REMOTE]\nFLASH_AIR=2\n", "useFlashAir=0"},
      {"[REMOTE]\nSERVO_SPEED=25\nFOLDER_DIRECTORY=/media/robot/\n",
       "remoteFolder=\"/media/robot/\" remoteColourCount=0 servoSpeed=25"},
  };
  // Missing keys leave checkRange on and useFlashAir off; a value of 2 turns either option off,
  // and lower-case section and key names are still read.
  for (const auto& c : cases) {
    // Removing the file first lets the nullptr case run with no configuration file at all.
    std::filesystem::remove(ini);
    if (c.ini) testing::WriteText(ini, c.ini);
    const DriveRun run = Script("doc\n");
    ASSERT_EQ(run.status, kDriveOk) << run.err;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
  }
  std::filesystem::remove(ini);
  // With no file, every field of the doc line holds its default, such as servoSpeed=10 and an
  // empty remoteFolder.
  EXPECT_EQ(Script("doc\n").out,
            kOpenMain +
                "doc modified=0 valueSet=0 checkRange=1 useFlashAir=0 startupPath=\"\" "
                "startupLength=0 charaPath=\"\" charaLength=0 programPath=\"\" programEdition=1 "
                "programLength=0 idleBlockInstalled=0 remoteFolder=\"\" remoteColourCount=0 "
                "servoSpeed=10\n");
  EXPECT_FALSE(std::filesystem::exists(ini)) << "reading creates no configuration file";
}

TEST_F(DriveTest, FlashAirBoxWritesItsKeyAtOnce) {
  testing::WriteText(ini, "; hand-written\n[REMOTE]\nFLASH_AIR=1\nOTHER=x\n");
  const DriveRun run =
      Script(Show(main_window::kFlashAir) + Click(main_window::kFlashAir) + "doc\n");
  EXPECT_NE(run.out.find(Control(main_window::kFlashAir) + "text=\"FlashAir\" checked=1"),
            std::string::npos);
  EXPECT_NE(run.out.find("useFlashAir=0"), std::string::npos);
  // The click rewrites only the FLASH_AIR value, keeps the comment line and the unknown key, and
  // does so without waiting for the program to close.
  EXPECT_EQ(testing::ReadText(ini), "; hand-written\n[REMOTE]\nFLASH_AIR=0\nOTHER=x\n");
}

// A stream buffer that notes how much had been written each time it was flushed.
class FlushRecorder : public std::stringbuf {
 public:
  // Buffer sizes at each sync, which std::ostream's flush calls.
  std::vector<std::size_t> flushedAt;

 protected:
  int sync() override {
    flushedAt.push_back(str().size());
    return 0;
  }
};

// Every line went out complete, before anything of the next one was written.
::testing::AssertionResult EachLineFlushed(const FlushRecorder& buffer) {
  const std::string text = buffer.str();
  if (text.empty()) return ::testing::AssertionFailure() << "nothing was printed";
  for (std::size_t start = 0; start < text.size();) {
    // End is the offset just past the line's newline; a flush recorded at exactly that size shows
    // the line was complete and nothing of the next line had been written yet.
    const std::size_t end = text.find('\n', start) + 1;
    if (std::find(buffer.flushedAt.begin(), buffer.flushedAt.end(), end) ==
        buffer.flushedAt.end()) {
      return ::testing::AssertionFailure() << "not flushed: " << text.substr(start, end - start);
    }
    start = end;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(DriveTest, EveryLineIsFlushedAsItIsPrinted) {
  // Dialogs, a file dialog, messages, ignored lines, show, doc and the end of the program.
  // The file dialog takes only what is there: a folder in the file's place cannot be read.
  std::filesystem::create_directories(session.file("MISSING.XML"));
  // The directory makes the file dialog refuse MISSING.XML, and the read button opens that dialog.
  // The typed value leaves the document modified, so the final close asks a question, which the
  // queued no answers.
  std::istringstream script("file " + session.PathText("MISSING.XML") + "\n" +
                            Click(main_window::kReadStartup) + "about\n" + Show(about::kOk) +
                            "close\n" + Click(kNoSuchControl) + "doc\n" +
                            Type(main_window::ServoBox(2), "40") + "answer no\nclose\n");
  FlushRecorder outBuffer;
  FlushRecorder errBuffer;
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  ASSERT_EQ(Drive(script, out, err, {.configPath = ini, .cardHost = "127.0.0.1:9"}), kDriveOk)
      << errBuffer.str();
  for (const std::string& start :
       {std::string("file "), std::string("message "), Opened(dialog::kAbout), Control(about::kOk),
        Ended(dialog::kAbout), std::string("ignored "), std::string("doc "),
        Ended(dialog::kMainWindow), std::string("exit")}) {
    // Each kind of line must begin a line of its own, not merely appear inside another line.
    EXPECT_NE(outBuffer.str().find("\n" + start), std::string::npos) << start;
  }
  EXPECT_TRUE(EachLineFlushed(outBuffer));

  // The error line of a script that cannot go on, too.
  std::istringstream bad(Show(kNoSuchControl) + "clik 4\n");
  ASSERT_EQ(Drive(bad, out, err, {.configPath = ini, .cardHost = "127.0.0.1:9"}),
            kDriveScriptError);
  EXPECT_TRUE(EachLineFlushed(errBuffer));
}

TEST(DriveMainTest, ArgumentsAndExitStatus) {
  TempDir dir;
  testing::WriteText(dir / "script", "close\n");
  // Arguments are UTF-8: a name outside ASCII names the same file on every system.
  testing::WriteText(dir / "台本ソ.txt", "close\n");
  const std::string ini = platform::Utf8OfPath(dir / "Zelvan.ini");
  const std::string script = platform::Utf8OfPath(dir / "script");
  const std::string japaneseScript = platform::Utf8OfPath(dir / "台本ソ.txt");
  const std::string missing = platform::Utf8OfPath(dir / "missing");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string printed;  // the start of standard output
  } cases[] = {
      {{"--ini", ini, script}, kDriveOk, "open 102 "},
      {{"--ini", ini, japaneseScript}, kDriveOk, "open 102 "},
      {{"--bogus"}, kDriveBadArguments, ""},
      {{"--ini"}, kDriveBadArguments, ""},
      {{"--ini", ini, missing}, kDriveBadArguments, ""},
      {{"--ini", ini, script, script}, kDriveBadArguments, ""},
      // Before anything is read: no script runs, whatever follows.
      {{"--version", "--bogus"}, kDriveOk, "zelvan-drive " + std::string(kVersion) + "\n"},
      {{"--ini", ini, "--help", missing}, kDriveOk, "usage: zelvan-drive [--ini PATH] [SCRIPT]\n"},
      {{"-h"}, kDriveOk, "usage: "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"zelvan-drive"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged while DriveMain runs.
    for (auto& arg : args) argv.push_back(arg.data());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DriveMain(static_cast<int>(argv.size()), argv.data(), in, out, err), c.status)
        << args.size() << " arguments: " << err.str();
    EXPECT_TRUE(out.str().starts_with(c.printed)) << out.str();
    // --version prints exactly its one line, even though --bogus follows it.
    if (c.args.front() == "--version") {
      EXPECT_EQ(out.str(), c.printed);
    }
  }
}

}  // namespace
}  // namespace zelvan::headless
