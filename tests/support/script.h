#pragma once

// zelvan-drive's script lines and the starts of its output lines, built from the numbers in
// support/ids.h, so a test says which control it means rather than which number it has.

#include <string>
#include <string_view>

#include "support/ids.h"

namespace zelvan::testing {
inline namespace drive {

// Script lines, each with its line feed.
inline std::string Click(int id) { return "click " + std::to_string(id) + "\n"; }
inline std::string Show(int id) { return "show " + std::to_string(id) + "\n"; }
inline std::string Type(int id, std::string_view text) {
  return "type " + std::to_string(id) + " " + std::string(text) + "\n";
}
inline std::string Enter(int id) { return "enter " + std::to_string(id) + "\n"; }
inline std::string Wait(int ms) { return "wait " + std::to_string(ms) + "\n"; }
inline std::string Select(int id, int index) {
  return "select " + std::to_string(id) + " " + std::to_string(index) + "\n";
}
inline std::string Pick(int id, int row) {
  return "pick " + std::to_string(id) + " " + std::to_string(row) + "\n";
}
// Without a count the line leaves it out, as a user of the driver would write it.
inline std::string SpinUp(int id) { return "spin " + std::to_string(id) + " up\n"; }
inline std::string SpinUp(int id, int count) {
  return "spin " + std::to_string(id) + " up " + std::to_string(count) + "\n";
}
inline std::string SpinDown(int id) { return "spin " + std::to_string(id) + " down\n"; }
inline std::string SpinDown(int id, int count) {
  return "spin " + std::to_string(id) + " down " + std::to_string(count) + "\n";
}

// The starts of output lines, up to and including the space after the number.
inline std::string Message(int number) { return "message " + std::to_string(number) + " "; }
inline std::string Control(int id) { return "control " + std::to_string(id) + " "; }
inline std::string Opened(int dialog) { return "open " + std::to_string(dialog) + " "; }
inline std::string Ended(int dialog) { return "end " + std::to_string(dialog) + " "; }
// The driver's answer to an action on a control that is disabled, hidden or absent.
inline std::string Ignored(std::string_view line) { return "ignored " + std::string(line); }

}  // namespace drive
}  // namespace zelvan::testing
