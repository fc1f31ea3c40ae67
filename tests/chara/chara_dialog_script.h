#pragma once

// What the character dialog's tests read from a run: the show lines of its controls.

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/editor_session.h"

namespace zelvan::testing {

inline constexpr std::string_view kCharacterName = "性格.LOG";

inline std::string Show(std::initializer_list<int> ids) {
  std::string script;
  for (int id : ids) script += Show(id);
  return script;
}
inline const std::string kShowDialog = Show(
    {chara::kNotDecided, chara::kMischievous, chara::kNormal, chara::kCarefree, chara::kWrite});

// Which of the four radio buttons the last show lines had checked; 0 when none.
inline int CheckedRadio(const DriveOutput& run) {
  int checked = 0;
  for (int id : {chara::kNotDecided, chara::kMischievous, chara::kNormal, chara::kCarefree}) {
    if (ShownLine(run, id).find(" checked=1 ") != std::string::npos) {
      if (checked != 0) return -1;
      checked = id;
    }
  }
  return checked;
}
inline bool Enabled(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" enabled=1 ") != std::string::npos;
}
inline bool Visible(const DriveOutput& run, int id) {
  return ShownLine(run, id).find(" visible=1 ") != std::string::npos;
}

}  // namespace zelvan::testing
