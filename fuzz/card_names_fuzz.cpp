// The two encodings of names sent to the card, on any bytes and room: only well-formed UTF-8 is
// taken, the UTF-8 name goes out unchanged, and the percent form decodes back to the name's
// bytes, every byte as "%" and two upper-case digits, and fits the room given or is refused.
//
// Input: [room, 2 bytes][name].

#include <cstdint>
#include <string>

#include "card/card_names.h"
#include "fuzz_support.h"

namespace {

using namespace zelvan;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case digits are not what the card matches
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader input(std::span<const std::uint8_t>(data, size));
  const std::size_t room = input.U16();
  const std::string name(fuzz::AsText(input.Rest()));
  const bool wellFormed = fuzz::IsWellFormedUtf8(name);

  const std::optional<std::string> utf8 = card::EncodeCardNameUtf8(name);
  FUZZ_REQUIRE(utf8.has_value() == wellFormed);
  if (utf8) FUZZ_REQUIRE(*utf8 == name);

  const std::optional<card::PercentName> percent = card::EncodeCardNamePercent(name, room);
  const bool fits = room > 0 && 3 * name.size() + 1 <= room;
  FUZZ_REQUIRE(percent.has_value() == (wellFormed && fits));
  if (!percent) return 0;
  FUZZ_REQUIRE(percent->utf8Length == name.size());
  FUZZ_REQUIRE(percent->text.size() == 3 * name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::string_view part = std::string_view(percent->text).substr(3 * i, 3);
    FUZZ_REQUIRE(part[0] == '%');
    const int high = HexDigit(part[1]);
    const int low = HexDigit(part[2]);
    FUZZ_REQUIRE(high >= 0 && low >= 0);
    FUZZ_REQUIRE(static_cast<unsigned char>(name[i]) == high * 16 + low);
  }
  return 0;
}
