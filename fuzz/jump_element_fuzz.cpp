// The jump element at the end of STARTUP.XML, in any file and with any new name: the element
// found is the first opening in the last 128 bytes, its name lies inside the file, a rewrite
// keeps every byte before the name, and the element written is found again with its name.
//
// Input: [name length][room after the file][name][file].

#include <algorithm>
#include <cstdint>
#include <vector>

#include "formats/startup/jump_element.h"
#include "formats/startup/startup_layout.h"
#include "fuzz_support.h"

namespace {

using namespace zelvan;
using fuzz::AsText;

constexpr std::uint8_t kUnwritten = 0xEE;

// Where the opening text starts in the searched window, by plain search; npos when absent.
std::size_t OpeningIn(std::string_view text) {
  const std::size_t windowStart = text.size() > kJumpSearchWindow ? text.size() - 128 : 0;
  const std::size_t at = text.substr(windowStart).find(kJumpOpening);
  return at == std::string_view::npos ? at : windowStart + at;
}

void CheckFound(std::span<const std::uint8_t> file, const std::optional<JumpElement>& element) {
  const std::string_view text = AsText(file);
  const std::size_t opening = OpeningIn(text);
  FUZZ_REQUIRE(element.has_value() == (opening != std::string_view::npos));
  if (!element) return;
  FUZZ_REQUIRE(element->nameOffset == opening + kJumpOpening.size());
  FUZZ_REQUIRE(element->name.size() <= file.size() - element->nameOffset);
  if (!element->name.empty()) {
    FUZZ_REQUIRE(element->name.data() == text.data() + element->nameOffset);
  }
  // The name runs up to the last quote of the file, or is empty when its tail has none.
  const std::string_view tail = text.substr(element->nameOffset);
  const std::size_t lastQuote = tail.rfind('"');
  FUZZ_REQUIRE(element->name.size() == (lastQuote == std::string_view::npos ? 0 : lastQuote));
}

void CheckRewrite(std::span<const std::uint8_t> file, const JumpElement& element,
                  std::string_view name, std::size_t room) {
  std::vector<std::uint8_t> image(file.begin(), file.end());
  image.resize(file.size() + room, kUnwritten);
  const std::vector<std::uint8_t> before = image;
  const JumpRewrite rewrite = RewriteJumpName(image, file.size(), element, name);

  const std::size_t length = element.nameOffset + name.size() + kJumpClosing.size();
  if (!rewrite.ok()) {
    FUZZ_REQUIRE(image == before);
    if (*rewrite.error == JumpRewriteError::LayoutChanges) {
      FUZZ_REQUIRE(LayoutForLength(length) != LayoutForLength(file.size()));
    }
    return;
  }
  FUZZ_REQUIRE(name.size() <= kJumpNameLimit && length <= image.size());
  FUZZ_REQUIRE(LayoutForLength(length) == LayoutForLength(file.size()));
  FUZZ_REQUIRE(rewrite.length == length);
  FUZZ_REQUIRE(std::equal(image.begin(),
                          image.begin() + static_cast<std::ptrdiff_t>(element.nameOffset),
                          before.begin()));
  const std::string_view written =
      AsText(std::span(image).subspan(element.nameOffset, name.size() + kJumpClosing.size()));
  FUZZ_REQUIRE(written.substr(0, name.size()) == name);
  FUZZ_REQUIRE(written.substr(name.size()) == kJumpClosing);
  FUZZ_REQUIRE(std::equal(image.begin() + static_cast<std::ptrdiff_t>(length), image.end(),
                          before.begin() + static_cast<std::ptrdiff_t>(length)));

  // The next selection must find the element just written and the name in it. A name with a
  // quote or an opening text of its own reads differently by design; so does a file with an
  // earlier opening that the shorter file brings into the searched window.
  const std::span<const std::uint8_t> result(image.data(), length);
  const std::size_t ownOpening = element.nameOffset - kJumpOpening.size();
  const bool plainName =
      name.find('"') == std::string_view::npos && name.find(kJumpOpening) == std::string_view::npos;
  const std::size_t foundOpening = OpeningIn(AsText(result));
  if (!plainName || (foundOpening != std::string_view::npos && foundOpening < ownOpening)) return;
  const std::optional<JumpElement> again = FindJumpElement(result);
  FUZZ_REQUIRE(again.has_value());
  FUZZ_REQUIRE(again->nameOffset == element.nameOffset);
  FUZZ_REQUIRE(again->name == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(std::span<const std::uint8_t>(data, size));
  const std::size_t nameLength = input.Byte();
  const std::size_t room = input.Byte();
  const std::string name = input.Text(nameLength);
  const fuzz::ExactBuffer file(input.Rest());

  const std::optional<JumpElement> element = FindJumpElement(file.span());
  CheckFound(file.span(), element);
  if (element) CheckRewrite(file.span(), *element, name, room);
  return 0;
}
