/*
 * Turns one script line into a ScriptLine. The first word selects the verb, and a helper parses
 * the rest for that verb; any line that fails to parse gives nullopt. Verbs without arguments must
 * match the whole line exactly, and a verb that takes one number rejects trailing text, because
 * ParseInt accepts only when the whole text is the number.
 */
#include "headless/script_line.h"

#include <array>
#include <charconv>
#include <utility>

#include "ui/dialog_controller.h"

namespace zelvan::headless {

namespace {

// Splits off the first word; the rest keeps everything after the one separating space.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
  // Only one space is split off, so in "click  5" the rest is " 5", which ParseInt then rejects.
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), text.substr(space + 1)};
}

// from_chars skips no whitespace and accepts a minus but not a plus. end != last rejects text such
// as "5x", and a value out of int range comes back as an error.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc() || end != last) return std::nullopt;
  return value;
}

constexpr std::array<std::pair<std::string_view, ui::Answer>, 4> kAnswers{{
    {"yes", ui::Answer::Yes},
    {"no", ui::Answer::No},
    {"cancel", ui::Answer::Cancel},
    {"ok", ui::Answer::Ok},
}};

// "click 12" gives Click with id 12; "click 12 x" gives nothing.
std::optional<ScriptLine> WithId(Verb verb, std::string_view rest) {
  const auto id = ParseInt(rest);
  if (!id) return std::nullopt;
  return ScriptLine{.verb = verb, .id = *id};
}

// "spin 7 down 3" gives count -3 and "spin 7 up" gives +1. A count below 1, or any word after the
// count, makes the line fail.
std::optional<ScriptLine> ParseSpin(std::string_view rest) {
  auto [idText, after] = SplitWord(rest);
  auto [direction, countText] = SplitWord(after);
  const auto id = ParseInt(idText);
  if (!id || (direction != "up" && direction != "down")) return std::nullopt;
  int count = 1;
  if (!countText.empty()) {
    const auto parsed = ParseInt(countText);
    if (!parsed || *parsed < 1) return std::nullopt;
    count = *parsed;
  }
  return ScriptLine{.verb = Verb::Spin, .id = *id, .count = direction == "up" ? count : -count};
}

// "colour 0 128 255" gives that colour. Each of the three words must be 0 to 255, and any text
// left after the third fails the line.
std::optional<ScriptLine> ParseColour(std::string_view rest) {
  if (rest == "cancel") return ScriptLine{.verb = Verb::Colour, .cancel = true};
  std::array<std::uint8_t, 3> parts{};
  for (auto& part : parts) {
    auto [word, after] = SplitWord(rest);
    const auto value = ParseInt(word);
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    part = static_cast<std::uint8_t>(*value);
    rest = after;
  }
  if (!rest.empty()) return std::nullopt;
  return ScriptLine{.verb = Verb::Colour, .colour = ui::Rgb{parts[0], parts[1], parts[2]}};
}

// Ten minutes in one line.
constexpr int kLongestWait = 600000;

std::optional<ScriptLine> ParseWait(std::string_view rest) {
  const auto span = ParseInt(rest);
  // Negative spans and spans past kLongestWait are refused.
  if (!span || *span < 0 || *span > kLongestWait) return std::nullopt;
  return ScriptLine{.verb = Verb::Wait, .count = *span};
}

}  // namespace

bool IsCommandLine(std::string_view line) {
  // A line of only spaces and tabs carries no command, and neither does one whose first other
  // character is #, even after leading blanks.
  const auto first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] != '#';
}

std::optional<ScriptLine> ParseScriptLine(std::string_view line) {
  auto [verb, rest] = SplitWord(line);
  if (verb == "click") return WithId(Verb::Click, rest);
  if (verb == "show") return WithId(Verb::Show, rest);
  if (verb == "enter") return WithId(Verb::Enter, rest);
  if (verb == "type") {
    // The text is everything after the space that follows the id, spaces included. "type 4" gives
    // empty text.
    auto [idText, text] = SplitWord(rest);
    auto parsed = WithId(Verb::Type, idText);
    if (parsed) parsed->text = std::string(text);
    return parsed;
  }
  if (verb == "spin") return ParseSpin(rest);
  if (verb == "select" || verb == "pick") {
    auto [idText, indexText] = SplitWord(rest);
    auto parsed = WithId(verb == "pick" ? Verb::Pick : Verb::Select, idText);
    // ParseInt accepts a sign, so a negative index parses; nothing here checks the index's range.
    const auto index = ParseInt(indexText);
    if (!parsed || !index) return std::nullopt;
    parsed->count = *index;
    return parsed;
  }
  // close, about and doc are compared with the whole line, so "close now" is not a command.
  if (line == "close") return ScriptLine{.verb = Verb::Close};
  if (line == "about") return ScriptLine{.verb = Verb::Menu, .id = ui::kIdAboutCommand};
  if (verb == "menu") return WithId(Verb::Menu, rest);
  if (line == "doc") return ScriptLine{.verb = Verb::Doc};
  if (verb == "answer") {
    for (const auto& [name, answer] : kAnswers) {
      // Only the exact words in kAnswers match; "answer Yes" fails.
      if (rest == name) return ScriptLine{.verb = Verb::Answer, .answer = answer};
    }
    return std::nullopt;
  }
  if (verb == "file") {
    if (rest.empty()) return std::nullopt;
    // The word cancel always cancels and is never taken as a path; any other rest, spaces
    // included, is the path as written.
    if (rest == "cancel") return ScriptLine{.verb = Verb::File, .cancel = true};
    return ScriptLine{.verb = Verb::File, .text = std::string(rest)};
  }
  if (verb == "colour") return ParseColour(rest);
  if (verb == "wait") return ParseWait(rest);
  return std::nullopt;
}

}  // namespace zelvan::headless
