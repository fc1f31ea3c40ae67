/*
 * Helpers that turn the line-based output of a driven editor session into sets of option controls
 * and document fields for the program window tests. ShowOptionControls builds a script asking for
 * every control in kOptionControls. After the run, ShownWith reads the last show line of each of
 * those controls, and DocField reads one key of the last doc line. A control or field the script
 * never asked for comes back as absent or empty, so the script and the reading must agree.
 */
#pragma once

#include <set>
#include <string>

#include "support/editor_session.h"

namespace zelvan::testing {

// Every control of the options window whose state a load or a click may change.
inline constexpr int kOptionControls[] = {program_window::kWrite,
                                          program_window::kTorqueOn,
                                          program_window::kTorqueOff,
                                          program_window::kIdleOff,
                                          program_window::kVoiceOn,
                                          program_window::kVoiceOff,
                                          program_window::kVoltageStandard,
                                          program_window::kVoltageOff,
                                          program_window::kVoltageCustom,
                                          program_window::kVoltageBox,
                                          program_window::kLowVoltageWarning,
                                          program_window::kWarning2200,
                                          program_window::kWarning2100,
                                          program_window::kTimeoutStandard,
                                          program_window::kTimeoutOff,
                                          program_window::kTimeoutCustom,
                                          program_window::kTimeoutBox,
                                          program_window::kSensorOn,
                                          program_window::kSensorOff,
                                          program_window::kStandardColour,
                                          program_window::kEnergySaving,
                                          program_window::kEditionStandard,
                                          program_window::kEditionAddOn2,
                                          program_window::kEditionCompanion,
                                          program_window::kEditionAddOn2DX,
                                          program_window::kEditionRide,
                                          program_window::kEditionAddOnLink};

// The Show commands of every control in kOptionControls, concatenated in that array's order.
inline std::string ShowOptionControls() {
  std::string script;
  for (int id : kOptionControls) script += Show(id);
  return script;
}

// The controls among kOptionControls whose last `show` line has flag=1 ("checked", "enabled").
inline std::set<int> ShownWith(const DriveOutput& output, std::string_view flag) {
  // The flag is matched as " flag=1" with its leading space, so only the named key counts as set.
  std::set<int> ids;
  for (int id : kOptionControls) {
    // A control whose last shown line lacks the flag, or has it as 0, is left out of the set.
    if (ShownLine(output, id).find(" " + std::string(flag) + "=1") != std::string::npos) {
      ids.insert(id);
    }
  }
  return ids;
}

// The value of key= on the last `doc` line, without quotes.
inline std::string DocField(const DriveOutput& output, std::string_view key) {
  // rfind finds the start of the last doc line, and the key search runs forward from there. An
  // output with no doc line gives an empty string.
  const auto line = output.out.rfind("doc modified=");
  if (line == std::string::npos) return {};
  const auto at = output.out.find(" " + std::string(key) + "=", line);
  if (at == std::string::npos) return {};
  // Skips the space, the key and the equals sign: for "programPath", the value starts 11 + 2
  // characters after at.
  auto start = at + key.size() + 2;
  // A quoted value ends at the next quote, so spaces inside it are kept. An unquoted one ends at
  // the next space or newline.
  if (output.out[start] == '"') {
    ++start;
    return output.out.substr(start, output.out.find('"', start) - start);
  }
  return output.out.substr(start, output.out.find_first_of(" \n", start) - start);
}

}  // namespace zelvan::testing
