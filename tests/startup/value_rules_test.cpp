// Value sets, the range limit, spin ranges and standard values in the main window.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_session.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace testing::drive;
using testing::DriveOutput;
using testing::ShownText;

class ValueRulesTest : public ::testing::Test {
 protected:
  // Each test starts from the same synthetic start-up file and a configuration that opens it, so
  // every Run begins with that file already read.
  void SetUp() override {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    session.UseStartupFile("STARTUP.XML");
  }
  // Returns the six bytes at position, the width of one stored value such as "0x03e9". The caller
  // must keep position + 6 within the file.
  std::string FieldAt(std::size_t position) const {
    const auto bytes = session.ReadBytes("STARTUP.XML");
    return std::string(bytes.begin() + position, bytes.begin() + position + 6);
  }
  testing::EditorSession session;
};

TEST_F(ValueRulesTest, SpinRangesFollowTheLimitAndTheValueSet) {
  // Printed three times: in the origin set with the limit on, after switching to the lower set,
  // and after switching back.
  const std::string showSpins = Show(main_window::ServoSpin(17)) + Show(main_window::ServoSpin(20));
  const DriveOutput run = session.Run(
      showSpins + Click(main_window::kValueSetLower) + Show(main_window::kCheckRange) + showSpins +
      Click(main_window::kValueSetOrigin) + Show(main_window::kCheckRange) + showSpins);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string servo17 =
      Control(main_window::ServoSpin(17)) + "text=\"\" checked=0 enabled=1 visible=1 focus=0 ";
  const std::string servo20 =
      Control(main_window::ServoSpin(20)) + "text=\"\" checked=0 enabled=1 visible=1 focus=0 ";
  const std::string checkRange = Control(main_window::kCheckRange) + "text=\"変更範囲制限\" ";
  // In the lower set the range check box is disabled but stays checked, and both spins widen to
  // -1500..1500. Returning to the origin set brings back the narrow ranges.
  EXPECT_TRUE(run.Has(servo17 + "range=460..760\n" + servo20 + "range=-740..-440\n" + checkRange +
                      "checked=1 enabled=0 visible=1 focus=0\n" + servo17 + "range=-1500..1500\n" +
                      servo20 + "range=-1500..1500\n" + checkRange +
                      "checked=1 enabled=1 visible=1 focus=0\n" + servo17 + "range=460..760\n" +
                      servo20 + "range=-740..-440\n"))
      << run.out;
}

TEST_F(ValueRulesTest, TurningTheLimitOffAsksAndIsStoredAtOnce) {
  // Each Run starts a fresh editor from Zelvan.ini, so only what the ini stores carries over to
  // the next run.
  const DriveOutput no =
      session.Run("answer no\n" + Click(main_window::kCheckRange) + Show(main_window::kCheckRange) +
                  Show(main_window::ServoSpin(17)) + "doc\n");
  EXPECT_TRUE(no.Has(Message(message::kAskLiftRangeLimit) +
                     "question yesno \"このチェックを外すと標準値±15°を越えて"));
  EXPECT_TRUE(no.Has(Control(main_window::kCheckRange) + "text=\"変更範囲制限\" checked=1"));
  EXPECT_TRUE(no.Has("range=460..760"));
  EXPECT_TRUE(no.Has("checkRange=1"));
  // Declining leaves the configuration exactly as SetUp wrote it, with no CHECK_RANGE key.
  EXPECT_EQ(testing::ReadText(session.ini()).find("CHECK_RANGE"), std::string::npos);

  const DriveOutput yes = session.Run("answer yes\n" + Click(main_window::kCheckRange) +
                                      Show(main_window::ServoSpin(17)) + "doc\n");
  EXPECT_TRUE(yes.Has("range=-1500..1500"));
  EXPECT_TRUE(yes.Has("checkRange=0"));
  // Accepting writes CHECK_RANGE=0 to the ini within the same run, without any write of the
  // start-up file.
  EXPECT_NE(testing::ReadText(session.ini()).find("[RANGE]\nCHECK_RANGE=0\n"), std::string::npos);

  // Turning it on again asks nothing.
  const DriveOutput on =
      session.Run(Click(main_window::kCheckRange) + Show(main_window::ServoSpin(17)));
  // This run starts with the limit already off, read back from CHECK_RANGE=0, so the click turns
  // it on. No message line of any kind may appear.
  EXPECT_FALSE(on.Has("message"));
  EXPECT_TRUE(on.Has("range=460..760"));
}

TEST_F(ValueRulesTest, SpinArrowsPassNineHundredNinetyNineWithoutGrouping) {
  // The limit is lifted first so a value past 999 is allowed. 998 stepped up three times gives
  // 1001, shown without a thousands separator.
  const DriveOutput run =
      session.Run("answer yes\n" + Click(main_window::kCheckRange) +
                  Type(main_window::ServoBox(2), "998") + SpinUp(main_window::ServoSpin(2), 3) +
                  Show(main_window::ServoBox(2)) + Click(main_window::kWriteStartup));
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "1001");
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten)));
  // 1001 is 0x3e9, stored at byte 1227, servo 2's origin field.
  EXPECT_EQ(FieldAt(1227), "0x03e9");
}

TEST_F(ValueRulesTest, RestoringStandardValues) {
  const struct {
    std::string selectSet;
    int message;
    std::string boxText;
    std::size_t shift;
    std::string field;
  } cases[] = {
      {"", message::kAskRestoreStandard, "25", 0, "0x0019"},
      {Click(main_window::kValueSetLower), message::kAskRestoreUnlimited, "-32767", 7, "0x8001"},
      {Click(main_window::kValueSetUpper), message::kAskRestoreUnlimited, "32767", 14, "0x7fff"},
  };
  for (const auto& c : cases) {
    // Rewritten so that the previous case's write does not carry into this one.
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    const DriveOutput run =
        session.Run(c.selectSet + "answer yes\n" + Click(main_window::kRestoreStandard) +
                    Show(main_window::ServoBox(2)) + "doc\n" + Click(main_window::kWriteStartup));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has(Message(c.message) + "question yesno")) << c.message;
    EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), c.boxText);
    EXPECT_TRUE(run.Has("doc modified=1"));
    // Twenty servos, ID2 to ID21. The origin set gets each servo's own standard value, while
    // either limit set gets one value for all.
    for (std::size_t i = 0; i < 20; ++i) {
      const auto position = static_cast<std::size_t>(testing::kOriginFieldOffsets[i]) + c.shift;
      if (c.shift == 0) {
        EXPECT_EQ(FieldAt(position), testing::HexField(testing::kStandardValues[i])) << i;
      } else {
        EXPECT_EQ(FieldAt(position), c.field) << "servo index " << i;
      }
    }
  }
  // Starts in the origin set. Answering no leaves both the box and the document unmodified.
  const DriveOutput declined = session.Run("answer no\n" + Click(main_window::kRestoreStandard) +
                                           Show(main_window::ServoBox(2)) + "doc\n");
  EXPECT_EQ(ShownText(declined, main_window::ServoBox(2)),
            "35");  // the file's origin correction, unchanged
  EXPECT_TRUE(declined.Has("doc modified=0"));
}

TEST_F(ValueRulesTest, SwitchingWithUnsavedValuesOffersToSave) {
  const int box = main_window::ServoBox(2);
  // Typing 50 marks the values changed, so switching the set asks whether to save them first.
  const DriveOutput no =
      session.Run(Type(box, "50") + "answer no\n" + Click(main_window::kValueSetLower) + Show(box) +
                  Click(main_window::kValueSetOrigin) + Show(box));
  EXPECT_TRUE(no.Has(Message(message::kAskSaveChanges) + "question yesno "));
  EXPECT_EQ(ShownText(no, box), "35");  // the change was discarded
  const DriveOutput yes = session.Run(Type(box, "50") + "answer yes\n" +
                                      Click(main_window::kValueSetLower) + Show(box));
  // Yes saves before switching: 50 is written as 0x0032, then the box shows servo 2's lower limit,
  // -1000.
  EXPECT_TRUE(yes.Has(Message(message::kStartupWritten)));
  EXPECT_EQ(FieldAt(1227), "0x0032");
  EXPECT_EQ(ShownText(yes, box), "-1000");
}

// Yes to saving, then a write that is refused or fails: the switch is called off and the
// values stay where the user typed them.
TEST_F(ValueRulesTest, ASwitchWhoseSaveFailsIsCalledOff) {
  const struct {
    const char* name;
    std::string before;  // what makes the write fail
    std::string typed;
    int message;
  } cases[] = {
      {"a refused value", "", "abc", message::kNotDecimal},
      {"a value the field cannot hold", "", "2000", message::kOutOfRange},
      {"the other road", Click(main_window::kFlashAir), "40", message::kStartupWriteFailed},
  };
  for (const auto& c : cases) {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    const DriveOutput run =
        session.Run(c.before + Type(main_window::ServoBox(2), c.typed) + "answer yes\n" +
                    Click(main_window::kValueSetLower) + Show(main_window::kValueSetOrigin) +
                    Show(main_window::kValueSetLower) + Show(main_window::ServoBox(2)) +
                    Show(main_window::ServoBox(3)) + "doc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The failure message follows the answer to the save question directly.
    EXPECT_TRUE(run.Has("-> yes\n" + Message(c.message))) << c.name;
    EXPECT_TRUE(run.Has(Control(main_window::kValueSetOrigin) + "text=\"原点補正値\" checked=1"))
        << c.name;
    EXPECT_TRUE(run.Has(Control(main_window::kValueSetLower) + "text=\"稼働範囲下限値\" checked=0"))
        << c.name;
    EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), c.typed) << c.name;
    // Not re-read as the lower limit.
    EXPECT_EQ(ShownText(run, main_window::ServoBox(3)), "130") << c.name;
    // Still the origin set (valueSet=0), with the typed change still counted as unsaved.
    EXPECT_TRUE(run.Has("doc modified=1 valueSet=0 ")) << c.name;
    // The start-up file is byte for byte as written, so the failed save left it untouched.
    EXPECT_EQ(session.ReadBytes("STARTUP.XML"), testing::MakeStartupXml()) << c.name;
  }
}

// Without a good copy held, a switch has nothing to read and nothing to show.
TEST_F(ValueRulesTest, ASwitchWithNothingHeldReadsNothing) {
  // An empty configuration names no start-up file, so the editor holds no values to switch
  // between.
  session.WriteIni("");
  const DriveOutput run = session.Run(
      Type(main_window::ServoBox(2), "12") + "answer no\n" + Click(main_window::kValueSetUpper) +
      Show(main_window::ServoBox(2)) + Show(main_window::kWriteStartup) + "doc\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // None of the messages numbered from 100 to 109: the start-up file's and its values'.
  for (int number : {message::kAboutMenuItem, message::kStartupReadFailed,
                     message::kWrongSettingValue, message::kStartupWriteFailed, message::kNoNumber,
                     message::kNotDecimal, message::kOutOfRange, message::kStartupWritten}) {
    EXPECT_EQ(run.out.find(Message(number)), std::string::npos) << number << "\n" << run.out;
  }
  EXPECT_EQ(ShownText(run, main_window::ServoBox(2)), "");
  // The selection moves to the upper set (valueSet=2), yet the typed 12 is gone and nothing counts
  // as modified.
  EXPECT_TRUE(run.Has("doc modified=0 valueSet=2 "));
  // Closing then ends the main window with cancel, and the run exits normally.
  EXPECT_TRUE(run.out.ends_with(Ended(dialog::kMainWindow) + "cancel\nexit\n"));
}

// When the re-read of a value-set switch fails, the boxes must not keep the old set's
// values, or the next write would store them in the new set's fields.
TEST_F(ValueRulesTest, FailedReReadClearsTheBoxes) {
  auto broken = testing::MakeStartupXml();
  // Offset 2 of the six-byte field is the first digit after "0x". The lower field of servo 2
  // starts 7 bytes after its origin field at 1227.
  broken[1227 + 7 + 2] = 'Z';  // servo 2's lower limit
  session.WriteBytes("STARTUP.XML", broken);
  const int servo2 = main_window::ServoBox(2);
  const int servo3 = main_window::ServoBox(3);
  const DriveOutput run =
      session.Run(Show(servo2) + Click(main_window::kValueSetLower) + Show(servo2) + Show(servo3) +
                  Show(main_window::kWriteStartup));
  // The origin set read correctly before the switch, so the broken byte only matters once the
  // lower set is read.
  EXPECT_TRUE(run.Has(Control(servo2) + "text=\"35\""));
  EXPECT_TRUE(run.Has(Message(message::kWrongSettingValue)));
  EXPECT_EQ(ShownText(run, servo2), "");
  EXPECT_EQ(ShownText(run, servo3), "");
  // With the boxes empty, the write button is disabled, so no blanks can be written into the lower
  // set.
  EXPECT_TRUE(run.Has(Control(main_window::kWriteStartup) + "text=\"書出し\" checked=0 enabled=0"));
}

}  // namespace
}  // namespace zelvan
