// Reading and writing STARTUP.XML through the main window, on the folder road.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_session.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::DriveOutput;
using testing::MakeStartupXml;
using testing::ShownText;
using testing::StartupXml;

// Each test builds a STARTUP.XML from a recipe, starts the editor on it with a script, then checks
// the driven output and the bytes left on disk; original holds the bytes as first written, which
// the change checks compare against.
class StartupSettingsTest : public ::testing::Test {
 protected:
  // Starts the editor on a file made from recipe, stored as STARTUP.XML.
  DriveOutput OpenWith(const StartupXml& recipe, const std::string& script) {
    // Reset on every call, so each loop case compares against the file its own run started from.
    original = MakeStartupXml(recipe);
    session.WriteBytes("STARTUP.XML", original);
    session.UseStartupFile("STARTUP.XML");
    return session.Run(script);
  }
  // Reads what is on disk after the run, whether or not the editor wrote it.
  std::vector<std::uint8_t> Written() const { return session.ReadBytes("STARTUP.XML"); }

  // The positions where the written file differs from the original.
  std::vector<std::size_t> ChangedBytes() const {
    const auto written = Written();
    std::vector<std::size_t> changed;
    // A length change fails the test by itself; comparing only the shared length keeps a shorter
    // file from being read past its end.
    EXPECT_EQ(written.size(), original.size());
    for (std::size_t i = 0; i < std::min(written.size(), original.size()); ++i) {
      if (written[i] != original[i]) changed.push_back(i);
    }
    return changed;
  }
  // Six bytes is one field as written, 0x and four lowercase hex digits such as 0x0028; position
  // plus six must lie within the written file.
  std::string FieldAt(std::size_t position) const {
    const auto written = Written();
    return std::string(written.begin() + position, written.begin() + position + 6);
  }

  testing::EditorSession session;
  std::vector<std::uint8_t> original;
};

TEST_F(StartupSettingsTest, OpeningShowsTheFileAndWritingChangesOnlyEditedFields) {
  const DriveOutput run = OpenWith(
      {}, Show(main_window::kAttenuator) + Show(main_window::ServoBox(2)) +
              Show(main_window::ServoBox(21)) + Show(main_window::kWriteStartup) +
              Show(main_window::kImportValues) + Show(main_window::kStartProgram) + "doc\n" +
              Type(main_window::ServoBox(2), "40") + Type(main_window::kAttenuator, "7") +
              Click(main_window::kWriteStartup) + "doc\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Control(main_window::kAttenuator) + "text=\"3\""));
  // Boxes show the stored fields in decimal: the default servo 2 field 0x0023 shows as 35.
  EXPECT_TRUE(run.Has(Control(main_window::ServoBox(2)) + "text=\"35\""));     // 25 + 10
  EXPECT_TRUE(run.Has(Control(main_window::ServoBox(21)) + "text=\"-405\""));  // -415 + 10
  EXPECT_TRUE(run.Has(Control(main_window::kWriteStartup) + "text=\"書出し\" checked=0 enabled=1"));
  EXPECT_TRUE(
      run.Has(Control(main_window::kImportValues) + "text=\"設定値取込\" checked=0 enabled=1"));
  EXPECT_TRUE(
      run.Has(Control(main_window::kStartProgram) + "text=\"起動プログラム\" checked=0 enabled=1"));
  // A fresh open is unmodified, on value set 0 with range checks on, and holds the default
  // recipe's 8000 bytes.
  EXPECT_TRUE(run.Has("doc modified=0 valueSet=0 checkRange=1 useFlashAir=0 startupPath=\"" +
                      testing::Shown(session.PathText("STARTUP.XML")) + "\" startupLength=8000"));
  // After the success message the document counts as unmodified again.
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten) +
                      "exclamation ok \"設定ファイルの書出しに成功しました\" -> ok\n"
                      "doc modified=0"));
  // Typed 40 is 0x28, written at servo 2's set-0 field at 1227; typed 7 goes to the attenuator
  // field at 202.
  EXPECT_EQ(FieldAt(1227), "0x0028");
  EXPECT_EQ(FieldAt(202), "0x0007");
  // Only the digits that differ: 0x0003 -> 0x0007, 0x0023 -> 0x0028.
  EXPECT_EQ(ChangedBytes(), (std::vector<std::size_t>{207, 1232}));
}

// A file of kLayoutBLength bytes is decoded at other positions: servo 2's set-0 field lies at 1232
// rather than 1227.
TEST_F(StartupSettingsTest, SecondLayoutDecodesAtItsOwnOffsets) {
  StartupXml recipe{.length = testing::kLayoutBLength, .attenuator = 5};
  const DriveOutput run = OpenWith(
      recipe, Show(main_window::kAttenuator) + Show(main_window::ServoBox(2)) +
                  Type(main_window::ServoBox(2), "-5") + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ShownText(run, main_window::kAttenuator), "5");
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "35");
  // -5 is written as its 16-bit two's complement 0xfffb; all four digits differ from 0023, hence
  // four changed bytes.
  EXPECT_EQ(FieldAt(1232), "0xfffb");
  EXPECT_EQ(ChangedBytes().size(), 4u);  // 0x0023 -> 0xfffb
}

TEST_F(StartupSettingsTest, FileWithoutAttenuatorKeepsItsMarker) {
  const DriveOutput run =
      OpenWith({.attenuator = std::nullopt},
               Show(main_window::kAttenuator) + Show(main_window::kAttenuatorSpin) +
                   Type(main_window::ServoBox(2), "36") + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  // With no attenuator field in the file, the box and its spin button come up empty and disabled.
  EXPECT_TRUE(run.Has(Control(main_window::kAttenuator) + "text=\"\" checked=0 enabled=0"));
  EXPECT_TRUE(run.Has(Control(main_window::kAttenuatorSpin) + "text=\"\" checked=0 enabled=0"));
  // Typed 36 is 0x24, so only the last digit of servo 2's field changes.
  EXPECT_EQ(ChangedBytes(), (std::vector<std::size_t>{1232}));  // nothing at 202 or 220

  // A file with an attenuator read afterwards enables the box again.
  session.WriteBytes("OTHER.XML", MakeStartupXml());
  // A second run in the same session reading a file that has the field shows its value and turns
  // the box back on.
  const DriveOutput again =
      session.Run("file " + session.PathText("OTHER.XML") + "\n" +
                  Click(main_window::kReadStartup) + Show(main_window::kAttenuator));
  EXPECT_TRUE(again.Has(Control(main_window::kAttenuator) + "text=\"3\" checked=0 enabled=1"));
}

// Lower and upper value sets have a field per servo of their own; the lower one lies 7 bytes after
// the set-0 field of the same servo, so servo 2 uses 1234 and servo 3 uses 1573.
TEST_F(StartupSettingsTest, ValueSetsUseTheirOwnFields) {
  const DriveOutput run =
      OpenWith({}, Click(main_window::kValueSetLower) + Show(main_window::ServoBox(2)) +
                       Type(main_window::ServoBox(2), "-32768") +
                       Type(main_window::ServoBox(3), "32767") + Click(main_window::kWriteStartup) +
                       Click(main_window::kValueSetUpper) + Show(main_window::ServoBox(2)));
  ASSERT_EQ(run.status, 0) << run.err;
  // The opened file's lower set holds -1000 for servo 2 and its upper set 1000, each shown when
  // its radio is chosen.
  EXPECT_TRUE(run.Has(Control(main_window::ServoBox(2)) + "text=\"-1000\""));
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten)));
  EXPECT_EQ(FieldAt(1227 + 7), "0x8000");  // no range limit outside value set 0
  // -32768 and 32767 are the ends of a 16-bit field, written 0x8000 and 0x7fff.
  EXPECT_EQ(FieldAt(1566 + 7), "0x7fff");
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "1000");
  // Eight changed bytes means both fields changed in all four digits and nothing else moved.
  EXPECT_EQ(ChangedBytes().size(), 8u);
}

// Fields are decoded as lowercase hex only; a field in capitals makes the whole read fail.
TEST_F(StartupSettingsTest, UpperCaseDigitsAreRefused) {
  auto file = MakeStartupXml();
  const std::string upper = "0xFFFB";
  // 1566 is servo 3's set-0 field; its six bytes become the capital form.
  std::copy(upper.begin(), upper.end(), file.begin() + 1566);  // servo 3
  session.WriteBytes("STARTUP.XML", file);
  const DriveOutput run = session.Run(
      "file " + session.PathText("STARTUP.XML") + "\n" + Click(main_window::kReadStartup) +
      Show(main_window::ServoBox(2)) + Show(main_window::kWriteStartup));
  EXPECT_TRUE(run.Has(Message(message::kWrongSettingValue) +
                      "exclamation ok \"間違った設定値が書かれています\" -> ok"));
  // The failed read clears the boxes and disables the write.
  EXPECT_TRUE(run.Has(Control(main_window::ServoBox(2)) + "text=\"\""));
  EXPECT_TRUE(run.Has(Control(main_window::kWriteStartup) + "text=\"書出し\" checked=0 enabled=0"));
}

TEST_F(StartupSettingsTest, ValueBoxValidation) {
  const std::string outOfRange = Message(message::kOutOfRange) + "exclamation ok ";
  const std::string kServo4Range = outOfRange + "\"数字が範囲(-450～-150)を越えています\"";
  const std::string kNotDecimal =
      Message(message::kNotDecimal) + "exclamation ok \"値は10進数で指定してください\"";
  const std::string kFieldRange = outOfRange + "\"数字が範囲(-32768～32767)を越えています\"";
  const std::string kAttenuatorRange = outOfRange + "\"数字が範囲(0～7)を越えています\"";
  // Servo 4 is held to -450..-150 only in set 0; sets 1 and 2 take any 16-bit value, and the
  // attenuator is held to 0..7 in every set.
  const int servo2 = main_window::ServoBox(2);
  const int servo4 = main_window::ServoBox(4);
  const int attenuator = main_window::kAttenuator;
  // Each case types one text into one box under one value set and writes; a refused text must show
  // its message, keep the focus in that box and write nothing.
  const struct {
    int valueSet;
    int box;
    std::string text;
    std::string message;  // empty: accepted
  } cases[] = {
      {0, servo2, "", Message(message::kNoNumber) + "exclamation ok \"数字が入力されていません\""},
      {0, servo2, "+5", kNotDecimal},
      {0, servo2, "1,000", kNotDecimal},
      {0, servo2, " 5", kNotDecimal},
      {0, servo2, "5-", kNotDecimal},
      {0, servo2, "-", ""},  // accepted as 0
      {0, servo4, "-450", ""},
      {0, servo4, "-149", kServo4Range},
      {0, servo4, "-451", kServo4Range},
      {0, attenuator, "8", kAttenuatorRange},
      // A number the field cannot hold is refused, never stored as something else.
      {1, servo2, "-32768", ""},
      {2, servo2, "32767", ""},
      {1, servo2, "40000", kFieldRange},
      {2, servo2, "-32769", kFieldRange},
      {1, attenuator, "-1", kAttenuatorRange},
      {2, attenuator, "8", kAttenuatorRange},
      {0, servo4, "99999999999", kServo4Range},
      {1, servo2, "-99999999999", kFieldRange},
      {1, attenuator, "4294967296", kAttenuatorRange},
      // More than the box is read from: refused, not read in part.
      {0, servo4, "-" + std::string(28, '0') + "300", kServo4Range},
      {0, servo4, "-" + std::string(27, '0') + "300", ""},
  };
  // Index 0 clicks no radio, leaving value set 0 as the file opened.
  const std::string radios[] = {"", Click(main_window::kValueSetLower),
                                Click(main_window::kValueSetUpper)};
  for (const auto& c : cases) {
    const std::string what = "set " + std::to_string(c.valueSet) + " box " + std::to_string(c.box) +
                             " \"" + c.text + "\"";
    // OpenWith rewrites STARTUP.XML for each case, so a write in one case cannot show up in the
    // next.
    const DriveOutput run = OpenWith({}, radios[c.valueSet] + Type(c.box, c.text) +
                                             Click(main_window::kWriteStartup) + Show(c.box));
    if (!c.message.empty()) {
      EXPECT_TRUE(run.Has(c.message + " -> ok\n" + Control(c.box))) << what << "\n" << run.out;
      EXPECT_FALSE(run.Has(Message(message::kStartupWritten))) << what;
      EXPECT_TRUE(run.Has("focus=1\n")) << "the failing box has the focus: " << what;
      // An unchanged file proves the refusal came before any byte was written.
      EXPECT_TRUE(ChangedBytes().empty()) << "nothing written: " << what;
    } else {
      EXPECT_TRUE(run.Has(Message(message::kStartupWritten))) << what << "\n" << run.out;
    }
  }
}

// A Japanese input method types numbers in full width: they are the same numbers, written as
// the ASCII ones would be, and the spin arrows step from them too.
TEST_F(StartupSettingsTest, FullWidthNumbersAreReadAsTheirAsciiForms) {
  const int servo4 = main_window::ServoBox(4);
  const struct {
    int box;
    std::string fullWidth;
    std::string ascii;
  } cases[] = {
      {servo4, "－４４９", "-449"},  // U+FF0D
      {servo4, "−１５０", "-150"},   // U+2212
      {main_window::kAttenuator, "３", "3"},
  };
  for (const auto& c : cases) {
    // Each form is written in a fresh run; the two files must match byte for byte.
    const auto writeWith = [&](const std::string& text) {
      const DriveOutput run = OpenWith({}, Type(c.box, text) + Click(main_window::kWriteStartup));
      EXPECT_TRUE(run.Has(Message(message::kStartupWritten))) << text << "\n" << run.out;
      return Written();
    };
    EXPECT_EQ(writeWith(c.fullWidth), writeWith(c.ascii)) << c.ascii;
  }
  // The spin arrow must step from the typed value whatever its width, so both forms step to the
  // same text.
  const auto stepFrom = [&](const std::string& text) {
    const DriveOutput run =
        OpenWith({}, Type(servo4, text) + SpinUp(main_window::ServoSpin(4)) + Show(servo4));
    return ShownText(run, servo4);
  };
  EXPECT_EQ(stepFrom("－２００"), stepFrom("-200"));
  // Proves the arrow moved the value, so the equality above is not two unchanged texts.
  EXPECT_NE(stepFrom("-200"), "-200");
}

// The held image stays the good copy it was: the values the import filled in can be written
// to the file that was read.
TEST_F(StartupSettingsTest, FailedImportKeepsTheHeldFileWritable) {
  StartupXml other;
  other.values[0][0] = 99;
  auto bad = MakeStartupXml(other);
  // 4284 is servo 11's set-0 field; a Z in place of one of its hex digits makes the decode fail
  // partway through.
  bad[4284 + 3] = 'Z';  // servo 11
  session.WriteBytes("BAD.XML", bad);
  const DriveOutput run =
      OpenWith({}, "file " + session.PathText("BAD.XML") + "\n" +
                       Click(main_window::kImportValues) + Show(main_window::ServoBox(2)) +
                       Show(main_window::ServoBox(11)) + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(Message(message::kWrongSettingValue)));
  // Filled in before the bad field, and the held file's own value.
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "99");
  EXPECT_EQ(ShownText(run, main_window::ServoBox(11)), "45");
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten)));
  // Only servo 2 differs: 99 is 0x63 against the held 0x23, one digit at 1227 + 4.
  EXPECT_EQ(ChangedBytes(), (std::vector<std::size_t>{1231}));  // 0x0023 -> 0x0063
  // The import only reads the bad file.
  EXPECT_EQ(session.ReadBytes("BAD.XML"), bad);
}

// An import decodes at the positions of the file held, whatever the imported file's length.
TEST_F(StartupSettingsTest, ImportTakesTheLayoutOfTheHeldFile) {
  // OTHER.XML is 8000 bytes but places its fields as a kLayoutBLength file does, so it decodes
  // cleanly only at the held file's positions.
  StartupXml other{.length = 8000, .fieldsAsLength = testing::kLayoutBLength, .attenuator = 6};
  other.values[0][0] = 77;
  session.WriteBytes("OTHER.XML", MakeStartupXml(other));
  const DriveOutput run =
      OpenWith({.length = testing::kLayoutBLength},
               "file " + session.PathText("OTHER.XML") + "\n" + Click(main_window::kImportValues) +
                   Show(main_window::kAttenuator) + Show(main_window::ServoBox(2)));
  ASSERT_EQ(run.status, 0) << run.err;
  // No message of any kind: the import met no bad field.
  EXPECT_FALSE(run.Has("message")) << run.out;
  EXPECT_EQ(ShownText(run, main_window::kAttenuator), "6");
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "77");
}

// After a failed import the attenuator box shows what the held file can store.
TEST_F(StartupSettingsTest, FailedImportLeavesTheAttenuatorBoxFollowingTheHeldFile) {
  // held and imported say whether each file has an attenuator field and its value; at202 is what
  // the write leaves there, where a file without the field has other bytes.
  const struct {
    std::optional<int> held;
    std::optional<int> imported;
    const char* box;
    int writeMessage;
    const char* at202;  // the six bytes at 202 after the write
  } cases[] = {
      {std::nullopt, 5, "text=\"\" checked=0 enabled=0", message::kStartupWritten, "adr=\"0"},
      {3, std::nullopt, "text=\"\" checked=0 enabled=1", message::kNoNumber, "0x0003"},
      {3, 5, "text=\"5\" checked=0 enabled=1", message::kStartupWritten, "0x0005"},
  };
  for (const auto& c : cases) {
    auto bad = MakeStartupXml({.attenuator = c.imported});
    bad[4284 + 3] = 'Z';  // servo 11
    session.WriteBytes("BAD.XML", bad);
    const DriveOutput run =
        OpenWith({.attenuator = c.held},
                 "file " + session.PathText("BAD.XML") + "\n" + Click(main_window::kImportValues) +
                     Show(main_window::kAttenuator) + Click(main_window::kWriteStartup));
    EXPECT_TRUE(run.Has(Control(main_window::kAttenuator) + c.box)) << run.out;
    // An empty but enabled attenuator box stops the write with the no-number message, keeping
    // 0x0003; a disabled box is left out and the write goes on.
    EXPECT_TRUE(run.Has(Message(c.writeMessage))) << run.out;
    EXPECT_EQ(FieldAt(202), c.at202);
  }
}

TEST_F(StartupSettingsTest, ImportTakesValuesIntoTheHeldFile) {
  StartupXml other;
  other.values[0][0] = 100;
  session.WriteBytes("OTHER.XML", MakeStartupXml(other));
  const DriveOutput run = OpenWith(
      {}, "file " + session.PathText("OTHER.XML") + "\n" + Click(main_window::kImportValues) +
              Show(main_window::ServoBox(2)) + "doc\n" + Click(main_window::kWriteStartup));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "100");
  // The import marks the document modified but keeps the held file's path and length.
  EXPECT_TRUE(run.Has("doc modified=1 valueSet=0 checkRange=1 useFlashAir=0 startupPath=\"" +
                      testing::Shown(session.PathText("STARTUP.XML")) + "\" startupLength=8000"));
  // Imported 100 is 0x64, written into the held file.
  EXPECT_EQ(FieldAt(1227), "0x0064");
  // The configuration keeps only the path of the file opened, not that of the imported one.
  EXPECT_EQ(testing::ReadText(session.ini()),
            "[FILE]\nPATH=" + session.PathText("STARTUP.XML") + "\n");
}

TEST_F(StartupSettingsTest, OversizeFileIsRefusedOnReadButImportedFromItsHead) {
  session.WriteBytes("BIG.XML", MakeStartupXml({.length = 24577}));
  const DriveOutput read = OpenWith({}, "file " + session.PathText("BIG.XML") + "\n" +
                                            Click(main_window::kReadStartup) + "doc\n");
  // The refused read leaves no held path while the held length stays 8000.
  EXPECT_TRUE(read.Has(Message(message::kStartupReadFailed) +
                       "exclamation ok \"設定ファイル読込みに失敗しました\""));
  EXPECT_TRUE(read.Has("startupPath=\"\" startupLength=8000"));

  // An import takes only the head of a file, where the fields lie.
  StartupXml big{.length = 24577};
  // values[set][i] is servo i + 2, so [0][19] is servo 21 in set 0.
  big.values[0][19] = -333;
  session.WriteBytes("BIG.XML", MakeStartupXml(big));
  const DriveOutput import = OpenWith({}, "file " + session.PathText("BIG.XML") + "\n" +
                                              Click(main_window::kImportValues) +
                                              Show(main_window::ServoBox(21)) + "doc\n");
  EXPECT_FALSE(import.Has("message")) << import.out;
  EXPECT_EQ(ShownText(import, main_window::ServoBox(21)), "-333");
  EXPECT_TRUE(import.Has("doc modified=1 valueSet=0 checkRange=1 useFlashAir=0 startupPath=\"" +
                         testing::Shown(session.PathText("STARTUP.XML")) +
                         "\" startupLength=8000"));
}

// A file too short for the fields decoded is refused, never decoded from whatever the image
// held beyond its end.
TEST_F(StartupSettingsTest, ShortFilesAreRefused) {
  // Lengths 0 and 205 fail as a read; 1300 and 7719 are read but a field they need is cut off,
  // which shows as a wrong setting value; either way the held length stays 8000.
  const struct {
    std::size_t length;
    int message;
  } cases[] = {{0, message::kStartupReadFailed},
               {205, message::kStartupReadFailed},
               {1300, message::kWrongSettingValue},
               {7719, message::kWrongSettingValue}};
  for (const auto& c : cases) {
    auto shortFile = MakeStartupXml();
    // Cutting the default file keeps every byte before the cut as it was.
    shortFile.resize(c.length);
    session.WriteBytes("SHORT.XML", shortFile);
    const DriveOutput run = OpenWith({}, "file " + session.PathText("SHORT.XML") + "\n" +
                                             Click(main_window::kReadStartup) + "doc\n");
    EXPECT_TRUE(run.Has(Message(c.message))) << c.length;
    EXPECT_TRUE(run.Has("startupLength=8000")) << c.length;
  }
}

TEST_F(StartupSettingsTest, CancelledFileDialogChangesNothing) {
  const DriveOutput run = OpenWith({}, "file cancel\n" + Click(main_window::kReadStartup) +
                                           Show(main_window::ServoBox(2)) + "doc\n");
  // The read dialog presets STARTUP.XML in the session folder.
  EXPECT_TRUE(run.Has(
      "file filter=\"ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||\" name=\"STARTUP.XML\" "
      "ext=\"XML\" folder=\"" +
      testing::Shown(platform::Utf8OfPath(session.file("").parent_path())) + "\" -> cancel\n"));
  // Cancelling keeps the opened values and leaves the document unmodified.
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "35");
  EXPECT_TRUE(run.Has("doc modified=0"));
}

}  // namespace
}  // namespace zelvan
