#pragma once

#include <set>
#include <string>

#include "support/editor_session.h"

namespace zelvan::testing {

// Every control of the options window whose state a load or a click may change.
inline constexpr int kOptionControls[] = {5,    1045, 1046, 1067, 1056, 1057, 1047, 1048, 1049,
                                          1050, 1062, 1063, 1064, 1051, 1052, 1053, 1054, 1058,
                                          1059, 1060, 1061, 1073, 1074, 1075, 1076, 1077, 1078};

inline std::string ShowOptionControls() {
  std::string script;
  for (int id : kOptionControls) script += "show " + std::to_string(id) + "\n";
  return script;
}

// The controls among kOptionControls whose last `show` line has flag=1 ("checked", "enabled").
inline std::set<int> ShownWith(const DriveOutput& output, std::string_view flag) {
  std::set<int> ids;
  for (int id : kOptionControls) {
    if (ShownLine(output, id).find(" " + std::string(flag) + "=1") != std::string::npos) {
      ids.insert(id);
    }
  }
  return ids;
}

// The value of key= on the last `doc` line, without quotes.
inline std::string DocField(const DriveOutput& output, std::string_view key) {
  const auto line = output.out.rfind("doc modified=");
  if (line == std::string::npos) return {};
  const auto at = output.out.find(" " + std::string(key) + "=", line);
  if (at == std::string::npos) return {};
  auto start = at + key.size() + 2;
  if (output.out[start] == '"') {
    ++start;
    return output.out.substr(start, output.out.find('"', start) - start);
  }
  return output.out.substr(start, output.out.find_first_of(" \n", start) - start);
}

}  // namespace zelvan::testing
