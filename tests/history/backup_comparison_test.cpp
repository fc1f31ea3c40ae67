// What the history shows of a backup beside the file now at its place, on bytes alone: the
// synthetic robot files decoded as the editor decodes them.

#include "history/backup_comparison.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/program/program_image.h"
#include "formats/startup/startup_image.h"
#include "support/main_program.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using platform::BackupContent;
using platform::BackupKind;

// These are the three kinds of content a backup can hold; only the main program carries an
// edition, here the standard one.
constexpr BackupContent kStartup{BackupKind::StartupSettings};
constexpr BackupContent kProgram{BackupKind::MainProgram, EditionStandard};
constexpr BackupContent kChara{BackupKind::CharacterRecord};

// Copies the characters of a string as bytes, so character records can be written as literal
// strings.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Only values[0][0], shown as row ID2 of value set 0, and the attenuator are set from the
// arguments; an empty optional leaves the attenuator field out of the file.
std::vector<std::uint8_t> StartupWithOrigin2(int origin2, std::optional<int> attenuator = 3) {
  testing::StartupXml recipe;
  recipe.values[0][0] = origin2;
  recipe.attenuator = attenuator;
  return testing::MakeStartupXml(recipe);
}

// Reduces a comparison to its differs flags in row order, so one check covers every mark.
std::vector<bool> Marks(const Comparison& comparison) {
  std::vector<bool> marks;
  for (const ComparisonRow& row : comparison.rows) marks.push_back(row.differs);
  return marks;
}

TEST(BackupComparison, StartupShowsEveryServoAndTheAttenuatorWithTheDifferencesMarked) {
  const auto backup = StartupWithOrigin2(35);
  const auto current = StartupWithOrigin2(40, 5);
  // The last argument picks the value set, and 0 gives the origin values. Each set has 21 rows: 20
  // servo rows, ID2 in row 0 through ID21 in row 19, then the attenuator in row 20.
  const Comparison origin = CompareBackup(kStartup, backup, current, 0);
  ASSERT_TRUE(origin.compared);
  ASSERT_EQ(origin.rows.size(), 21u);
  EXPECT_EQ(origin.rows[0], (ComparisonRow{"ID2(股横回転)", "35", "40", true}));
  EXPECT_EQ(origin.rows[19].item, "ID21(ヒジ)");
  EXPECT_EQ(origin.rows[20], (ComparisonRow{"アッテネーター(音声)", "3", "5", true}));
  // Only the two values that were changed differ: row 0 (35 against 40) and row 20 (attenuator 3
  // against 5).
  std::vector<bool> expected(21, false);
  expected[0] = expected[20] = true;
  EXPECT_EQ(Marks(origin), expected);

  // Each value set is read from its own fields: the limits of these two files are equal.
  const Comparison lower = CompareBackup(kStartup, backup, current, 1);
  EXPECT_EQ(lower.rows[0], (ComparisonRow{"ID2(股横回転)", "-1000", "-1000", false}));
  // The attenuator row repeats in set 1 and still differs, because 3 against 5 does not depend on
  // the set.
  EXPECT_EQ(lower.rows[20].differs, true) << "the attenuator belongs to every set";
}

TEST(BackupComparison, WithoutACurrentFileTheBackupsValuesStandAlone) {
  const auto backup = StartupWithOrigin2(35, std::nullopt);
  const std::vector<std::uint8_t> broken = Bytes("<not a startup file>");
  for (const auto& current : {std::optional<std::span<const std::uint8_t>>(),
                              std::optional<std::span<const std::uint8_t>>(broken)}) {
    // A missing current file and one that does not decode both leave compared false, with the
    // backup's value in the first column and the second column empty.
    const Comparison alone = CompareBackup(kStartup, backup, current, 0);
    EXPECT_FALSE(alone.compared);
    ASSERT_EQ(alone.rows.size(), 21u);
    EXPECT_EQ(alone.rows[0], (ComparisonRow{"ID2(股横回転)", "35", "", false}));
    EXPECT_EQ(alone.rows[20], (ComparisonRow{"アッテネーター(音声)", "", "", false}))
        << "a file without the field shows none";
  }
}

TEST(BackupComparison, AMainProgramShowsTheOptionsThatDiffer) {
  const auto backup = testing::MakeMainProgram();
  const auto current = testing::MakeMainProgram(testing::ChangedProgram(EditionStandard));
  // Only the options that changed are listed, each with the backup's value and then the current
  // one.
  const Comparison changed = CompareBackup(kProgram, backup, current, 0);
  ASSERT_TRUE(changed.compared);
  const std::vector<ComparisonRow> expected = {
      {"トルク", "オン", "オフ", true},
      {"電圧監視", "標準", "任意(310)", true},
      {"電圧低下警告", "オフ", "オン(2100)", true},
      {"タイムアウト監視", "標準", "任意(750)", true},
      {"音声", "オン", "オフ", true},
      {"センサー", "オン", "オフ", true},
      {"目の色・表示パターン", std::string(testing::kOrangeEyes),
       std::string(testing::kDimOrangeEyes), true},
  };
  EXPECT_EQ(changed.rows, expected);

  // Comparing a file with itself still counts as a comparison, but it yields no rows, because only
  // differing options are listed for a main program.
  const Comparison same = CompareBackup(kProgram, backup, backup, 0);
  EXPECT_TRUE(same.compared);
  EXPECT_TRUE(same.rows.empty());

  const Comparison alone = CompareBackup(kProgram, backup, std::nullopt, 0);
  EXPECT_FALSE(alone.compared);
  // Without a current file every option is listed: eight rows, one more than the seven changed
  // above.
  EXPECT_EQ(alone.rows.size(), 8u) << "every option, blinking included";
}

TEST(BackupComparison, ACharacterRecordShowsTheTwoCharacters) {
  const std::string normal("\x01\x01\0\0\0\0\0\0", 8);
  const std::string undecided(8, '\0');
  // Each record side decodes to a single character row; the one-byte records on both sides below
  // give equal, unmarked values.
  const Comparison comparison = CompareBackup(kChara, Bytes(normal), Bytes(undecided), 0);
  EXPECT_TRUE(comparison.compared);
  EXPECT_EQ(comparison.rows, (std::vector<ComparisonRow>{{"性格", "ノーマル", "未決定", true}}));
  const Comparison flag =
      CompareBackup(kChara, Bytes(std::string(1, '\x01')), Bytes(std::string(1, '\x01')), 0);
  EXPECT_EQ(flag.rows, (std::vector<ComparisonRow>{{"性格", "決定済み", "決定済み", false}}));
}

// Only a whole file of its kind can be compared or put back.
TEST(BackupComparison, OnlyAWholeFileOfItsKindDecodes) {
  auto badLimit = StartupWithOrigin2(35);
  const std::string garbage = "0xzzzz";
  // Characters that are not a number overwrite the lower limit's text in the generated file, so
  // that one value set, and with it the whole file, no longer decodes.
  std::copy(garbage.begin(), garbage.end(), badLimit.begin() + 1227 + 7);  // the lower limit
  std::vector<std::uint8_t> tooLong = testing::MakeStartupXml();
  // One byte past StartupImage::kCapacity makes the file too long for the editor to read.
  tooLong.resize(StartupImage::kCapacity + 1, ' ');
  const struct {
    const char* what;
    BackupContent content;
    std::vector<std::uint8_t> bytes;
    bool decodes;
  } cases[] = {
      {"STARTUP.XML", kStartup, testing::MakeStartupXml(), true},
      {"a value set that does not read", kStartup, badLimit, false},
      {"longer than the editor reads", kStartup, tooLong, false},
      {"empty", kStartup, {}, false},
      {"main program", kProgram, testing::MakeMainProgram(), true},
      {"main program without a torque byte", kProgram, testing::MakeMainProgram({.torque = 'x'}),
       false},
      {"STARTUP.XML taken for a main program", kProgram, testing::MakeStartupXml(), false},
      {"character record", kChara, Bytes(std::string("\x01\x02\0\0\0\0\0\0", 8)), true},
      {"a character no robot has", kChara, Bytes(std::string("\x01\x09\0\0\0\0\0\0", 8)), false},
      {"a record of another length", kChara, Bytes("abc"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodesAs(c.content, c.bytes), c.decodes);
    // DecodesAs and CompareBackup agree: a backup that decodes yields rows even without a current
    // file, and one that does not decode yields none.
    EXPECT_EQ(CompareBackup(c.content, c.bytes, std::nullopt, 0).rows.empty(), !c.decodes);
  }
}

// A backup made before records says what it holds by its name alone.
TEST(BackupComparison, ABackupWithoutRecordIsKnownByTheNameItWasTakenOf) {
  const struct {
    std::string name;
    std::optional<BackupContent> content;
  } cases[] = {
      {"STARTUP.XML", kStartup},
      {"性格.LOG", kChara},
      {"flag.log", kChara},
      {"main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX", kProgram},
      {"ソランmain0716.KPX", BackupContent{BackupKind::MainProgram, EditionCompanion}},
      {"mainP.KPX", BackupContent{BackupKind::MainProgram, EditionAddOn2}},
      {"notes.txt", std::nullopt},
  };
  // The entry has no origin record, so the content comes from the file name alone; the main
  // program cases show that the name also decides the edition, and an unknown name gives an empty
  // optional.
  for (const auto& c : cases) {
    platform::BackupEntry entry;
    entry.fileName = c.name;
    EXPECT_EQ(ContentOfBackup(entry), c.content) << c.name;
  }
  // The record's word counts over the name.
  platform::BackupEntry recorded;
  recorded.fileName = "STARTUP.XML";
  recorded.origin = platform::BackupOrigin{.content = kChara};
  EXPECT_EQ(ContentOfBackup(recorded), kChara);
}

}  // namespace
}  // namespace zelvan
