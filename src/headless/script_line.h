#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/host.h"

namespace zelvan::headless {

enum class Verb {
  Click,
  Type,
  Enter,
  Spin,
  Select,
  Pick,
  Close,
  Menu,
  Answer,
  File,
  Colour,
  Show,
  Doc,
  Wait
};

// One parsed script line.
struct ScriptLine {
  Verb verb = Verb::Doc;
  int id = 0;        // the control; menu: the command
  std::string text;  // type: the new text; file: the path
  int count =
      1;  // spin: presses (negative for down); select: the index; pick: the row; wait: milliseconds
  ui::Answer answer = ui::Answer::Ok;
  std::optional<ui::Rgb> colour;
  bool cancel = false;  // file cancel, colour cancel
};

// Nothing for a line that is not one of the commands.
std::optional<ScriptLine> ParseScriptLine(std::string_view line);

// Blank lines and comments carry no command.
bool IsCommandLine(std::string_view line);

}  // namespace zelvan::headless
