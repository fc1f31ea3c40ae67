// "起動プログラム" against the fake card on 127.0.0.1: the rewritten STARTUP.XML goes back to
// the card.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "card/fake_card_process.h"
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
using testing::MakeStartupXml;
using testing::Replaced;

// Each test starts from a running fake card and points the session at its host and port, so the
// editor's card road reaches it rather than a real card.
class StartProgramCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(card.running());
    session.SetCardHost(card.HostAndPort());
  }
  card::testing::FakeCardProcess card;
  testing::EditorSession session;
};

TEST_F(StartProgramCardTest, TheRewrittenFileIsUploaded) {
  const std::string held = JumpLine("main0716.KPX");
  const Bytes original = MakeStartupXml({.ending = held});
  // STARTUP.XML exists only on the card; the session folder gets just the configuration.
  card.PutFile("STARTUP.XML", std::string(original.begin(), original.end()));
  // The folder road's path stays behind in the configuration; its folder is the card's root.
  session.WriteIni("[FILE]\nPATH=" + session.PathText("STARTUP.XML") + "\n[REMOTE]\nFLASH_AIR=1\n");
  const DriveOutput run =
      session.Run(session.Choose("mainP.KPX") + Click(main_window::kStartProgram));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(" name=\"" + testing::Shown(session.PathText("main0716.KPX")) + "\" "))
      << run.out;
  EXPECT_TRUE(run.Has(Message(message::kStartupWritten)));
  // Only the jump element ending the file changes, so the upload must equal the original with its
  // last held.size() bytes swapped for the new element.
  const Bytes expected = Replaced(original, held.size(), JumpLine("mainP.KPX"));
  EXPECT_EQ(card.StoredFile("STARTUP.XML"), std::string(expected.begin(), expected.end()));
  // The rewrite goes to the card only; no local copy appears.
  EXPECT_FALSE(std::filesystem::exists(session.file("STARTUP.XML"))) << "nothing written locally";
}

TEST_F(StartProgramCardTest, WithoutAStoredPathTheDialogOffersTheBareName) {
  const Bytes original = MakeStartupXml({.ending = JumpLine("main0716.KPX")});
  card.PutFile("STARTUP.XML", std::string(original.begin(), original.end()));
  session.WriteIni("[REMOTE]\nFLASH_AIR=1\n");
  // With no stored path the dialog's preset is the held name alone, with an empty folder;
  // cancelling it must leave the card with one request, the read.
  const DriveOutput run = session.Run("file cancel\n" + Click(main_window::kStartProgram));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.Has(kProgramFilter + " name=\"main0716.KPX\" ext=\"KPX\" folder=\"\" -> cancel"))
      << run.out;
  EXPECT_EQ(card.Requests().size(), 1u) << "only the read";
}

}  // namespace
}  // namespace zelvan
