// The two character record files, any bytes of any length: the length alone picks the kind,
// only a record's own bytes are read, and a value written reads back as itself in a record of
// its kind's size.

#include <cstdint>
#include <vector>

#include "formats/chara/chara_codec.h"
#include "fuzz_support.h"

namespace {

using namespace zelvan;

// What the robot's records mean, written out here on their own: byte 0 says whether the
// character was decided (a flag: 0 or 1 only), byte 1 of the 8-byte record names it (0..2).
std::optional<CharaValue> Meaning(std::span<const std::uint8_t> record) {
  if (record.size() == 1) {
    if (record[0] > 1) return std::nullopt;
    return CharaValue{.kind = CharaKind::Flag, .decided = record[0] == 1};
  }
  if (record.size() != 8) return std::nullopt;
  if (record[0] == 0) return CharaValue{.kind = CharaKind::Character};
  if (record[1] > 2) return std::nullopt;
  return CharaValue{
      .kind = CharaKind::Character, .decided = true, .character = Character{record[1]}};
}

void CheckRoundTrip(const CharaValue& value) {
  const std::vector<std::uint8_t> record = EncodeChara(value);
  FUZZ_REQUIRE(record.size() == (value.kind == CharaKind::Flag ? 1u : 8u));
  const fuzz::ExactBuffer exact(record);
  const CharaDecoded back = DecodeChara(exact.span());
  FUZZ_REQUIRE(back.ok());
  CharaValue expected = value;
  // Only a decided character record names a character.
  if (!expected.decided || expected.kind == CharaKind::Flag) {
    expected.character = Character::Mischievous;
  }
  FUZZ_REQUIRE(*back.value == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ExactBuffer record(std::span<const std::uint8_t>(data, size));
  const CharaDecoded decoded = DecodeChara(record.span());
  const std::optional<CharaValue> meaning = Meaning(record.span());
  FUZZ_REQUIRE(decoded.ok() == meaning.has_value());
  if (decoded.ok()) {
    FUZZ_REQUIRE(*decoded.value == *meaning);
    CheckRoundTrip(*decoded.value);
  } else if (size != 1 && size != 8) {
    FUZZ_REQUIRE(decoded.error == CharaError::WrongLength);
  }

  // Every value, including the ones no file above produced.
  if (size > 0) {
    const std::uint8_t bits = data[0];
    CheckRoundTrip({.kind = (bits & 1) ? CharaKind::Flag : CharaKind::Character,
                    .decided = (bits & 2) != 0,
                    .character = Character{static_cast<std::uint8_t>((bits >> 2) % 3)}});
  }
  return 0;
}
