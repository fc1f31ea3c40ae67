#include "formats/startup/jump_element.h"

#include <algorithm>

#include "formats/startup/startup_layout.h"

namespace zelvan {

std::optional<JumpElement> FindJumpElement(std::span<const std::uint8_t> file) {
  const std::size_t windowStart =
      file.size() > kJumpSearchWindow ? file.size() - kJumpSearchWindow : 0;
  const auto window = file.subspan(windowStart);
  const auto opening =
      std::search(window.begin(), window.end(), kJumpOpening.begin(), kJumpOpening.end(),
                  [](std::uint8_t byte, char ch) { return byte == static_cast<std::uint8_t>(ch); });
  if (opening == window.end()) return std::nullopt;

  JumpElement element;
  element.nameOffset =
      windowStart + static_cast<std::size_t>(opening - window.begin()) + kJumpOpening.size();
  const auto tail = file.subspan(element.nameOffset);
  const std::string_view tailText(reinterpret_cast<const char*>(tail.data()), tail.size());
  // A quote (0x22) is never the second byte of a CP932 character, so the last quote byte is
  // the last quote character.
  const std::size_t quote = tailText.rfind('"');
  element.name = quote == std::string_view::npos ? std::string_view() : tailText.substr(0, quote);
  return element;
}

JumpRewrite RewriteJumpName(std::span<std::uint8_t> image, std::size_t fileLength,
                            const JumpElement& element, std::string_view name) {
  const std::size_t length = element.nameOffset + name.size() + kJumpClosing.size();
  if (name.size() > kJumpNameLimit || length > image.size()) {
    return {.error = JumpRewriteError::NameTooLong};
  }
  // The layout is told by the file's length: a file that changed layout would have its
  // values written to, and read from, the wrong places.
  if (LayoutForLength(length) != LayoutForLength(fileLength)) {
    return {.error = JumpRewriteError::LayoutChanges};
  }
  auto out = image.begin() + static_cast<std::ptrdiff_t>(element.nameOffset);
  out = std::copy(name.begin(), name.end(), out);
  std::copy(kJumpClosing.begin(), kJumpClosing.end(), out);
  return {.length = length};
}

}  // namespace zelvan
