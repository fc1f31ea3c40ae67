#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/card_session.h"
#include "support/editor_session.h"
#include "support/main_program.h"
#include "support/startup_xml.h"

namespace zelvan::testing {

// A character record of the normal character, as each road starts with.
inline const std::string kCharaNormal("\x01\x01\0\0\0\0\0\0", 8);
inline const std::string kCharaCarefree("\x01\x02\0\0\0\0\0\0", 8);

// The standard edition's main program, as the card keeps it.
inline constexpr std::string_view kProgramOnCard =
    "main5_InitFlag確認補完無し_シーン1固定0415_test2.KPX";

// The editor on one road, with STARTUP.XML (origin of servo 2: 35), a character record
// (normal) and a main program (torque on) where that road finds them: on a fake card on
// 127.0.0.1, or in a folder the configuration names (main.KPX for the program).
class RobotRoad {
 public:
  explicit RobotRoad(bool card) {
    const auto text = [](const std::vector<std::uint8_t>& bytes) {
      return std::string(bytes.begin(), bytes.end());
    };
    if (card) {
      card_.emplace();
      card_->card.PutFile("STARTUP.XML", text(MakeStartupXml()));
      card_->card.PutFile("性格.LOG", kCharaNormal);
      card_->card.PutFile(std::string(kProgramOnCard), text(MakeMainProgram()));
      return;
    }
    folder_.emplace();
    folder_->WriteBytes("STARTUP.XML", MakeStartupXml());
    WriteText(folder_->file("性格.LOG"), kCharaNormal);
    folder_->WriteBytes("main.KPX", MakeMainProgram());
    folder_->WriteIni("[FILE]\nPATH=" + folder_->PathText("STARTUP.XML") +
                      "\nCHARA=" + folder_->PathText("性格.LOG") +
                      "\nTORUQUE=" + folder_->PathText("main.KPX") + "\nVERSION=1\n");
  }

  bool card() const { return card_.has_value(); }
  EditorSession& session() { return card_ ? card_->session : *folder_; }
  card::testing::FakeCardProcess& fakeCard() { return card_->card; }

  // The robot file's content where the road keeps it; nothing when it is not there.
  std::optional<std::string> Stored(const std::string& file) const {
    if (card_) return card_->card.StoredFile(file);
    return ReadText(folder_->file(file));
  }

  // The name the robot file has on this road: the folder keeps its main program as main.KPX.
  std::string NameOf(std::string_view cardName) const {
    if (!card_ && cardName == kProgramOnCard) return "main.KPX";
    return std::string(cardName);
  }

 private:
  std::optional<CardSession> card_;
  std::optional<EditorSession> folder_;
};

}  // namespace zelvan::testing
