#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zelvan {

// STARTUP.XML ends with the element that names the main program the robot starts:
// <jump filename="NAME"/> and CR LF, the name in CP932 with "\" between folders.
inline constexpr std::string_view kJumpOpening = "<jump filename=\"";
inline constexpr std::string_view kJumpClosing = "\"/>\r\n";
// The element is looked for only this near the end of the file.
inline constexpr std::size_t kJumpSearchWindow = 128;
// The whole element written, opening to closing, must lie in the search window: a longer name
// would be written, and the next selection would then find no element to change.
inline constexpr std::size_t kJumpNameLimit =
    kJumpSearchWindow - kJumpOpening.size() - kJumpClosing.size();

struct JumpElement {
  std::size_t nameOffset = 0;  // the first byte after the opening text
  // The present name: the bytes from nameOffset up to the file's last quote (empty when there
  // is none), CP932. For a file that ends in the element this is the name alone.
  std::string_view name;
};

// The first element opening in the last kJumpSearchWindow bytes of the file (the whole file
// when it is shorter); nothing when there is none. name points into file.
[[nodiscard]] std::optional<JumpElement> FindJumpElement(std::span<const std::uint8_t> file);

enum class JumpRewriteError {
  NameTooLong,    // more than kJumpNameLimit bytes, or the file would outgrow its image
  LayoutChanges,  // the new length would make the file read as the other layout
};

struct JumpRewrite {
  std::size_t length = 0;  // the file's new length
  std::optional<JumpRewriteError> error;

  bool ok() const { return !error; }
};

// Writes name (CP932) and the closing text at the element's name; the file then ends right
// after the new CR LF, and whatever followed the old element is dropped. image is the whole
// buffer, file its first fileLength bytes. On an error nothing is written.
[[nodiscard]] JumpRewrite RewriteJumpName(std::span<std::uint8_t> image, std::size_t fileLength,
                                          const JumpElement& element, std::string_view name);

}  // namespace zelvan
