// The main program options window on the folder road: its opening, the load of every edition,
// and the handlers that only switch controls.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/volume.h"
#include "program/option_controls.h"
#include "support/editor_session.h"
#include "support/main_program.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using testing::DocField;
using testing::DriveOutput;
using testing::MainProgram;
using testing::ShownText;
using testing::ShownWith;
using testing::ShowOptionControls;

const std::string kStandardName = "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";

class ProgramWindowTest : public ::testing::Test {
 protected:
  std::string Path(std::string_view name) const { return session.PathText(name); }
  void Put(std::string_view name, const MainProgram& recipe) const {
    session.WriteBytes(name, testing::MakeMainProgram(recipe));
  }
  // A configuration that opens the window on the program name, with the radio of version.
  std::string Stored(std::string_view name, int version) const {
    const std::string ini =
        "[FILE]\nTORUQUE=" + Path(name) + "\nVERSION=" + std::to_string(version) + "\n";
    session.WriteIni(ini);
    return ini;
  }
  std::string Ini() const { return testing::ReadText(session.ini()); }
  // Opens the window from the main window, then runs script in it.
  DriveOutput Open(const std::string& script) const {
    DriveOutput run = session.Run("click 8\n" + script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  }

  testing::EditorSession session;
};

TEST_F(ProgramWindowTest, OpeningLoadsTheStoredProgramOfEveryEdition) {
  const struct {
    int fileEdition;
    int version;  // in the configuration before the opening
    int radio;
    int edition;
    bool idleOffered;
    bool warningOffered;
  } cases[] = {
      {0, 1, 1073, 0, true, true},
      {1, 1, 1073, 1, true, true},
      // Edition 2 has no idle-off block, so its radio is not offered.
      {2, 1, 1073, 2, false, true},
      {3, 3, 1075, 3, false, true},
      {4, 4, 1074, 4, true, true},
      {5, 5, 1076, 5, true, true},
      {6, 6, 1077, 6, false, false},
      {2, 6, 1077, 2, false, false},
      {7, 7, 1078, 7, false, false},
  };
  for (const auto& c : cases) {
    const std::string name = "edition" + std::to_string(c.fileEdition) + ".KPX";
    Put(name, testing::ChangedProgram(c.fileEdition));
    Stored(name, c.version);
    const DriveOutput run = Open(ShowOptionControls() + "doc\n");
    const std::string which = "edition " + std::to_string(c.fileEdition) + " from radio " +
                              std::to_string(c.radio) + "\n" + run.out;
    EXPECT_FALSE(run.Has("message")) << which;

    const int torqueRadio = c.fileEdition == 0 ? 1067 : 1046;
    EXPECT_EQ(ShownWith(run, "checked"),
              (std::set<int>{torqueRadio, 1049, 1062, 1064, 1053, 1057, 1059, 1060, 1061, c.radio}))
        << which;
    std::set<int> enabled = {5,    1045, 1046, 1056, 1057, 1047, 1048, 1049, 1050,
                             1063, 1064, 1051, 1052, 1053, 1054, 1058, 1059, 1060,
                             1061, 1073, 1074, 1075, 1076, 1077, 1078};
    if (c.idleOffered) enabled.insert(1067);
    if (c.warningOffered) enabled.insert(1062);
    EXPECT_EQ(ShownWith(run, "enabled"), enabled) << which;
    EXPECT_EQ(ShownText(run, 1050), "310") << which;
    EXPECT_EQ(ShownText(run, 1054), "750") << which;

    EXPECT_EQ(DocField(run, "programEdition"), std::to_string(c.edition)) << which;
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(Path(name))) << which;
    EXPECT_EQ(DocField(run, "programLength"),
              std::to_string(testing::ProgramLength(testing::ChangedProgram(c.fileEdition))))
        << which;
    EXPECT_EQ(DocField(run, "idleBlockInstalled"), c.fileEdition == 0 ? "1" : "0") << which;
    EXPECT_EQ(Ini(),
              "[FILE]\nTORUQUE=" + Path(name) + "\nVERSION=" + std::to_string(c.edition) + "\n")
        << which;
  }
}

// The ride candidate that falls to edition 2 stores 2, so the next opening takes the file for
// the standard edition.
TEST_F(ProgramWindowTest, RideProgramFoundToBeEdition2OpensAsStandardNextTime) {
  Put("ride.KPX", {.edition = 2});
  Stored("ride.KPX", 6);
  const DriveOutput run = Open("show 1077\nclose\nclick 8\nshow 1073\nshow 1077\ndoc\n");
  const std::string ride = "control 1077 text=\"ネルカライド\" checked=";
  EXPECT_TRUE(run.Has(ride +
                      "1 enabled=1 visible=1 focus=0\nend 130 cancel\nopen 130 "
                      "\"メインプログラム編集ダイアログ\"\ncontrol 1073 text=\"通常版\" checked=1 "
                      "enabled=1 visible=1 focus=0\n" +
                      ride + "0 "))
      << run.out;
  EXPECT_EQ(DocField(run, "programEdition"), "2");
  EXPECT_TRUE(Ini().ends_with("VERSION=2\n")) << Ini();
}

TEST_F(ProgramWindowTest, StoredVersionSelectsTheEditionRadio) {
  const struct {
    std::string_view version;
    int radio;
  } cases[] = {{"0", 1073}, {"1", 1073}, {"2", 1073}, {"9", 1073}, {"-1", 1073}, {"", 1073},
               {"3", 1075}, {"4", 1074}, {"5", 1076}, {"6", 1077}, {"7", 1078},  {"8", 1073}};
  for (const auto& c : cases) {
    const std::string ini = "[FILE]\nVERSION=" + std::string(c.version) + "\n";
    session.WriteIni(ini);
    const DriveOutput run = Open(ShowOptionControls());
    std::set<int> checked = ShownWith(run, "checked");
    EXPECT_EQ(checked, std::set<int>{c.radio}) << "VERSION=" << c.version;
    EXPECT_FALSE(ShownWith(run, "enabled").contains(1067)) << "VERSION=" << c.version;
    // Nothing is stored without a load.
    EXPECT_EQ(Ini(), ini) << "VERSION=" << c.version;
  }
}

TEST_F(ProgramWindowTest, PatternListFromTheConfiguration) {
  const struct {
    std::string_view setting;
    int items;
  } cases[] = {
      {"", 64},
      {"PATTERN_COUNT=3\n", 3},
      {"PATTERN_COUNT=0\n", 0},
      {"PATTERN_COUNT=-4\n", 0},
      // Pattern numbers are stored in four hexadecimal digits, the next one included.
      {"PATTERN_COUNT=2000000000\n", 65535},
  };
  for (const auto& c : cases) {
    session.WriteIni("[FILE]\n" + std::string(c.setting));
    const DriveOutput run = Open("show 1070\nselect 1070 0\nshow 1070\nselect 1070 " +
                                 std::to_string(c.items - 1) + "\nshow 1070\n");
    const std::string items = "items=" + std::to_string(c.items) + " selected=";
    EXPECT_TRUE(
        run.Has("control 1070 text=\"\" checked=0 enabled=1 visible=1 focus=0 " + items + "-1\n"))
        << c.setting << run.out;
    if (c.items > 0) {
      EXPECT_TRUE(run.Has("control 1070 text=\"パターン0\""));
      EXPECT_EQ(ShownText(run, 1070), "パターン" + std::to_string(c.items - 1)) << c.setting;
    } else {
      EXPECT_TRUE(run.Has("ignored select 1070 0")) << c.setting;
    }
  }
}

TEST_F(ProgramWindowTest, NoStoredFileLoadsNothingAndWritesNothing) {
  for (const std::string& path : {std::string(""), Path("gone.KPX"), session.PathText("")}) {
    const std::string ini = "[FILE]\nTORUQUE=" + path + "\nVERSION=4\n";
    session.WriteIni(ini);
    const DriveOutput run = Open("show 5\nshow 1074\ndoc\n");
    EXPECT_FALSE(run.Has("message")) << path;
    EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=0")) << path;
    EXPECT_TRUE(run.Has("control 1074 text=\"ネルカのミルテ２\" checked=1")) << path;
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(path));
    EXPECT_EQ(DocField(run, "programLength"), "0") << path;
    EXPECT_EQ(Ini(), ini) << path;
  }
}

// A stored file the load refuses is reported, and the configuration forgets it: the edition
// stored is the one the load had reached.
TEST_F(ProgramWindowTest, StoredProgramThatFailsIsForgotten) {
  const struct {
    const char* name;
    MainProgram recipe;
    int version;
    std::string_view message;
    int storedEdition;
    std::set<int> checked;
  } cases[] = {
      {"no torque byte",
       {.edition = 1, .torque = 'x'},
       1,
       "message 117 exclamation ok "
       "\"メインプログラムが間違っています\" -> ok\n",
       0,
       {1073}},
      {"first 2DX program",
       {.edition = 5, .length = 78054},
       5,
       "message 143 exclamation ok "
       "\"ネルカのミルテ2DXのメインプログラムは修正版のみ対応しています\" -> ok\n",
       5,
       {1076}},
      // The torque was shown before the voltage stopped the load.
      {"letter in the voltage",
       {.edition = 4, .voltage = "2O00"},
       4,
       "message 117 ",
       4,
       {1045, 1074}},
  };
  for (const auto& c : cases) {
    Put("stored.KPX", c.recipe);
    Stored("stored.KPX", c.version);
    const DriveOutput run = Open(ShowOptionControls() + "doc\n");
    EXPECT_TRUE(run.Has("open 130 \"メインプログラム編集ダイアログ\"\n" + std::string(c.message)))
        << c.name << "\n"
        << run.out;
    EXPECT_EQ(ShownWith(run, "checked"), c.checked) << c.name;
    EXPECT_FALSE(ShownWith(run, "enabled").contains(5)) << c.name;
    EXPECT_EQ(DocField(run, "programPath"), "") << c.name;
    EXPECT_EQ(Ini(), "[FILE]\nTORUQUE=\nVERSION=" + std::to_string(c.storedEdition) + "\n")
        << c.name;
  }
}

TEST_F(ProgramWindowTest, FileDialogOffersTheCandidatesFileAtTheCardRoot) {
  const std::string root = platform::Utf8OfPath(session.file("").lexically_normal());
  // Without the trailing separator, as the dialog shows it.
  const std::string card = testing::Shown(root.substr(0, root.size() - 1));
#ifdef _WIN32
  // Another drive than the session's.
  const std::string outside =
      std::string(root.starts_with("C:") ? "Z" : "C") + ":\\zelvan-test-elsewhere\\x.KPX";
#else
  const std::string outside = "/var/zelvan-test-elsewhere/x.KPX";
#endif
  const struct {
    const char* name;
    std::string stored;  // TORUQUE; never an existing file, so nothing loads at opening
    int radio;
    std::string fileLine;
  } cases[] = {
      {"standard", Path("gone.KPX"), 1073,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" + card + "\""},
      {"add-on 2", Path("gone.KPX"), 1074,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|mainP.KPX||\" name=\"mainP.KPX\" ext=\"KPX\" folder=\"" + card + "\""},
      {"2DX", Path("sub/gone.KPX"), 1076,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|mainP.KPX||\" name=\"mainP.KPX\" ext=\"KPX\" folder=\"" + card + "\""},
      {"companion", Path("ソラン/base/gone.KPX"), 1075,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ(ｿﾗﾝﾓｰﾄﾞ)|ソランmain0716.KPX||\" name=\"ソランmain0716.KPX\" "
       "ext=\"KPX\" folder=\"" +
           card + testing::Shown(testing::kSeparator) + "ソラン" +
           testing::Shown(testing::kSeparator) + "base\""},
      {"ride", Path("gone.KPX"), 1077,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" + card + "\""},
      {"link", Path("gone.KPX"), 1078,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" + card + "\""},
      // A card name from the card road, or nothing stored: no folder to start in.
      {"card name", kStandardName, 1073,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"\""},
      {"nothing stored", "", 1075,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ(ｿﾗﾝﾓｰﾄﾞ)|ソランmain0716.KPX||\" name=\"ソランmain0716.KPX\" "
       "ext=\"KPX\" folder=\"\""},
      // Outside the folder of STARTUP.XML the card root is the mount point of the file.
      {"outside the card", outside, 1073,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" +
           testing::Shown(platform::Utf8OfPath(platform::VolumeRootOf(outside))) + "\""},
  };
  session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
  for (const auto& c : cases) {
    session.WriteIni("[FILE]\nPATH=" + Path("STARTUP.XML") + "\nTORUQUE=" + c.stored + "\n");
    const DriveOutput run =
        Open("click " + std::to_string(c.radio) + "\nfile cancel\nclick 4\ndoc\n");
    EXPECT_TRUE(run.Has("\nfile " + c.fileLine + " -> cancel\n")) << c.name << "\n" << run.out;
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(c.stored)) << c.name;
  }
}

// Cancelling the file dialog leaves the path, the image, every control and the configuration
// as they were.
TEST_F(ProgramWindowTest, CancelledFileDialogChangesNothing) {
  Put("main.KPX", testing::ChangedProgram(1));
  Stored("main.KPX", 1);
  const std::string state = ShowOptionControls() + "doc\n";
  const DriveOutput opened = Open(state + "close\n");
  const std::string ini = Ini();
  const DriveOutput run = Open(state + "file cancel\nclick 4\n" + state);
  EXPECT_EQ(Ini(), ini);
  const auto fileLine = run.out.find("file filter=");
  ASSERT_NE(fileLine, std::string::npos);
  const auto before = run.out.find("control 5 ");
  const auto after = run.out.find('\n', fileLine) + 1;
  EXPECT_EQ(run.out.substr(before, fileLine - before), run.out.substr(after)) << run.out;
  EXPECT_EQ(DocField(run, "programLength"), "77199");
  EXPECT_TRUE(ShownWith(run, "enabled").contains(5));
}

// 読込み after a good program was opened: what each file makes of the load, and that a failed
// load leaves nothing that could be written.
TEST_F(ProgramWindowTest, LoadChecksLengthAndFieldsAndAFailureDisablesWriting) {
  const struct {
    const char* name;
    int radio;
    MainProgram recipe;
    std::optional<int> message;
    int edition;  // in the document afterwards
  } cases[] = {
      {"standard", 1073, {.edition = 1}, std::nullopt, 1},
      {"neither torque byte", 1073, {.edition = 1, .torque = 'x'}, 117, 0},
      {"first 2DX program", 1076, {.edition = 5, .length = 78054}, 143, 1},
      {"2DX of another length", 1076, {.edition = 5, .length = 78055}, std::nullopt, 5},
      {"2DX below the minimum", 1076, {.edition = 5, .length = 77198}, 117, 5},
      {"companion one byte short", 1075, {.edition = 3, .length = 47213}, 117, 3},
      {"companion at its minimum", 1075, {.edition = 3, .length = 47214}, std::nullopt, 3},
      {"link of any length", 1078, {.edition = 7, .length = 50000}, std::nullopt, 7},
      {"link without its last eye colour byte", 1078, {.edition = 7, .length = 40406}, 117, 7},
      {"letter in the voltage", 1073, {.edition = 1, .voltage = "20a0"}, 117, 1},
      {"letter in the time-out", 1073, {.edition = 1, .timeoutValue = "1o800"}, 117, 1},
      {"as large as the image", 1073, {.edition = 1, .length = 154398}, std::nullopt, 1},
      // Only the image's capacity would be read, and a write would cut the program short.
      {"larger than the image", 1073, {.edition = 1, .length = 154399}, 117, 1},
  };
  for (const auto& c : cases) {
    Put("first.KPX", {.edition = 1});
    const std::string stored = Stored("first.KPX", 1);
    Put("next.KPX", c.recipe);
    const DriveOutput run = Open("click " + std::to_string(c.radio) + "\nfile " + Path("next.KPX") +
                                 "\nclick 4\nshow 5\ndoc\n");
    const std::string expected = c.message ? "message " + std::to_string(*c.message) : "none";
    const auto message = run.out.find("message ");
    EXPECT_EQ(message == std::string::npos ? "none" : run.out.substr(message, 11), expected)
        << c.name << "\n"
        << run.out;
    EXPECT_EQ(ShownWith(run, "enabled").contains(5), !c.message) << c.name;
    EXPECT_EQ(DocField(run, "programEdition"), std::to_string(c.edition)) << c.name;
    // The chosen file is the document's now, even when it failed; the configuration keeps
    // the last program that loaded.
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(Path("next.KPX"))) << c.name;
    EXPECT_EQ(DocField(run, "programLength"),
              std::to_string(std::min<std::size_t>(testing::ProgramLength(c.recipe), 154398)))
        << c.name;
    EXPECT_EQ(Ini(), c.message ? stored
                               : "[FILE]\nTORUQUE=" + Path("next.KPX") +
                                     "\nVERSION=" + std::to_string(c.edition) + "\n")
        << c.name;
  }
}

// A second load shows the second file. Where the load only ticks what it finds (the warning
// and the energy-saving boxes), an earlier tick stays; the warning threshold is one of two.
TEST_F(ProgramWindowTest, SecondLoadShowsTheSecondFile) {
  Put("changed.KPX", testing::ChangedProgram(1));
  Stored("changed.KPX", 1);
  Put("standard.KPX", {.edition = 1});
  const DriveOutput run =
      Open("file " + Path("standard.KPX") + "\nclick 4\n" + ShowOptionControls());
  EXPECT_EQ(ShownWith(run, "checked"),
            (std::set<int>{1045, 1047, 1062, 1063, 1051, 1056, 1058, 1060, 1061, 1073}));
}

// A short link program must not borrow the options of the file loaded before it.
TEST_F(ProgramWindowTest, ShortLinkProgramIsRefusedAfterAFullOne) {
  Put("full.KPX", {.edition = 7});
  Stored("full.KPX", 7);
  Put("short.KPX", {.edition = 7, .length = 20000});
  const DriveOutput run = Open("show 5\nfile " + Path("short.KPX") + "\nclick 4\nshow 5\ndoc\n");
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=1")) << run.out;
  EXPECT_TRUE(run.Has("message 117 exclamation ok")) << run.out;
  EXPECT_EQ(testing::ShownLine(run, 5).find("enabled=0") != std::string::npos, true);
}

TEST_F(ProgramWindowTest, StandardTimeoutLeavesTheCustomBoxAsItWas) {
  Put("custom.KPX", {.timeoutValue = "00750"});
  const struct {
    std::string_view voltage;
    std::string_view timeout;
    std::set<int> checked;
  } cases[] = {
      {"2000", "10850", {1047, 1051}},
      {"0000", "10800", {1048, 1051}},
      {"0310", "10800", {1049, 1051}},
  };
  for (const auto& c : cases) {
    Stored("custom.KPX", 1);
    Put("next.KPX", {.voltage = c.voltage, .timeoutValue = c.timeout});
    const DriveOutput run = Open("file " + Path("next.KPX") + "\nclick 4\n" + ShowOptionControls());
    std::set<int> monitors;
    for (int id : ShownWith(run, "checked")) {
      if (id >= 1047 && id <= 1053) monitors.insert(id);
    }
    EXPECT_EQ(monitors, c.checked) << c.voltage;
    // Boxes are enabled by a custom value and never disabled by a load.
    EXPECT_EQ(ShownText(run, 1054), "750") << c.voltage;
    EXPECT_TRUE(ShownWith(run, "enabled").contains(1054)) << c.voltage;
  }
}

TEST_F(ProgramWindowTest, CompanionRadioWithdrawsIdleOffUntilALoadOffersItAgain) {
  Put("main.KPX", {.edition = 1});
  Stored("main.KPX", 1);
  const DriveOutput run = Open("show 1067\nclick 1075\nshow 1067\nclick 1073\nshow 1067\nfile " +
                               Path("main.KPX") + "\nclick 4\nshow 1067\n");
  const std::string line = "control 1067 text=\"アイドリングオフ\\n(徐立ちポーズ)\" checked=0 ";
  EXPECT_TRUE(run.Has(line + "enabled=1 visible=1 focus=0\n" + line +
                      "enabled=0 visible=1 focus=0\n" + line +
                      "enabled=0 visible=1 focus=0\nfile filter="))
      << run.out;
  EXPECT_TRUE(run.out.ends_with(line + "enabled=1 visible=1 focus=0\n")) << run.out;
}

TEST_F(ProgramWindowTest, MonitoringRadiosSwitchTheirBoxesAndWarnOnEveryClick) {
  session.WriteIni("");
  const DriveOutput run = Open(
      "click 1049\nshow 1050\nclick 1049\nclick 1047\nshow 1050\nclick 1048\nshow 1050\n"
      "click 1048\nclick 1053\nshow 1054\nclick 1051\nshow 1054\nclick 1053\nclick 1052\n"
      "show 1054\n");
  const std::string warning =
      "message 141 warning ok \"電圧監視を抑制するとネルカが突然倒れたりする事故につながります。"
      "\\nトルクオフの状態で動かすなどの処置を講じた上で行ってください。\\nなおソランや再刊行版以降"
      "では起動プログラムでも電圧監視を行います。本機能はそちらの抑制は行いません。\" -> ok\n";
  const auto box = [](int id, bool enabled) {
    return "control " + std::to_string(id) +
           " text=\"\" checked=0 enabled=" + (enabled ? "1" : "0") + " visible=1 focus=0\n";
  };
  EXPECT_EQ(run.out,
            "open 102 \"ネルカ設定ファイルエディター\"\n"
            "open 130 \"メインプログラム編集ダイアログ\"\n" +
                warning + box(1050, true) + warning + box(1050, false) + warning +
                box(1050, false) + warning + box(1054, true) + box(1054, false) + box(1054, false));
}

TEST_F(ProgramWindowTest, ClosingWritesNothing) {
  Put("main.KPX", testing::ChangedProgram(1));
  const std::string ini = Stored("main.KPX", 1);
  const auto original = session.ReadBytes("main.KPX");
  const DriveOutput run = Open("click 1045\nclick 2\nclick 8\nclick 1052\nclose\ndoc\n");
  EXPECT_TRUE(run.Has("end 130 cancel\nopen 130 \"メインプログラム編集ダイアログ\"\n"));
  EXPECT_TRUE(run.Has("end 130 cancel\ndoc "));
  EXPECT_EQ(session.ReadBytes("main.KPX"), original);
  EXPECT_EQ(Ini(), ini);
}

}  // namespace
}  // namespace zelvan
