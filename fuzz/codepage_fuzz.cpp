// CP932 and UTF-8 conversions, UTF-16 and UTF-8 conversions and the CP932 searches, on any
// bytes: what converts one way converts back to the same text, and a search finds only a whole
// single-byte character, never the trail byte of a double-byte one (0x5C in 表 = 95 5C is no
// "\").

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace {

using namespace zelvan;

// Lead bytes of CP932's double-byte characters.
bool IsLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The positions of the single-byte characters equal to ch, walking character by character.
std::vector<std::size_t> Matches(std::string_view cp932, char ch) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < cp932.size();) {
    if (IsLead(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) {
      i += 2;
      continue;
    }
    if (cp932[i] == ch) found.push_back(i);
    ++i;
  }
  return found;
}

void CheckSearches(std::string_view text, char ch) {
  const std::vector<std::size_t> matches = Matches(text, ch);
  const std::size_t first = platform::FindFirstCp932(text, ch);
  const std::size_t last = platform::FindLastCp932(text, ch);
  FUZZ_REQUIRE(first == (matches.empty() ? std::string_view::npos : matches.front()));
  FUZZ_REQUIRE(last == (matches.empty() ? std::string_view::npos : matches.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ExactBuffer bytes(std::span<const std::uint8_t>(data, size));
  const std::string_view text = fuzz::AsText(bytes.span());

  for (int byte = 0; byte < 256; ++byte) {
    FUZZ_REQUIRE(platform::IsCp932LeadByte(static_cast<unsigned char>(byte)) ==
                 IsLead(static_cast<unsigned char>(byte)));
  }

  // CP932 in: the UTF-8 text goes back to CP932 and comes out as the same text again. (Bytes
  // need not repeat: CP932 has characters twice, as NEC and as IBM extensions.)
  if (const auto utf8 = platform::Cp932ToUtf8(text)) {
    FUZZ_REQUIRE(fuzz::IsWellFormedUtf8(*utf8));
    const auto cp932 = platform::Utf8ToCp932(*utf8);
    FUZZ_REQUIRE(cp932.has_value());
    FUZZ_REQUIRE(platform::Cp932ToUtf8(*cp932) == utf8);
  }
  // UTF-8 in: a name that converts to CP932 is the same name when it comes back, so a file
  // stored under the converted name is the file the user chose.
  if (const auto cp932 = platform::Utf8ToCp932(text)) {
    FUZZ_REQUIRE(fuzz::IsWellFormedUtf8(text));
    FUZZ_REQUIRE(platform::Cp932ToUtf8(*cp932) == std::optional<std::string>(text));
  }

  // The same bytes as UTF-16 units: kept lone surrogates come back unit for unit, replaced
  // ones leave only well-formed UTF-8; UTF-8 in goes out to the same text.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const std::string kept = platform::Utf8OfUtf16(units, platform::LoneSurrogates::Keep);
  FUZZ_REQUIRE(platform::Utf16OfUtf8(kept, platform::LoneSurrogates::Keep) == units);
  const std::string replaced = platform::Utf8OfUtf16(units, platform::LoneSurrogates::Replace);
  FUZZ_REQUIRE(fuzz::IsWellFormedUtf8(replaced));
  FUZZ_REQUIRE(kept == replaced || !fuzz::IsWellFormedUtf8(kept));
  const auto fromText = platform::Utf16OfUtf8(text, platform::LoneSurrogates::Replace);
  FUZZ_REQUIRE(fromText.has_value());
  if (fuzz::IsWellFormedUtf8(text)) {
    FUZZ_REQUIRE(platform::Utf16OfUtf8(text, platform::LoneSurrogates::Keep) == fromText);
    FUZZ_REQUIRE(platform::Utf8OfUtf16(*fromText, platform::LoneSurrogates::Replace) == text);
  }

  for (const char ch : {'\\', '"', '/', '\0'}) CheckSearches(text, ch);
  if (size > 0) CheckSearches(text, static_cast<char>(data[size - 1]));
  return 0;
}
