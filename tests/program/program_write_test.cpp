// Writing the main program's options on the folder road: every edition's patches in the
// written file, the custom values' limits, idle-off, failures, and the eye-colour and warning
// handlers whose patches the write carries.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "program/option_controls.h"
#include "program/staged_script.h"
#include "support/editor_session.h"
#include "support/image_bytes.h"
#include "support/main_program.h"
#include "support/program_templates.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::ColourPlacesOf;
using testing::Difference;
using testing::DocField;
using testing::DriveOutput;
using testing::kProgramJumps;
using testing::kProgramPlaces;
using testing::MainProgram;
using testing::PutAt;
using testing::ShownLine;
using testing::ShownText;
using testing::ShownWith;
using testing::ShowOptionControls;
using testing::Text;

const std::string kWritten = Message(message::kProgramWritten) +
                             "exclamation ok \"メインプログラムの書出しに成功しました\" -> ok\n" +
                             Ended(dialog::kProgram) + "ok\n";

const testing::ProgramPlaces& At(int edition) {
  return kProgramPlaces[static_cast<std::size_t>(edition)];
}
const testing::ProgramJumps& Jumps(int edition) {
  return kProgramJumps[static_cast<std::size_t>(edition)];
}

class ProgramWriteTest : public ::testing::Test {
 protected:
  std::string Path() const { return session.PathText("main.KPX"); }
  // Stores the program as the one the window opens with, under the radio of version.
  std::vector<std::uint8_t> Store(const MainProgram& recipe, int version) const {
    const auto bytes = testing::MakeMainProgram(recipe);
    session.WriteBytes("main.KPX", bytes);
    session.WriteIni("[FILE]\nTORUQUE=" + Path() + "\nVERSION=" + std::to_string(version) + "\n");
    return bytes;
  }
  std::vector<std::uint8_t> Written() const { return session.ReadBytes("main.KPX"); }
  DriveOutput Open(const std::string& script) const {
    DriveOutput run = session.Run(Click(main_window::kMainProgram) + script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
  }

  testing::EditorSession session;
};

enum class TorqueStep { InstallIdleOff, RemoveIdleOff, TorqueOff };

// Every option changed in every edition: the written file is the loaded one with exactly these
// patches, in exactly its own length, and a new load shows every change.
TEST_F(ProgramWriteTest, EveryEditionWritesExactlyItsPatchesAndLoadsThemBack) {
  const struct {
    int fileEdition;
    int version;
    int editionRadio;
    TorqueStep torque;
    std::optional<std::size_t> length;
  } cases[] = {
      {0, 1, program_window::kEditionStandard, TorqueStep::RemoveIdleOff, std::nullopt},
      {1, 1, program_window::kEditionStandard, TorqueStep::InstallIdleOff, std::nullopt},
      {2, 1, program_window::kEditionStandard, TorqueStep::TorqueOff, std::nullopt},
      {3, 3, program_window::kEditionCompanion, TorqueStep::TorqueOff, std::nullopt},
      {4, 4, program_window::kEditionAddOn2, TorqueStep::TorqueOff, std::nullopt},
      {5, 5, program_window::kEditionAddOn2DX, TorqueStep::InstallIdleOff, std::nullopt},
      {6, 6, program_window::kEditionRide, TorqueStep::TorqueOff, std::nullopt},
      // Ends inside a blink field: the part behind the end is patched in memory only.
      {7, 7, program_window::kEditionAddOnLink, TorqueStep::TorqueOff, 59100},
  };
  for (const auto& c : cases) {
    const int e = c.fileEdition;
    const bool install = c.torque == TorqueStep::InstallIdleOff;
    // Editions 6 and 7 offer no warning switch; a warning already there can be changed.
    const bool warningSwitch = e < 6;
    const auto original = Store({.edition = e,
                                 .length = c.length,
                                 .torque = install ? '0' : '1',
                                 .warningOn = !warningSwitch},
                                c.version);

    auto expected = original;
    switch (c.torque) {
      case TorqueStep::InstallIdleOff: {
        std::string block = testing::kIdleOffBlockText;
        block.replace(85, 10, Text(original, *At(e).idleBlock + 197, 10));
        PutAt(expected, *At(e).idleBlock, block);
        PutAt(expected, *At(e).idleTail, testing::kIdleOffTailText);
        PutAt(expected, At(e).torque, "1");
        break;
      }
      case TorqueStep::RemoveIdleOff:
        PutAt(expected, *At(e).idleBlock, testing::RestoreBlockText());
        PutAt(expected, *At(e).idleTail, testing::kRestoreTailText);
        PutAt(expected, At(e).torque, "0");
        break;
      case TorqueStep::TorqueOff:
        PutAt(expected, At(e).torque, "0");
        break;
    }
    PutAt(expected, At(e).voltage, "0310");
    PutAt(expected, At(e).warningBlock, testing::WarningRegion(e, true, true));
    PutAt(expected, At(e).timeoutJump, Jumps(e).timeoutOn);
    PutAt(expected, At(e).timeoutValue, "00750");
    PutAt(expected, At(e).timeoutValue2, "00750");
    PutAt(expected, At(e).voiceJump, Jumps(e).voiceOff);
    PutAt(expected, At(e).sensorJump, Jumps(e).sensorOff);
    PutAt(expected, At(e).sensorJump + 416, Jumps(e).sensorOff);
    for (std::size_t eye : ColourPlacesOf(e).eyes) PutAt(expected, eye, testing::kDimOrangeEyes);
    // No blinking copies the first eye field and the byte after it.
    const std::string blink =
        std::string(testing::kDimOrangeEyes) + static_cast<char>(original[At(e).eyeColour + 41]);
    for (std::size_t place : ColourPlacesOf(e).blinks) PutAt(expected, place, blink);

    const int torqueRadio = install ? program_window::kIdleOff : program_window::kTorqueOff;
    const std::string warning =
        (warningSwitch ? Click(program_window::kLowVoltageWarning) : std::string()) +
        Click(program_window::kWarning2100);
    const DriveOutput run =
        Open(Click(torqueRadio) + Click(program_window::kVoltageCustom) +
             Type(program_window::kVoltageBox, "310") + Click(program_window::kTimeoutCustom) +
             Type(program_window::kTimeoutBox, "750") + Click(program_window::kVoiceOff) +
             Click(program_window::kSensorOff) + warning + Click(program_window::kEnergySaving) +
             Click(program_window::kNoBlink) + Click(program_window::kWrite) +
             Click(main_window::kMainProgram) + ShowOptionControls() + "doc\n");
    const std::string which = "edition " + std::to_string(e) + "\n" + run.out;
    EXPECT_TRUE(run.Has(kWritten)) << which;
    EXPECT_FALSE(run.Has("ignored")) << which;
    EXPECT_EQ(Difference(Written(), expected), "") << which;

    EXPECT_EQ(ShownWith(run, "checked"),
              (std::set<int>{torqueRadio, program_window::kVoltageCustom,
                             program_window::kLowVoltageWarning, program_window::kWarning2100,
                             program_window::kTimeoutCustom, program_window::kVoiceOff,
                             program_window::kSensorOff, program_window::kStandardColour,
                             program_window::kEnergySaving, c.editionRadio}))
        << which;
    EXPECT_EQ(ShownText(run, program_window::kVoltageBox), "310") << which;
    EXPECT_EQ(ShownText(run, program_window::kTimeoutBox), "750") << which;
    EXPECT_EQ(DocField(run, "idleBlockInstalled"), install ? "1" : "0") << which;
  }
}

// The custom boxes: a value in range is written with leading zeros, an empty box as 0, and a
// value out of range (however long) refuses the write with 131 or 132 and keeps the window,
// the focus in the box to mend.
TEST_F(ProgramWriteTest, CustomValuesAndTheirLimits) {
  const auto voltage = [](std::string_view value) {
    return Click(program_window::kVoltageCustom) + Type(program_window::kVoltageBox, value);
  };
  const auto timeout = [](std::string_view value) {
    return Click(program_window::kTimeoutCustom) + Type(program_window::kTimeoutBox, value);
  };
  const int kAccepted = message::kProgramWritten;
  const int kVoltageRefused = message::kVoltageOutOfRange;
  const int kTimeoutRefused = message::kTimeoutOutOfRange;
  const struct {
    std::string script;
    std::optional<std::string_view> voltageField;  // nothing: the write is refused
    std::string_view timeoutField;                 // empty: monitoring stays off
    int message;
  } cases[] = {
      {voltage("0"), "0000", "", kAccepted},
      {voltage("9999"), "9999", "", kAccepted},
      {voltage(""), "0000", "", kAccepted},
      {voltage("10000"), std::nullopt, "", kVoltageRefused},
      {voltage("000000000000000000000000000042"), "0042", "", kAccepted},
      {voltage("99999999999999999999999999"), std::nullopt, "", kVoltageRefused},
      // A custom time-out switches monitoring on.
      {timeout("750"), "2000", "00750", kAccepted},
      {timeout("99999"), "2000", "99999", kAccepted},
      {timeout(""), "2000", "00000", kAccepted},
      {timeout("100000"), std::nullopt, "", kTimeoutRefused},
      {timeout("99999999999999999999999999"), std::nullopt, "", kTimeoutRefused},
  };
  for (const auto& c : cases) {
    const auto original = Store({.edition = 4, .timeoutOn = false}, 4);
    const bool refused = c.message != kAccepted;
    const int box =
        c.message == kTimeoutRefused ? program_window::kTimeoutBox : program_window::kVoltageBox;
    const DriveOutput run = Open(c.script + Click(program_window::kWrite) + Show(box));
    EXPECT_TRUE(run.Has(Message(c.message) + "exclamation ok ")) << c.script;
    EXPECT_EQ(run.Has(Ended(dialog::kProgram)), !refused) << c.script << "\n" << run.out;
    if (refused) {
      EXPECT_NE(ShownLine(run, box).find(" enabled=1 visible=1 focus=1"), std::string::npos)
          << c.script << "\n"
          << run.out;
    }
    auto expected = original;
    if (c.voltageField) PutAt(expected, At(4).voltage, *c.voltageField);
    if (!c.timeoutField.empty()) {
      PutAt(expected, At(4).timeoutJump, Jumps(4).timeoutOn);
      PutAt(expected, At(4).timeoutValue, c.timeoutField);
      PutAt(expected, At(4).timeoutValue2, c.timeoutField);
    }
    EXPECT_EQ(Difference(Written(), expected), "") << c.script;
  }
  // Both refused in turn, then mended: the write that follows carries every choice.
  Store({.edition = 4, .timeoutOn = false}, 4);
  const DriveOutput refused =
      Open(voltage("10000") + timeout("100000") + Click(program_window::kWrite) +
           Type(program_window::kVoltageBox, "620") + Click(program_window::kWrite) +
           Type(program_window::kTimeoutBox, "1200") + Click(program_window::kWrite));
  EXPECT_TRUE(refused.Has(Message(kVoltageRefused) +
                          "exclamation ok \"電圧監視の任意の値は0～9999で設定できます。\\n"
                          "範囲を越えているので初期化プログラムは変更されません。\" -> ok\n" +
                          Message(kTimeoutRefused) +
                          "exclamation ok \"タイムアウト監視の任意の値は0～99999で設定できます。"
                          "\\n範囲を越えているので初期化プログラムは変更されません。\" -> ok\n" +
                          kWritten))
      << refused.out;
  EXPECT_EQ(Text(Written(), At(4).voltage, 4), "0620");
  EXPECT_EQ(Text(Written(), At(4).timeoutValue, 5), "01200");
}

// A refused value patches nothing, not even what comes before it: here the idle-off removal,
// which the document's flag records.
TEST_F(ProgramWriteTest, RefusedValuePatchesNothing) {
  const auto original = Store({.edition = 0}, 1);
  const DriveOutput run =
      Open(Click(program_window::kTorqueOn) + Click(program_window::kVoltageCustom) +
           Type(program_window::kVoltageBox, "10000") + Click(program_window::kWrite) + "doc\n");
  EXPECT_TRUE(run.Has(Message(message::kVoltageOutOfRange))) << run.out;
  EXPECT_EQ(DocField(run, "idleBlockInstalled"), "1");
  EXPECT_EQ(Difference(Written(), original), "");
}

// With アイドリングオフ withdrawn, neither idle-off region is touched, whatever the document
// believes.
TEST_F(ProgramWriteTest, WithdrawnIdleOffLeavesBothRegionsAlone) {
  const auto original = Store({.edition = 0, .torque = '0'}, 1);
  const DriveOutput run =
      Open(Click(program_window::kEditionCompanion) + Click(program_window::kTorqueOn) +
           Click(program_window::kWrite) + "doc\n");
  EXPECT_TRUE(run.Has(kWritten)) << run.out;
  auto expected = original;
  PutAt(expected, At(0).torque, "1");
  EXPECT_EQ(Difference(Written(), expected), "");
  EXPECT_EQ(DocField(run, "idleBlockInstalled"), "1");
}

// The removal is written once: a later write of a file without the block leaves its regions
// as they are.
TEST_F(ProgramWriteTest, IdleOffRemovalIsWrittenOnce) {
  Store({.edition = 0}, 1);
  std::vector<std::uint8_t> afterRemoval;
  const DriveOutput run = testing::RunStaged(
      session, {{Click(main_window::kMainProgram) + Click(program_window::kTorqueOn) +
                     Click(program_window::kWrite),
                 [&] {
                   afterRemoval = Written();
                   auto changed = afterRemoval;
                   PutAt(changed, *At(1).idleBlock, "<medit>edited by hand");
                   PutAt(changed, *At(1).idleTail, " edited by hand");
                   session.WriteBytes("main.KPX", changed);
                 }},
                {Click(main_window::kMainProgram) + Click(program_window::kTorqueOff) +
                 Click(program_window::kWrite) + "doc\n"}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Text(afterRemoval, *At(1).idleBlock, 184), testing::RestoreBlockText());
  EXPECT_EQ(Text(afterRemoval, *At(1).idleTail, 209), testing::kRestoreTailText);
  const auto written = Written();
  EXPECT_EQ(Text(written, *At(1).idleBlock, 21), "<medit>edited by hand");
  EXPECT_EQ(Text(written, *At(1).idleTail, 15), " edited by hand");
  EXPECT_EQ(Text(written, At(1).torque, 1), "0");
  EXPECT_EQ(DocField(run, "idleBlockInstalled"), "0");
}

// The document's idle-off flag follows the file loaded last: a file without the block, loaded
// after one with it, keeps its own bytes in both idle-off regions when written.
TEST_F(ProgramWriteTest, ALaterLoadWithoutTheBlockKeepsItsRegions) {
  Store({.edition = 0}, 1);
  const auto other = testing::MakeMainProgram({.edition = 1});
  session.WriteBytes("other.KPX", other);
  const DriveOutput run =
      Open("doc\nfile " + session.PathText("other.KPX") + "\n" + Click(program_window::kLoad) +
           "doc\n" + Click(program_window::kTorqueOn) + Click(program_window::kWrite));
  EXPECT_TRUE(run.Has("idleBlockInstalled=1")) << run.out;
  EXPECT_EQ(DocField(run, "idleBlockInstalled"), "0");
  EXPECT_TRUE(run.Has(kWritten)) << run.out;
  EXPECT_EQ(Difference(session.ReadBytes("other.KPX"), other), "");
}

// A file that can no longer be written: 119, and the window closes all the same.
TEST_F(ProgramWriteTest, FailedWriteShows119AndClosesTheWindow) {
  Store({.edition = 1}, 1);
  const DriveOutput run = testing::RunStaged(
      session, {{Click(main_window::kMainProgram),
                 [&] {
                   std::filesystem::remove(session.file("main.KPX"));
                   std::filesystem::create_directory(session.file("main.KPX"));
                 }},
                {Click(program_window::kTorqueOff) + Click(program_window::kWrite)}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      run.out.ends_with(Message(message::kProgramWriteFailed) +
                        "exclamation ok \"メインプログラムの書出しに失敗しました\" -> ok\n" +
                        Ended(dialog::kProgram) + "ok\n"))
      << run.out;
  EXPECT_TRUE(std::filesystem::is_directory(session.file("main.KPX")));
}

// The eye-colour controls patch the image at once; the write carries their patches. The file
// holds the standard orange in its first eye field only, so a rewrite of the others shows.
TEST_F(ProgramWriteTest, EyeColourControls) {
  const std::string orange = "0x00af,0x0046,0x0000,0x00af,0x0046,0x0000";
  const std::string orangeBlink = "0x0032,0x0014,0x0000,0x0032,0x0014,0x0000";
  const std::string dim = "0x005f,0x0023,0x0000,0x005f,0x0023,0x0000";
  const std::string dimBlink = "0x0019,0x000A,0x0000,0x0019,0x000A,0x0000";
  const int orangeBox = program_window::kStandardColour;
  const int energySaving = program_window::kEnergySaving;
  const int placeholder = program_window::kPatternPlaceholder;
  const struct {
    const char* name;
    std::string_view swatch;  // the colour the window shows the program holds
    std::string_view storedEyes;
    std::string script;
    std::optional<std::string> eyes;  // every eye field; nothing: the file's own
    std::string blinks;
    std::string shown;  // lines the run prints, in order
  } cases[] = {
      {"unticking orange writes nothing", "175,70,0", testing::kOrangeEyes, Click(orangeBox),
       std::nullopt, "", ""},
      {"orange ticked again", "175,70,0", testing::kOrangeEyes, Click(orangeBox) + Click(orangeBox),
       orange, orangeBlink, ""},
      {"energy saving", "95,35,0", testing::kOrangeEyes, Click(energySaving), dim, dimBlink, ""},
      {"energy saving and back", "175,70,0", testing::kOrangeEyes,
       Click(energySaving) + Click(energySaving), orange, orangeBlink, ""},
      {"energy saving without orange writes nothing", "175,70,0", testing::kOrangeEyes,
       Click(orangeBox) + Click(energySaving), std::nullopt, "", ""},
      {"white picked", "255,255,255", testing::kOrangeEyes,
       "colour 255 255 255\n" + Click(program_window::kColour) + Show(orangeBox),
       "0x00ff,0x00ff,0x00ff,0x00ff,0x00ff,0x00ff", "0x007f,0x007f,0x007f,0x007f,0x007f,0x007f",
       "colour 175,70,0 -> 255,255,255\n" + Control(orangeBox) + "text=\"橙色(標準)\" checked=0 "},
      {"white picked with energy saving", "127,127,127", testing::kOrangeEyes,
       Click(energySaving) + "colour 255 255 255\n" + Click(program_window::kColour),
       "0x007f,0x007f,0x007f,0x007f,0x007f,0x007f", "0x003f,0x003f,0x003f,0x003f,0x003f,0x003f",
       "colour 190,70,0 -> 255,255,255\n"},
      {"half-bright colour shown doubled", "254,128,0", "0x007f,0x0040,0x0000,0x007f,0x0040,0x0000",
       "colour 254 128 0\n" + Click(program_window::kColour),
       "0x00fe,0x0080,0x0000,0x00fe,0x0080,0x0000", "0x007f,0x0040,0x0000,0x007f,0x0040,0x0000",
       "colour 254,128,0 -> 254,128,0\n"},
      {"colour dialog cancelled", "175,70,0", testing::kOrangeEyes,
       "colour cancel\n" + Click(program_window::kColour) + Show(orangeBox), std::nullopt, "",
       "colour 175,70,0 -> cancel\n" + Control(orangeBox) + "text=\"橙色(標準)\" checked=1 "},
      {"pattern 5", "0,0,5", testing::kOrangeEyes,
       Select(program_window::kPatternList, 5) + Show(placeholder),
       "0x0000,0x0000,0x0005,0x0000,0x0000,0x0005", "0x0000,0x0000,0x0005,0x0000,0x0000,0x0005",
       Control(placeholder) + "text=\" パターン表示\" checked=0 enabled=1 visible=0 "},
      {"pattern 5, symmetric", "0,0,5", testing::kOrangeEyes,
       Select(program_window::kPatternList, 5) + Click(program_window::kSymmetric),
       "0x0000,0x0000,0x0005,0x0000,0x0000,0x0006", "0x0000,0x0000,0x0005,0x0000,0x0000,0x0006",
       ""},
      {"symmetric before any pattern", "175,70,0", testing::kOrangeEyes,
       Click(program_window::kSymmetric) + Show(placeholder), std::nullopt, "",
       Control(placeholder) + "text=\" パターン表示\" checked=0 enabled=1 visible=1 "},
  };
  for (const auto& c : cases) {
    const auto original = Store({.edition = 3, .eyeColour = c.storedEyes}, 3);
    const DriveOutput run =
        Open(c.script + Show(program_window::kColourSwatch) + Click(program_window::kWrite));
    EXPECT_TRUE(run.Has(c.shown)) << c.name << "\n" << run.out;
    EXPECT_TRUE(run.Has(" colour=" + std::string(c.swatch) + "\n")) << c.name << "\n" << run.out;
    EXPECT_TRUE(run.Has(kWritten)) << c.name << "\n" << run.out;
    auto expected = original;
    if (c.eyes) {
      for (std::size_t eye : ColourPlacesOf(3).eyes) PutAt(expected, eye, *c.eyes);
      for (std::size_t blink : ColourPlacesOf(3).blinks) PutAt(expected, blink, c.blinks);
    }
    EXPECT_EQ(Difference(Written(), expected), "") << c.name;
  }
}

// The warning controls rewrite the region at once and switch the threshold radios with it.
TEST_F(ProgramWriteTest, LowVoltageWarningControls) {
  const std::string warningOn = Click(program_window::kLowVoltageWarning);
  const std::string at2200 = Click(program_window::kWarning2200);
  const std::string at2100 = Click(program_window::kWarning2100);
  const struct {
    const char* name;
    MainProgram recipe;
    int version;
    std::string script;
    std::optional<bool> threshold2100;  // the region written; nothing: off
    bool untouched;                     // the region as the file had it
    bool radiosEnabled;
  } cases[] = {
      {"on", {.edition = 1}, 1, warningOn, false, false, true},
      {"on at 2100", {.edition = 1}, 1, warningOn + at2100, true, false, true},
      {"2200 after 2100", {.edition = 1}, 1, warningOn + at2100 + at2200, false, false, true},
      {"off", {.edition = 4, .warningOn = true}, 4, warningOn, std::nullopt, false, false},
      {"companion on at 2100", {.edition = 3}, 3, warningOn + at2100, true, false, true},
      // The ride and link editions offer no switch, but a warning they hold can be changed.
      {"ride, threshold of a warning present",
       {.edition = 6, .warningOn = true},
       6,
       at2100,
       true,
       false,
       true},
      {"link, threshold of a warning present",
       {.edition = 7, .warningOn = true},
       7,
       at2200,
       false,
       false,
       true},
      {"ride without a warning", {.edition = 6}, 6, warningOn, std::nullopt, true, false},
  };
  for (const auto& c : cases) {
    const int e = c.recipe.edition;
    const auto original = Store(c.recipe, c.version);
    const DriveOutput run =
        Open(c.script + Show(program_window::kWarning2200) + Show(program_window::kWarning2100) +
             Click(program_window::kWrite));
    EXPECT_TRUE(run.Has(kWritten)) << c.name << "\n" << run.out;
    for (int radio : {program_window::kWarning2200, program_window::kWarning2100}) {
      EXPECT_NE(ShownLine(run, radio).find(c.radiosEnabled ? "enabled=1" : "enabled=0"),
                std::string::npos)
          << c.name << " " << radio;
    }
    auto expected = original;
    if (!c.untouched) {
      PutAt(
          expected, At(e).warningBlock,
          testing::WarningRegion(e, c.threshold2100.has_value(), c.threshold2100.value_or(false)));
    }
    EXPECT_EQ(Difference(Written(), expected), "") << c.name;
  }
}

}  // namespace
}  // namespace zelvan
