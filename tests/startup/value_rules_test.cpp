// Value sets, the range limit, spin ranges and standard values in the main window.
#include <gtest/gtest.h>

#include <string>

#include "support/editor_session.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using testing::DriveOutput;
using testing::ShownText;

class ValueRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    session.UseStartupFile("STARTUP.XML");
  }
  std::string FieldAt(std::size_t position) const {
    const auto bytes = session.ReadBytes("STARTUP.XML");
    return std::string(bytes.begin() + position, bytes.begin() + position + 6);
  }
  testing::EditorSession session;
};

TEST_F(ValueRulesTest, SpinRangesFollowTheLimitAndTheValueSet) {
  const DriveOutput run = session.Run(
      "show 1035\nshow 1041\nclick 1045\nshow 1003\nshow 1035\nshow 1041\nclick 1044\n"
      "show 1003\nshow 1035\nshow 1041\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string servo17 = "control 1035 text=\"\" checked=0 enabled=1 visible=1 focus=0 ";
  const std::string servo20 = "control 1041 text=\"\" checked=0 enabled=1 visible=1 focus=0 ";
  EXPECT_TRUE(run.Has(servo17 + "range=460..760\n" + servo20 +
                      "range=-740..-440\n"
                      "control 1003 text=\"変更範囲制限\" checked=1 enabled=0 visible=1 focus=0\n" +
                      servo17 + "range=-1500..1500\n" + servo20 +
                      "range=-1500..1500\n"
                      "control 1003 text=\"変更範囲制限\" checked=1 enabled=1 visible=1 focus=0\n" +
                      servo17 + "range=460..760\n" + servo20 + "range=-740..-440\n"))
      << run.out;
}

TEST_F(ValueRulesTest, TurningTheLimitOffAsksAndIsStoredAtOnce) {
  const DriveOutput no = session.Run("answer no\nclick 1003\nshow 1003\nshow 1035\ndoc\n");
  EXPECT_TRUE(no.Has("message 115 question yesno \"このチェックを外すと標準値±15°を越えて"));
  EXPECT_TRUE(no.Has("control 1003 text=\"変更範囲制限\" checked=1"));
  EXPECT_TRUE(no.Has("range=460..760"));
  EXPECT_TRUE(no.Has("checkRange=1"));
  EXPECT_EQ(testing::ReadText(session.ini()).find("CHECK_RANGE"), std::string::npos);

  const DriveOutput yes = session.Run("answer yes\nclick 1003\nshow 1035\ndoc\n");
  EXPECT_TRUE(yes.Has("range=-1500..1500"));
  EXPECT_TRUE(yes.Has("checkRange=0"));
  EXPECT_NE(testing::ReadText(session.ini()).find("[RANGE]\nCHECK_RANGE=0\n"), std::string::npos);

  // Turning it on again asks nothing.
  const DriveOutput on = session.Run("click 1003\nshow 1035\n");
  EXPECT_FALSE(on.Has("message"));
  EXPECT_TRUE(on.Has("range=460..760"));
}

TEST_F(ValueRulesTest, SpinArrowsPassNineHundredNinetyNineWithoutGrouping) {
  const DriveOutput run =
      session.Run("answer yes\nclick 1003\ntype 1004 998\nspin 1005 up 3\nshow 1004\nclick 5\n");
  EXPECT_EQ(ShownText(run, 1004), "1001");
  EXPECT_TRUE(run.Has("message 109"));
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
      {"", 110, "25", 0, "0x0019"},
      {"click 1045\n", 142, "-32767", 7, "0x8001"},
      {"click 1046\n", 142, "32767", 14, "0x7fff"},
  };
  for (const auto& c : cases) {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    const DriveOutput run =
        session.Run(c.selectSet + "answer yes\nclick 6\nshow 1004\ndoc\nclick 5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("message " + std::to_string(c.message) + " question yesno")) << c.message;
    EXPECT_EQ(ShownText(run, 1004), c.boxText);
    EXPECT_TRUE(run.Has("doc modified=1"));
    for (std::size_t i = 0; i < 20; ++i) {
      const auto position = static_cast<std::size_t>(testing::kOriginFieldOffsets[i]) + c.shift;
      if (c.shift == 0) {
        EXPECT_EQ(FieldAt(position), testing::HexField(testing::kStandardValues[i])) << i;
      } else {
        EXPECT_EQ(FieldAt(position), c.field) << "servo index " << i;
      }
    }
  }
  const DriveOutput declined = session.Run("answer no\nclick 6\nshow 1004\ndoc\n");
  EXPECT_EQ(ShownText(declined, 1004), "35");  // the file's origin correction, unchanged
  EXPECT_TRUE(declined.Has("doc modified=0"));
}

TEST_F(ValueRulesTest, SwitchingWithUnsavedValuesOffersToSave) {
  const DriveOutput no = session.Run(
      "type 1004 50\nanswer no\nclick 1045\nshow 1004\nclick 1044\n"
      "show 1004\n");
  EXPECT_TRUE(no.Has("message 116 question yesno "));
  EXPECT_EQ(ShownText(no, 1004), "35");  // the change was discarded
  const DriveOutput yes = session.Run("type 1004 50\nanswer yes\nclick 1045\nshow 1004\n");
  EXPECT_TRUE(yes.Has("message 109"));
  EXPECT_EQ(FieldAt(1227), "0x0032");
  EXPECT_EQ(ShownText(yes, 1004), "-1000");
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
      {"a refused value", "", "abc", 107},
      {"a value the field cannot hold", "", "2000", 108},
      {"the other road", "click 1048\n", "40", 105},
  };
  for (const auto& c : cases) {
    session.WriteBytes("STARTUP.XML", testing::MakeStartupXml());
    const DriveOutput run = session.Run(c.before + "type 1004 " + c.typed +
                                        "\nanswer yes\nclick 1045\nshow 1044\nshow 1045\n"
                                        "show 1004\nshow 1006\ndoc\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("-> yes\nmessage " + std::to_string(c.message) + " ")) << c.name;
    EXPECT_TRUE(run.Has("control 1044 text=\"原点補正値\" checked=1")) << c.name;
    EXPECT_TRUE(run.Has("control 1045 text=\"稼働範囲下限値\" checked=0")) << c.name;
    EXPECT_EQ(ShownText(run, 1004), c.typed) << c.name;
    EXPECT_EQ(ShownText(run, 1006), "130") << c.name;  // not re-read as the lower limit
    EXPECT_TRUE(run.Has("doc modified=1 valueSet=0 ")) << c.name;
    EXPECT_EQ(session.ReadBytes("STARTUP.XML"), testing::MakeStartupXml()) << c.name;
  }
}

// Without a good copy held, a switch has nothing to read and nothing to show.
TEST_F(ValueRulesTest, ASwitchWithNothingHeldReadsNothing) {
  session.WriteIni("");
  const DriveOutput run =
      session.Run("type 1004 12\nanswer no\nclick 1046\nshow 1004\nshow 5\ndoc\nclose\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("message 10"), std::string::npos) << run.out;
  EXPECT_EQ(ShownText(run, 1004), "");
  EXPECT_TRUE(run.Has("doc modified=0 valueSet=2 "));
  EXPECT_TRUE(run.out.ends_with("end 102 cancel\nexit\n"));
}

// When the re-read of a value-set switch fails, the boxes must not keep the old set's
// values, or the next write would store them in the new set's fields.
TEST_F(ValueRulesTest, FailedReReadClearsTheBoxes) {
  auto broken = testing::MakeStartupXml();
  broken[1227 + 7 + 2] = 'Z';  // servo 2's lower limit
  session.WriteBytes("STARTUP.XML", broken);
  const DriveOutput run = session.Run("show 1004\nclick 1045\nshow 1004\nshow 1006\nshow 5\n");
  EXPECT_TRUE(run.Has("control 1004 text=\"35\""));
  EXPECT_TRUE(run.Has("message 104"));
  EXPECT_EQ(ShownText(run, 1004), "");
  EXPECT_EQ(ShownText(run, 1006), "");
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=0"));
}

}  // namespace
}  // namespace zelvan
