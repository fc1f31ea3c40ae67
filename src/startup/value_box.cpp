#include "startup/value_box.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "resources/message_ids.h"
#include "ui/number_text.h"

namespace zelvan {

namespace {

// The box is read into a buffer of 32 characters; a longer text is not what the user sees
// cut short, so it is refused rather than read in part.
constexpr std::size_t kBoxTextLimit = 31;

bool IsSignedDecimal(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  return std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// "-" alone reads as 0; nothing for a number beyond 32 bits.
std::optional<int> ReadValue(std::string_view text) {
  if (text == "-") return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// What a box's text holds against range: its value, or the message that refuses it.
struct BoxReading {
  std::optional<int> value;
  int message = 0;
};

BoxReading ReadBoxText(std::string_view text, ValueRange range) {
  if (text.empty()) return {.message = messages::kNoNumber};
  if (!IsSignedDecimal(text)) return {.message = messages::kNotDecimal};
  const std::optional<int> value =
      text.size() <= kBoxTextLimit ? ReadValue(text) : std::optional<int>();
  if (value && *value >= range.low && *value <= range.high) return {.value = value};
  return {.message = messages::kOutOfRange};
}

}  // namespace

std::optional<int> ValidateValueBox(const EditorContext& context, int box, ValueRange range) {
  const BoxReading reading = ReadBoxText(ui::HalfWidthNumber(context.window.Text(box)), range);
  if (reading.value) return reading.value;
  context.window.Focus(box);
  const std::string args[] = {std::to_string(range.low) + "～" + std::to_string(range.high)};
  context.host().Message(reading.message, ui::MessageStyle::Report,
                         reading.message == messages::kOutOfRange
                             ? std::span<const std::string>(args)
                             : std::span<const std::string>());
  return std::nullopt;
}

std::optional<int> ReadValueBoxQuietly(const ui::Dialog& window, int box, ValueRange range) {
  const std::string text = ui::HalfWidthNumber(window.Text(box));
  // A minus sign alone is a number still being typed, not a zero.
  if (text == "-") return std::nullopt;
  return ReadBoxText(text, range).value;
}

}  // namespace zelvan
