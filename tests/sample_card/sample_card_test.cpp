// The sample card a newcomer tries the editor with: every window opens on it, on the folder
// road, without a single complaint.
#include <gtest/gtest.h>

#include <string>

#include "program/option_controls.h"
#include "sample_card.h"
#include "sample_card_tour.h"
#include "support/editor_session.h"

namespace zelvan {
namespace {

using testing::ExpectTourWent;
using testing::Tour;

// Program file name used by five of the six cases; the last case checks that a different name
// works too.
const std::string kStandardName = "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";

TEST(SampleCard, EveryWindowOpensOnTheFolderRoad) {
  struct Case {
    bool layoutB;
    int edition;
    std::string program;
  };
  // The editions cover 0 to 7 except 3 and 4, across both layouts. Each pass builds a fresh
  // EditorSession, so no files or settings carry over between cases.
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
    // PATH, CHARA and TORUQUE point at files just written, and VERSION is set to the case's
    // edition. ExpectTourWent then expects that edition in the document's programEdition field.
    session.WriteIni("[FILE]\nPATH=" + session.PathText("STARTUP.XML") + "\nCHARA=" +
                     session.PathText("性格.LOG") + "\nTORUQUE=" + session.PathText(c.program) +
                     "\nVERSION=" + std::to_string(c.edition) + "\n");
    // The extra file line is the folder road's answer to the servo log file dialog that the tour
    // opens.
    ExpectTourWent(session.Run(Tour("file " + session.PathText("ADDON/サーボ01.LOG") + "\n")),
                   c.edition);
  }
}

}  // namespace
}  // namespace zelvan
