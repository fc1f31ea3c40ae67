// The sample card a newcomer tries the editor with: every window opens on it, on the folder
// road and served by the fake card, without a single complaint.
#include <gtest/gtest.h>

#include <string>

#include "card/fake_card_process.h"
#include "program/option_controls.h"
#include "sample_card.h"
#include "support/card_session.h"
#include "support/editor_session.h"

namespace zelvan {
namespace {

using testing::DocField;
using testing::DriveOutput;

const std::string kStandardName = "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Start-up read, the character dialog, the main program window and a servo log import (with
// the folder road's answer to its file dialog): what each shows, then the document.
std::string Tour(const std::string& servoLogAnswer = {}) {
  return "show 13\nshow 1004\n"
         "click 7\nshow 1004\nclose\n"
         "click 8\nshow 5\nclose\n" +
         servoLogAnswer + "click 9\nclick 1004\nclick 1\nshow 1004\ndoc\n";
}

void ExpectTourWent(const DriveOutput& run, int programEdition) {
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.Has("message ")) << run.out;
  EXPECT_TRUE(run.Has("control 13 text=\"起動プログラム\" checked=0 enabled=1")) << run.out;
  // The character record says ノーマル.
  EXPECT_TRUE(run.Has("open 129 ")) << run.out;
  EXPECT_TRUE(run.Has("control 1004 text=\"ノーマル\" checked=1")) << run.out;
  EXPECT_TRUE(run.Has("control 5 text=\"書出し\" checked=0 enabled=1")) << run.out;
  EXPECT_EQ(DocField(run, "programEdition"), std::to_string(programEdition));
  // Servo ID 2 from the servo log: its standard value, 30 below.
  EXPECT_EQ(testing::ShownText(run, 1004), "-5");
}

TEST(SampleCard, EveryWindowOpensOnTheFolderRoad) {
  struct Case {
    bool layoutB;
    int edition;
    std::string program;
  };
  for (const Case& c :
       {Case{false, 1, kStandardName}, Case{true, 6, kStandardName}, Case{false, 0, kStandardName},
        Case{true, 2, kStandardName}, Case{false, 7, kStandardName}, Case{true, 5, "mainP.KPX"}}) {
    SCOPED_TRACE("layout " + std::string(c.layoutB ? "B" : "A") + ", edition " +
                 std::to_string(c.edition));
    testing::EditorSession session;
    for (const auto& file :
         samplecard::SampleCardFiles({.layoutB = c.layoutB, .edition = c.edition})) {
      std::filesystem::create_directories(session.file(file.path).parent_path());
      session.WriteBytes(file.path, file.bytes);
    }
    session.WriteIni("[FILE]\nPATH=" + session.file("STARTUP.XML").string() +
                     "\nCHARA=" + session.file("性格.LOG").string() +
                     "\nTORUQUE=" + session.file(c.program).string() +
                     "\nVERSION=" + std::to_string(c.edition) + "\n");
    ExpectTourWent(session.Run(Tour("file " + session.file("ADDON/サーボ01.LOG").string() + "\n")),
                   c.edition);
  }
}

TEST(SampleCard, EveryWindowOpensOnTheCardRoad) {
  for (const int edition : {1, 3, 4}) {
    SCOPED_TRACE(edition);
    testing::CardSession road(
        {}, "[FILE]\nVERSION=" + std::to_string(edition) + "\n[REMOTE]\nFLASH_AIR=1\n");
    for (const auto& file : samplecard::SampleCardFiles({})) {
      road.card.PutFile(file.path, Text(file.bytes));
    }
    ExpectTourWent(road.session.Run(Tour()), edition);
  }
}

}  // namespace
}  // namespace zelvan
