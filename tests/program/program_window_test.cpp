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

using namespace testing::drive;
using testing::DocField;
using testing::DriveOutput;
using testing::MainProgram;
using testing::ShownText;
using testing::ShownWith;
using testing::ShowOptionControls;

// The standard, ride and link editions' file name, which the file dialog offers as its default
// name and filter.
const std::string kStandardName = "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";

// The six edition radios. These are the only controls left enabled when nothing is loaded or a
// load is refused.
const std::set<int> kEditionRadios = {
    program_window::kEditionStandard,  program_window::kEditionAddOn2,
    program_window::kEditionCompanion, program_window::kEditionAddOn2DX,
    program_window::kEditionRide,      program_window::kEditionAddOnLink};

// Fixture over one editor session. Each helper writes into the session's folder or reads its
// configuration back, and Open always starts from the main window's program button.
class ProgramWindowTest : public ::testing::Test {
 protected:
  // The session's text for a file name, in the form stored under TORUQUE and given to "file"
  // commands.
  std::string Path(std::string_view name) const { return session.PathText(name); }
  void Put(std::string_view name, const MainProgram& recipe) const {
    // Writes the generated bytes of the recipe under the name, replacing any earlier file of that
    // name.
    session.WriteBytes(name, testing::MakeMainProgram(recipe));
  }
  // A configuration that opens the window on the program name, with the radio of version.
  std::string Stored(std::string_view name, int version) const {
    // Only TORUQUE and VERSION are written, so every other setting takes its default. The returned
    // text lets a test check the file was left alone.
    const std::string ini =
        "[FILE]\nTORUQUE=" + Path(name) + "\nVERSION=" + std::to_string(version) + "\n";
    session.WriteIni(ini);
    return ini;
  }
  std::string Ini() const { return testing::ReadText(session.ini()); }
  // Opens the window from the main window, then runs script in it.
  DriveOutput Open(const std::string& script) const {
    // A non-zero exit fails the test, but the output is still returned so the caller's checks
    // still run.
    DriveOutput run = session.Run(Click(main_window::kMainProgram) + script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  }

  // One session for the whole test, so its folder and configuration file carry over between the
  // cases of a loop.
  testing::EditorSession session;
};

// Each case opens a file of one edition through the radio of a stored VERSION. Every option of
// ChangedProgram must show its non-default choice, and VERSION is rewritten to the edition found.
TEST_F(ProgramWindowTest, OpeningLoadsTheStoredProgramOfEveryEdition) {
  const struct {
    int fileEdition;
    int version;  // in the configuration before the opening
    int radio;
    int edition;
    bool idleOffered;
    bool warningOffered;
  } cases[] = {
      {0, 1, program_window::kEditionStandard, 0, true, true},
      {1, 1, program_window::kEditionStandard, 1, true, true},
      // Edition 2 has no idle-off block, so its radio is not offered.
      {2, 1, program_window::kEditionStandard, 2, false, true},
      {3, 3, program_window::kEditionCompanion, 3, false, true},
      {4, 4, program_window::kEditionAddOn2, 4, true, true},
      {5, 5, program_window::kEditionAddOn2DX, 5, true, true},
      {6, 6, program_window::kEditionRide, 6, false, false},
      // Taken for edition 2, the file offers what edition 2 has.
      {2, 6, program_window::kEditionRide, 2, false, true},
      {7, 7, program_window::kEditionAddOnLink, 7, false, false},
  };
  for (const auto& c : cases) {
    // A different file name per edition, so a case never reads the file an earlier case wrote.
    const std::string name = "edition" + std::to_string(c.fileEdition) + ".KPX";
    Put(name, testing::ChangedProgram(c.fileEdition));
    Stored(name, c.version);
    const DriveOutput run = Open(ShowOptionControls() + "doc\n");
    // Prefixes each failure with the case and the whole output.
    const std::string which = "edition " + std::to_string(c.fileEdition) + " from radio " +
                              std::to_string(c.radio) + "\n" + run.out;
    // A good opening raises no message box of any kind.
    EXPECT_FALSE(run.Has("message")) << which;

    // Edition 0, the only one with the idle block installed, shows its torque choice on the
    // idle-off radio instead of torque-off.
    const int torqueRadio =
        c.fileEdition == 0 ? program_window::kIdleOff : program_window::kTorqueOff;
    // The checked set must match exactly, so an extra checked control fails, such as a second
    // edition radio.
    EXPECT_EQ(ShownWith(run, "checked"),
              (std::set<int>{torqueRadio, program_window::kVoltageCustom,
                             program_window::kLowVoltageWarning, program_window::kWarning2100,
                             program_window::kTimeoutCustom, program_window::kVoiceOff,
                             program_window::kSensorOff, program_window::kStandardColour,
                             program_window::kEnergySaving, c.radio}))
        << which;
    // Every option except idle-off and the low-voltage warning is enabled for every edition. Those
    // two depend on what the file's edition holds.
    std::set<int> enabled = {program_window::kWrite,           program_window::kTorqueOn,
                             program_window::kTorqueOff,       program_window::kVoiceOn,
                             program_window::kVoiceOff,        program_window::kVoltageStandard,
                             program_window::kVoltageOff,      program_window::kVoltageCustom,
                             program_window::kVoltageBox,      program_window::kWarning2200,
                             program_window::kWarning2100,     program_window::kTimeoutStandard,
                             program_window::kTimeoutOff,      program_window::kTimeoutCustom,
                             program_window::kTimeoutBox,      program_window::kSensorOn,
                             program_window::kSensorOff,       program_window::kStandardColour,
                             program_window::kEnergySaving,    program_window::kEditionStandard,
                             program_window::kEditionAddOn2,   program_window::kEditionCompanion,
                             program_window::kEditionAddOn2DX, program_window::kEditionRide,
                             program_window::kEditionAddOnLink};
    if (c.idleOffered) enabled.insert(program_window::kIdleOff);
    if (c.warningOffered) enabled.insert(program_window::kLowVoltageWarning);
    EXPECT_EQ(ShownWith(run, "enabled"), enabled) << which;
    // The custom values from ChangedProgram appear in the boxes: 310 for the voltage and 750 for
    // the time-out.
    EXPECT_EQ(ShownText(run, program_window::kVoltageBox), "310") << which;
    EXPECT_EQ(ShownText(run, program_window::kTimeoutBox), "750") << which;

    // In the case that takes an edition 2 file through the ride radio, the document reports 2, not
    // 6.
    EXPECT_EQ(DocField(run, "programEdition"), std::to_string(c.edition)) << which;
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(Path(name))) << which;
    EXPECT_EQ(DocField(run, "programLength"),
              std::to_string(testing::ProgramLength(testing::ChangedProgram(c.fileEdition))))
        << which;
    // Reports 1 only for the edition 0 file, which carries the idle block.
    EXPECT_EQ(DocField(run, "idleBlockInstalled"), c.fileEdition == 0 ? "1" : "0") << which;
    // The whole configuration is rewritten with the edition found. In the ride case, VERSION goes
    // from 6 to 2.
    EXPECT_EQ(Ini(),
              "[FILE]\nTORUQUE=" + Path(name) + "\nVERSION=" + std::to_string(c.edition) + "\n")
        << which;
  }
}

// The ride candidate that falls to edition 2 stores 2, so the next opening takes the file for
// the standard edition.
TEST_F(ProgramWindowTest, RideProgramFoundToBeEdition2OpensAsStandardNextTime) {
  // An edition 2 file stored with the ride edition's VERSION 6.
  Put("ride.KPX", {.edition = 2});
  Stored("ride.KPX", 6);
  // The first opening shows the ride radio and closes. The window is then opened again to see
  // which radio the rewritten VERSION selects.
  const DriveOutput run =
      Open(Show(program_window::kEditionRide) + "close\n" + Click(main_window::kMainProgram) +
           Show(program_window::kEditionStandard) + Show(program_window::kEditionRide) + "doc\n");
  const std::string ride = Control(program_window::kEditionRide) + "text=\"ネルカライド\" checked=";
  // The ride radio is checked in the first window only. In the second, the standard radio is
  // checked and ride is not.
  EXPECT_TRUE(run.Has(ride + "1 enabled=1 visible=1 focus=0\n" + Ended(dialog::kProgram) +
                      "cancel\n" + Opened(dialog::kProgram) +
                      "\"メインプログラム編集ダイアログ\"\n" +
                      Control(program_window::kEditionStandard) +
                      "text=\"通常版\" checked=1 enabled=1 visible=1 focus=0\n" + ride + "0 "))
      << run.out;
  EXPECT_EQ(DocField(run, "programEdition"), "2");
  // The stored edition is now 2, which is what makes the second opening pick the standard radio.
  EXPECT_TRUE(Ini().ends_with("VERSION=2\n")) << Ini();
}

// Any VERSION other than 3 to 7 selects the standard radio, including 0 to 2, 8, 9, negative and
// empty.
TEST_F(ProgramWindowTest, StoredVersionSelectsTheEditionRadio) {
  const struct {
    std::string_view version;
    int radio;
  } cases[] = {{"0", program_window::kEditionStandard},  {"1", program_window::kEditionStandard},
               {"2", program_window::kEditionStandard},  {"9", program_window::kEditionStandard},
               {"-1", program_window::kEditionStandard}, {"", program_window::kEditionStandard},
               {"3", program_window::kEditionCompanion}, {"4", program_window::kEditionAddOn2},
               {"5", program_window::kEditionAddOn2DX},  {"6", program_window::kEditionRide},
               {"7", program_window::kEditionAddOnLink}, {"8", program_window::kEditionStandard}};
  for (const auto& c : cases) {
    // No TORUQUE line, so the window opens with nothing loaded.
    const std::string ini = "[FILE]\nVERSION=" + std::string(c.version) + "\n";
    session.WriteIni(ini);
    const DriveOutput run = Open(ShowOptionControls());
    std::set<int> checked = ShownWith(run, "checked");
    // Exactly one radio is checked: the one the case names.
    EXPECT_EQ(checked, std::set<int>{c.radio}) << "VERSION=" << c.version;
    // With nothing loaded no option can be chosen.
    EXPECT_EQ(ShownWith(run, "enabled"), kEditionRadios) << "VERSION=" << c.version;
    // Nothing is stored without a load.
    EXPECT_EQ(Ini(), ini) << "VERSION=" << c.version;
  }
}

// Without PATTERN_COUNT the list has 64 items. Zero or a negative count gives none, and a huge
// count is held at 65535.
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
  // The list is there to change a program's colours: one is loaded.
  Put("main.KPX", {.edition = 1});
  for (const auto& c : cases) {
    // Each pass rewrites the configuration with the same loaded program, changing only the pattern
    // setting.
    session.WriteIni("[FILE]\nTORUQUE=" + Path("main.KPX") + "\n" + std::string(c.setting));
    const int list = program_window::kPatternList;
    // Selects the first item and then the last. With no items, both indexes point past the list: 0
    // and -1.
    const DriveOutput run =
        Open(Show(list) + Select(list, 0) + Show(list) + Select(list, c.items - 1) + Show(list));
    const std::string items = "items=" + std::to_string(c.items) + " selected=";
    // Before any selection, nothing is selected, shown as selected=-1.
    EXPECT_TRUE(run.Has(Control(list) + "text=\"\" checked=0 enabled=1 visible=1 focus=0 " + items +
                        "-1\n"))
        << c.setting << run.out;
    // The first shown name is "パターン0", and the last selection shows "パターン" followed by items - 1.
    if (c.items > 0) {
      EXPECT_TRUE(run.Has(Control(list) + "text=\"パターン0\""));
      EXPECT_EQ(ShownText(run, list), "パターン" + std::to_string(c.items - 1)) << c.setting;
    } else {
      // An empty list turns the first selection into an ignored command instead of a failure.
      EXPECT_TRUE(run.Has(Ignored(Select(list, 0)))) << c.setting;
    }
  }
}

TEST_F(ProgramWindowTest, NoStoredFileLoadsNothingAndWritesNothing) {
  // An empty path, a file that does not exist, and the session's text for an empty name. None of
  // them loads or raises a message.
  for (const std::string& path : {std::string(""), Path("gone.KPX"), session.PathText("")}) {
    const std::string ini = "[FILE]\nTORUQUE=" + path + "\nVERSION=4\n";
    session.WriteIni(ini);
    // Asks for the write button, the add-on 2 radio, the colour swatch and the colour button, then
    // the document.
    const DriveOutput run =
        Open(Show(program_window::kWrite) + Show(program_window::kEditionAddOn2) +
             Show(program_window::kColourSwatch) + Show(program_window::kColour) + "doc\n");
    EXPECT_FALSE(run.Has("message")) << path;
    // No colour to show or pick without a program.
    EXPECT_TRUE(run.Has(Control(program_window::kColourSwatch) +
                        "text=\"\" checked=0 enabled=0 visible=1 focus=0 colour=none\n" +
                        Control(program_window::kColour) +
                        "text=\"任意色設定\" checked=0 enabled=0"))
        << run.out;
    // With nothing loaded there is nothing to write.
    EXPECT_TRUE(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=0"))
        << path;
    // The add-on 2 radio is still checked from VERSION=4, even though nothing was loaded.
    EXPECT_TRUE(
        run.Has(Control(program_window::kEditionAddOn2) + "text=\"ネルカのミルテ２\" checked=1"))
        << path;
    // The document keeps the stored path as its text, even though nothing was loaded from it.
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(path));
    EXPECT_EQ(DocField(run, "programLength"), "0") << path;
    // The configuration is left exactly as written.
    EXPECT_EQ(Ini(), ini) << path;
  }
}

// A stored file the load refuses is reported, and the configuration forgets it: the edition
// stored is the one the load had reached.
TEST_F(ProgramWindowTest, StoredProgramThatFailsIsForgotten) {
  // Each case names the message expected at opening and the edition left in VERSION once TORUQUE
  // is cleared.
  const struct {
    const char* name;
    MainProgram recipe;
    int version;
    std::string message;
    int storedEdition;
    std::set<int> checked;
  } cases[] = {
      {"no torque byte",
       {.edition = 1, .torque = 'x'},
       1,
       Message(message::kWrongProgram) +
           "exclamation ok \"メインプログラムが間違っています\" -> ok\n",
       0,
       {program_window::kEditionStandard}},
      {"first 2DX program",
       {.edition = 5, .length = 78054},
       5,
       Message(message::kFixed2DXProgramOnly) +
           "exclamation ok "
           "\"ネルカのミルテ2DXのメインプログラムは修正版のみ対応しています\" -> ok\n",
       5,
       {program_window::kEditionAddOn2DX}},
      // Nothing of what was read before the voltage stopped the load is shown.
      {"letter in the voltage",
       {.edition = 4, .voltage = "2O00"},
       4,
       Message(message::kWrongProgram),
       4,
       {program_window::kEditionAddOn2}},
  };
  for (const auto& c : cases) {
    // The same file name for every case, overwritten with that case's recipe.
    Put("stored.KPX", c.recipe);
    Stored("stored.KPX", c.version);
    const DriveOutput run = Open(ShowOptionControls() + "doc\n");
    // The message must follow the window's opening directly, before any control is shown.
    EXPECT_TRUE(
        run.Has(Opened(dialog::kProgram) + "\"メインプログラム編集ダイアログ\"\n" + c.message))
        << c.name << "\n"
        << run.out;
    // Only the stored edition's radio stays checked, and only the edition radios stay enabled.
    EXPECT_EQ(ShownWith(run, "checked"), c.checked) << c.name;
    EXPECT_EQ(ShownWith(run, "enabled"), kEditionRadios) << c.name;
    // The document drops the refused path as well.
    EXPECT_EQ(DocField(run, "programPath"), "") << c.name;
    // TORUQUE is emptied. For the torque-byte case, VERSION drops from 1 to 0, while the 2DX and
    // voltage cases keep 5 and 4.
    EXPECT_EQ(Ini(), "[FILE]\nTORUQUE=\nVERSION=" + std::to_string(c.storedEdition) + "\n")
        << c.name;
  }
}

// Each case clicks an edition radio, then presses the load button with a cancel answer queued for
// the file dialog. The dialog's filter, default name and starting folder are checked.
TEST_F(ProgramWindowTest, FileDialogOffersTheCandidatesFileAtTheCardRoot) {
  // The session folder, normalised, with its trailing separator. It is the card root whenever
  // STARTUP.XML lies in it.
  const std::string root = platform::Utf8OfPath(session.file("").lexically_normal());
  // Without the trailing separator, as the dialog shows it.
  const std::string card = testing::Shown(root.substr(0, root.size() - 1));
#ifdef _WIN32
  // Another drive than the session's.
  const std::string outside =
      std::string(root.starts_with("C:") ? "Z" : "C") + ":\\zelvan-test-elsewhere\\x.KPX";
#else
  // A path that need not exist. Only its volume root is used, to build the expected folder.
  const std::string outside = "/var/zelvan-test-elsewhere/x.KPX";
#endif
  const struct {
    const char* name;
    std::string stored;  // TORUQUE; never an existing file, so nothing loads at opening
    int radio;
    std::string fileLine;
  } cases[] = {
      {"standard", Path("gone.KPX"), program_window::kEditionStandard,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" + card + "\""},
      {"add-on 2", Path("gone.KPX"), program_window::kEditionAddOn2,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|mainP.KPX||\" name=\"mainP.KPX\" ext=\"KPX\" folder=\"" + card + "\""},
      {"2DX", Path("sub/gone.KPX"), program_window::kEditionAddOn2DX,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|mainP.KPX||\" name=\"mainP.KPX\" ext=\"KPX\" folder=\"" + card + "\""},
      {"companion", Path("ソラン/base/gone.KPX"), program_window::kEditionCompanion,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ(ｿﾗﾝﾓｰﾄﾞ)|ソランmain0716.KPX||\" name=\"ソランmain0716.KPX\" "
       "ext=\"KPX\" folder=\"" +
           card + testing::Shown(testing::kSeparator) + "ソラン" +
           testing::Shown(testing::kSeparator) + "base\""},
      {"ride", Path("gone.KPX"), program_window::kEditionRide,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" + card + "\""},
      {"link", Path("gone.KPX"), program_window::kEditionAddOnLink,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" + card + "\""},
      // A card name from the card road, or nothing stored: no folder to start in.
      {"card name", kStandardName, program_window::kEditionStandard,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"\""},
      {"nothing stored", "", program_window::kEditionCompanion,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ(ｿﾗﾝﾓｰﾄﾞ)|ソランmain0716.KPX||\" name=\"ソランmain0716.KPX\" "
       "ext=\"KPX\" folder=\"\""},
      // Outside the folder of STARTUP.XML the card root is the mount point of the file.
      {"outside the card", outside, program_window::kEditionStandard,
       "filter=\"ﾈﾙｶﾌﾟﾛｸﾞﾗﾑ|" + kStandardName + "||\" name=\"" + kStandardName +
           "\" ext=\"KPX\" folder=\"" +
           testing::Shown(platform::Utf8OfPath(platform::VolumeRootOf(outside))) + "\""},
  };
  // STARTUP.XML in the session folder, named by PATH in every configuration, makes that folder the
  // card root.
  session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
  for (const auto& c : cases) {
    session.WriteIni("[FILE]\nPATH=" + Path("STARTUP.XML") + "\nTORUQUE=" + c.stored + "\n");
    // The cancel answer is queued before the load is clicked, so the file dialog takes it when it
    // opens.
    const DriveOutput run =
        Open(Click(c.radio) + "file cancel\n" + Click(program_window::kLoad) + "doc\n");
    // The dialog's whole line must appear, ending in its cancel answer.
    EXPECT_TRUE(run.Has("\nfile " + c.fileLine + " -> cancel\n")) << c.name << "\n" << run.out;
    // The stored text stays the document's path, because the cancel loads nothing.
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(c.stored)) << c.name;
  }
}

// Cancelling the file dialog leaves the path, the image, every control and the configuration
// as they were.
TEST_F(ProgramWindowTest, CancelledFileDialogChangesNothing) {
  // A file whose options all differ from their defaults, so a change caused by the cancel would
  // show.
  Put("main.KPX", testing::ChangedProgram(1));
  Stored("main.KPX", 1);
  // The same script runs before and after the cancelled dialog, so the two outputs can be compared
  // piece by piece.
  const std::string state = ShowOptionControls() + "doc\n";
  // A first opening, closed at once, lets the opening's own rewrite of the configuration happen
  // before ini is read.
  const DriveOutput opened = Open(state + "close\n");
  const std::string ini = Ini();
  // A second opening shows the state, cancels the file dialog, and shows the state again.
  const DriveOutput run = Open(state + "file cancel\n" + Click(program_window::kLoad) + state);
  EXPECT_EQ(Ini(), ini);
  const auto fileLine = run.out.find("file filter=");
  ASSERT_NE(fileLine, std::string::npos);
  // before is the first show of the write button, and after is the start of the line that follows
  // the file dialog's line.
  const auto before = run.out.find(Control(program_window::kWrite));
  const auto after = run.out.find('\n', fileLine) + 1;
  // The output from before up to the dialog line must equal everything after it.
  EXPECT_EQ(run.out.substr(before, fileLine - before), run.out.substr(after)) << run.out;
  // The length of the loaded file is still in the document after the cancel.
  EXPECT_EQ(DocField(run, "programLength"), "77199");
  // Writing stays possible after the cancel.
  EXPECT_TRUE(ShownWith(run, "enabled").contains(program_window::kWrite));
}

// 読込み after a good program was opened: what each file makes of the load, and that a failed
// load leaves nothing that could be written.
TEST_F(ProgramWindowTest, LoadChecksLengthAndFieldsAndAFailureDisablesWriting) {
  // Short names for the radios and messages used in the table below.
  constexpr int kStandard = program_window::kEditionStandard;
  constexpr int k2DX = program_window::kEditionAddOn2DX;
  constexpr int kCompanion = program_window::kEditionCompanion;
  constexpr int kLink = program_window::kEditionAddOnLink;
  constexpr int kWrong = message::kWrongProgram;
  constexpr int kFirst2DX = message::kFixed2DXProgramOnly;
  // Each case first opens a good edition 1 file, then picks a radio and loads a second file.
  // Example limits: the companion accepts 47214 bytes but not 47213, 2DX refuses 77198, and 78054
  // gets the fixed-version-only message.
  const struct {
    const char* name;
    int radio;
    MainProgram recipe;
    std::optional<int> message;
    int edition;  // in the document afterwards
  } cases[] = {
      {"standard", kStandard, {.edition = 1}, std::nullopt, 1},
      {"neither torque byte", kStandard, {.edition = 1, .torque = 'x'}, kWrong, 0},
      {"first 2DX program", k2DX, {.edition = 5, .length = 78054}, kFirst2DX, 1},
      {"2DX of another length", k2DX, {.edition = 5, .length = 78055}, std::nullopt, 5},
      {"2DX below the minimum", k2DX, {.edition = 5, .length = 77198}, kWrong, 5},
      {"companion one byte short", kCompanion, {.edition = 3, .length = 47213}, kWrong, 3},
      {"companion at its minimum", kCompanion, {.edition = 3, .length = 47214}, std::nullopt, 3},
      {"link of any length", kLink, {.edition = 7, .length = 50000}, std::nullopt, 7},
      {"link without its last eye colour byte", kLink, {.edition = 7, .length = 40406}, kWrong, 7},
      {"letter in the voltage", kStandard, {.edition = 1, .voltage = "20a0"}, kWrong, 1},
      {"letter in the time-out", kStandard, {.edition = 1, .timeoutValue = "1o800"}, kWrong, 1},
      {"as large as the image", kStandard, {.edition = 1, .length = 154398}, std::nullopt, 1},
      // Only the image's capacity would be read, and a write would cut the program short.
      {"larger than the image", kStandard, {.edition = 1, .length = 154399}, kWrong, 1},
  };
  for (const auto& c : cases) {
    // first.KPX is rewritten and stored again for every case, so each load starts from the same
    // good program.
    Put("first.KPX", {.edition = 1});
    const std::string stored = Stored("first.KPX", 1);
    Put("next.KPX", c.recipe);
    // The radio is clicked before the file is named and loaded, so the load checks the file
    // against that radio's edition.
    const DriveOutput run = Open(Click(c.radio) + "file " + Path("next.KPX") + "\n" +
                                 Click(program_window::kLoad) + ShowOptionControls() + "doc\n");
    // "none" stands for no message at all. The result is compared to it, or to the first
    // expected.size() characters from the first "message " line.
    const std::string expected = c.message ? Message(*c.message) : "none";
    const auto message = run.out.find("message ");
    EXPECT_EQ(message == std::string::npos ? "none" : run.out.substr(message, expected.size()),
              expected)
        << c.name << "\n"
        << run.out;
    // Writing is enabled exactly when the load raised no message.
    EXPECT_EQ(ShownWith(run, "enabled").contains(program_window::kWrite), !c.message) << c.name;
    // A refused file leaves nothing to choose but another edition or file.
    if (c.message) {
      // After a refusal, only the edition radios are enabled, and the chosen radio is the only
      // control checked.
      EXPECT_EQ(ShownWith(run, "enabled"), kEditionRadios) << c.name;
      EXPECT_EQ(ShownWith(run, "checked"), std::set<int>{c.radio}) << c.name;
    }
    // The edition the load reached stays in the document even after a refusal. For example, a
    // missing torque byte leaves 0.
    EXPECT_EQ(DocField(run, "programEdition"), std::to_string(c.edition)) << c.name;
    // The chosen file is the document's now, even when it failed; the configuration keeps
    // the last program that loaded.
    EXPECT_EQ(DocField(run, "programPath"), testing::Shown(Path("next.KPX"))) << c.name;
    // The document's length is capped at 154398: a 154399-byte file is reported as 154398.
    EXPECT_EQ(DocField(run, "programLength"),
              std::to_string(std::min<std::size_t>(testing::ProgramLength(c.recipe), 154398)))
        << c.name;
    // After a refusal, the configuration stays as Stored wrote it. After a success, it names
    // next.KPX with the edition found.
    EXPECT_EQ(Ini(), c.message ? stored
                               : "[FILE]\nTORUQUE=" + Path("next.KPX") +
                                     "\nVERSION=" + std::to_string(c.edition) + "\n")
        << c.name;
  }
}

// A second load shows the second file and nothing of the first: no tick, value, choice or
// enabled state survives from it.
TEST_F(ProgramWindowTest, EveryOptionShownComesFromTheFileLoadedLast) {
  // Each case sets options in a first file, then loads a second file that holds different options.
  const struct {
    const char* name;
    MainProgram first;
    int firstVersion;
    int radio;  // chosen before the second load
    MainProgram second;
    std::set<int> checked;
    std::set<int> enabled;
  } cases[] = {
      {"every option changed, then none",
       [] {
         // The first file changes every option and also sets no-blink. The second is a plain
         // edition 1 file.
         MainProgram changed = testing::ChangedProgram(1);
         changed.noBlink = true;
         return changed;
       }(),
       1,
       program_window::kEditionStandard,
       {.edition = 1},
       {program_window::kTorqueOn, program_window::kVoltageStandard, program_window::kWarning2200,
        program_window::kTimeoutStandard, program_window::kVoiceOn, program_window::kSensorOn,
        program_window::kStandardColour, program_window::kEditionStandard},
       {program_window::kIdleOff, program_window::kLowVoltageWarning}},
      // The ride edition has neither the idle-off block nor the warning the first file offered.
      {"idle-off and warning, then a ride program",
       {.edition = 4, .idleBlock = true, .warningOn = true, .eyeColour = "0x0001"},
       4,
       program_window::kEditionRide,
       {.edition = 6, .noBlink = true},
       {program_window::kTorqueOn, program_window::kVoltageStandard, program_window::kWarning2200,
        program_window::kTimeoutStandard, program_window::kVoiceOn, program_window::kSensorOn,
        program_window::kStandardColour, program_window::kNoBlink, program_window::kEditionRide},
       {}},
  };
  for (const auto& c : cases) {
    Put("first.KPX", c.first);
    Stored("first.KPX", c.firstVersion);
    Put("second.KPX", c.second);
    // The pattern list's id, used both to select an item before the load and to show the list
    // after it.
    const int list = program_window::kPatternList;
    // Before the second load the script picks pattern 3 and ticks symmetric. The show lines at the
    // end must prove that the load reset both.
    const DriveOutput run =
        Open(Select(list, 3) + Click(program_window::kSymmetric) + Click(c.radio) + "file " +
             Path("second.KPX") + "\n" + Click(program_window::kLoad) + ShowOptionControls() +
             Show(program_window::kNoBlink) + Show(program_window::kSymmetric) + Show(list) +
             Show(program_window::kPatternPlaceholder));
    // Neither second file is refused, so no message appears.
    EXPECT_FALSE(run.Has("message")) << c.name << "\n" << run.out;
    std::set<int> checked = ShownWith(run, "checked");
    // No-blink is not in kOptionControls, so its state is read from its own show line and added to
    // the set.
    if (testing::ShownLine(run, program_window::kNoBlink).find("checked=1") != std::string::npos) {
      checked.insert(program_window::kNoBlink);
    }
    EXPECT_EQ(checked, c.checked) << c.name;
    // Both value boxes end empty and disabled, because the second file holds no custom monitor
    // value.
    for (int id : {program_window::kVoltageBox, program_window::kTimeoutBox}) {
      EXPECT_TRUE(run.Has(Control(id) + "text=\"\" checked=0 enabled=0")) << c.name << run.out;
    }
    // Idle-off and the low-voltage warning are enabled only where the case says. For the ride
    // program, neither is.
    for (int id : {program_window::kIdleOff, program_window::kLowVoltageWarning}) {
      EXPECT_EQ(ShownWith(run, "enabled").contains(id), c.enabled.contains(id))
          << c.name << " control " << id;
    }
    // In both cases the warning level radios end disabled.
    for (int id : {program_window::kWarning2200, program_window::kWarning2100}) {
      EXPECT_FALSE(ShownWith(run, "enabled").contains(id)) << c.name << " control " << id;
    }
    // The symmetric tick set before the load is cleared.
    EXPECT_TRUE(run.Has(Control(program_window::kSymmetric) + "text=\"左右対称\" checked=0"))
        << c.name;
    // The pattern list is back to 64 items with nothing selected, and the placeholder shows again.
    EXPECT_TRUE(run.Has(Control(list) +
                        "text=\"\" checked=0 enabled=1 visible=1 focus=0 "
                        "items=64 selected=-1\n" +
                        Control(program_window::kPatternPlaceholder) +
                        "text=\" パターン表示\" checked=0 enabled=1 visible=1"))
        << c.name << "\n"
        << run.out;
  }
}

// 117 where the file is no edition's; 155 naming the edition radio whose edition alone takes
// the file.
TEST_F(ProgramWindowTest, WrongProgramNamesTheEditionItSeemsToBeOf) {
  // Each case picks a radio whose edition does not take the file. The message names the radio text
  // of the edition that does, or is the plain wrong-program message when no edition does.
  const struct {
    int radio;
    MainProgram recipe;
    std::string message;
  } cases[] = {
      {program_window::kEditionStandard, {.edition = 6}, "ネルカライド"},
      {program_window::kEditionStandard, {.edition = 3}, "ソランモード"},
      {program_window::kEditionCompanion, {.edition = 1}, "通常版"},
      {program_window::kEditionAddOnLink, {.edition = 4}, "ネルカのミルテ２"},
      {program_window::kEditionStandard, {.edition = 1, .torque = 'x'}, ""},
  };
  for (const auto& c : cases) {
    Put("main.KPX", c.recipe);
    // An empty configuration, so the window opens with nothing loaded.
    session.WriteIni("");
    const DriveOutput run =
        Open(Click(c.radio) + "file " + Path("main.KPX") + "\n" + Click(program_window::kLoad));
    // The plain message is matched without its "-> ok" ending. The other message carries the
    // edition's radio text between the corner brackets.
    const std::string expected =
        c.message.empty()
            ? Message(message::kWrongProgram) +
                  "exclamation ok \"メインプログラムが間違っています\""
            : Message(message::kProgramOfOtherEdition) +
                  "exclamation ok \"選ばれた種類のメインプログラムではありません。\\n「" +
                  c.message +
                  "」のメインプログラムのようです。種類を選び直して読み込んでください。\" -> ok\n";
    EXPECT_TRUE(run.Has(expected)) << c.message << "\n" << run.out;
  }
}

// A short link program must not borrow the options of the file loaded before it.
TEST_F(ProgramWindowTest, ShortLinkProgramIsRefusedAfterAFullOne) {
  // A full edition 7 file loads at opening, and a 20000-byte one is chosen next.
  Put("full.KPX", {.edition = 7});
  Stored("full.KPX", 7);
  Put("short.KPX", {.edition = 7, .length = 20000});
  const DriveOutput run =
      Open(Show(program_window::kWrite) + "file " + Path("short.KPX") + "\n" +
           Click(program_window::kLoad) + Show(program_window::kWrite) + "doc\n");
  // The full file enabled writing before the second load.
  EXPECT_TRUE(run.Has(Control(program_window::kWrite) + "text=\"書出し\" checked=0 enabled=1"))
      << run.out;
  EXPECT_TRUE(run.Has(Message(message::kWrongProgram) + "exclamation ok")) << run.out;
  // The last show of the write button must read enabled=0, so refusing the short file takes away
  // what the full one allowed.
  EXPECT_EQ(testing::ShownLine(run, program_window::kWrite).find("enabled=0") != std::string::npos,
            true);
}

TEST_F(ProgramWindowTest, MonitorsShowTheirCustomValueOnlyWhenTheFileHoldsOne) {
  // custom.KPX holds a custom time-out that a later file's standard time-out must replace.
  Put("custom.KPX", {.timeoutValue = "00750"});
  const struct {
    std::string_view voltage;
    std::string_view timeout;
    std::set<int> checked;
  } cases[] = {
      {"2000", "10850", {program_window::kVoltageStandard, program_window::kTimeoutStandard}},
      {"0000", "10800", {program_window::kVoltageOff, program_window::kTimeoutStandard}},
      {"0310", "10800", {program_window::kVoltageCustom, program_window::kTimeoutStandard}},
  };
  // Each pass reopens on custom.KPX, then loads next.KPX with the case's voltage and time-out
  // text.
  for (const auto& c : cases) {
    Stored("custom.KPX", 1);
    Put("next.KPX", {.voltage = c.voltage, .timeoutValue = c.timeout});
    const DriveOutput run = Open("file " + Path("next.KPX") + "\n" + Click(program_window::kLoad) +
                                 ShowOptionControls());
    // The controls of both monitors are numbered together, the voltage's first.
    std::set<int> monitors;
    // Keeps only the ids from the standard voltage radio to the custom time-out radio, which
    // relies on the numbering noted above.
    for (int id : ShownWith(run, "checked")) {
      if (id >= program_window::kVoltageStandard && id <= program_window::kTimeoutCustom) {
        monitors.insert(id);
      }
    }
    // Exactly one voltage radio and one time-out radio are checked.
    EXPECT_EQ(monitors, c.checked) << c.voltage;
    // A time-out beginning with 108 is the standard one, and the earlier file's value is gone.
    EXPECT_EQ(ShownText(run, program_window::kTimeoutBox), "") << c.voltage;
    EXPECT_FALSE(ShownWith(run, "enabled").contains(program_window::kTimeoutBox)) << c.voltage;
    // Only "0310" is a custom voltage. "2000" is standard and "0000" is off, and both leave the
    // box empty and disabled.
    const bool customVoltage = c.voltage == "0310";
    EXPECT_EQ(ShownText(run, program_window::kVoltageBox), customVoltage ? "310" : "") << c.voltage;
    EXPECT_EQ(ShownWith(run, "enabled").contains(program_window::kVoltageBox), customVoltage)
        << c.voltage;
  }
}

// Idle-off is enabled after the edition 1 load, disabled by the companion radio, still disabled
// after going back to standard, and enabled again only by the next load.
TEST_F(ProgramWindowTest, CompanionRadioWithdrawsIdleOffUntilALoadOffersItAgain) {
  Put("main.KPX", {.edition = 1});
  Stored("main.KPX", 1);
  const int idleOff = program_window::kIdleOff;
  const DriveOutput run =
      Open(Show(idleOff) + Click(program_window::kEditionCompanion) + Show(idleOff) +
           Click(program_window::kEditionStandard) + Show(idleOff) + "file " + Path("main.KPX") +
           "\n" + Click(program_window::kLoad) + Show(idleOff));
  // The idle-off show line up to its enabled flag, reused for all four show lines.
  const std::string line =
      Control(idleOff) + "text=\"アイドリングオフ\\n(徐立ちポーズ)\" checked=0 ";
  // The three show lines before the file dialog read enabled, then disabled, then still disabled.
  EXPECT_TRUE(run.Has(line + "enabled=1 visible=1 focus=0\n" + line +
                      "enabled=0 visible=1 focus=0\n" + line +
                      "enabled=0 visible=1 focus=0\nfile filter="))
      << run.out;
  // The show after the reload is the last line of output and is enabled again.
  EXPECT_TRUE(run.out.ends_with(line + "enabled=1 visible=1 focus=0\n")) << run.out;
}

// The custom and off voltage radios warn on every click, even a repeated one. The standard voltage
// radio and the time-out radios never warn: five voltage clicks, one of them standard, give four
// warnings.
TEST_F(ProgramWindowTest, MonitoringRadiosSwitchTheirBoxesAndWarnOnEveryClick) {
  Put("main.KPX", {.edition = 1});
  Stored("main.KPX", 1);
  const int voltageBox = program_window::kVoltageBox;
  const int timeoutBox = program_window::kTimeoutBox;
  const DriveOutput run =
      Open(Click(program_window::kVoltageCustom) + Show(voltageBox) +
           Click(program_window::kVoltageCustom) + Click(program_window::kVoltageStandard) +
           Show(voltageBox) + Click(program_window::kVoltageOff) + Show(voltageBox) +
           Click(program_window::kVoltageOff) + Click(program_window::kTimeoutCustom) +
           Show(timeoutBox) + Click(program_window::kTimeoutStandard) + Show(timeoutBox) +
           Click(program_window::kTimeoutCustom) + Click(program_window::kTimeoutOff) +
           Show(timeoutBox));
  // The full warning text, expected once for each warning click.
  const std::string warning =
      Message(message::kVoltageWarning) +
      "warning ok \"電圧監視を抑制するとネルカが突然倒れたりする事故につながります。"
      "\\nトルクオフの状態で動かすなどの処置を講じた上で行ってください。\\nなおソランや再刊行版以降"
      "では起動プログラムでも電圧監視を行います。本機能はそちらの抑制は行いません。\" -> ok\n";
  // A value box's show line, which differs only in its enabled flag.
  const auto box = [](int id, bool enabled) {
    return Control(id) + "text=\"\" checked=0 enabled=" + (enabled ? "1" : "0") +
           " visible=1 focus=0\n";
  };
  // The whole output is compared, so any extra line fails, such as a warning from a time-out
  // click.
  EXPECT_EQ(run.out, Opened(dialog::kMainWindow) + "\"ネルカ設定ファイルエディター\"\n" +
                         Opened(dialog::kProgram) + "\"メインプログラム編集ダイアログ\"\n" +
                         warning + box(voltageBox, true) + warning + box(voltageBox, false) +
                         warning + box(voltageBox, false) + warning + box(timeoutBox, true) +
                         box(timeoutBox, false) + box(timeoutBox, false));
}

// Options changed and then closed, once with the close button and once with the close command,
// leave both the program file and the configuration untouched.
TEST_F(ProgramWindowTest, ClosingWritesNothing) {
  Put("main.KPX", testing::ChangedProgram(1));
  const std::string ini = Stored("main.KPX", 1);
  // The file's bytes before any click, for the comparison at the end.
  const auto original = session.ReadBytes("main.KPX");
  const DriveOutput run =
      Open(Click(program_window::kTorqueOn) + Click(program_window::kClose) +
           Click(main_window::kMainProgram) + Click(program_window::kTimeoutOff) + "close\ndoc\n");
  // Both closings end the dialog with cancel. The first one is followed by the second opening.
  EXPECT_TRUE(run.Has(Ended(dialog::kProgram) + "cancel\n" + Opened(dialog::kProgram) +
                      "\"メインプログラム編集ダイアログ\"\n"));
  EXPECT_TRUE(run.Has(Ended(dialog::kProgram) + "cancel\ndoc "));
  // Neither option change reached the file.
  EXPECT_EQ(session.ReadBytes("main.KPX"), original);
  EXPECT_EQ(Ini(), ini);
}

}  // namespace
}  // namespace zelvan
