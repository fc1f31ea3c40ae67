// The two character record files on bytes alone.
#include "formats/chara/chara_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvan {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The record layouts written out again here: a wrong offset in the codec's table fails.
CharaValue Flag(bool initialised) { return {.kind = CharaKind::Flag, .decided = initialised}; }
// A character record not yet decided: the character keeps its default, so a decoded undecided
// record must leave it there whatever byte 1 held.
CharaValue Undecided() { return {.kind = CharaKind::Character}; }
CharaValue Decided(Character character) {
  return {.kind = CharaKind::Character, .decided = true, .character = character};
}

// The length alone picks the kind: one byte is a flag, eight bytes a character record, and any
// other length, empty included, is WrongLength. A flag byte must be 0 or 1. In eight bytes, any
// non-zero byte 0 means decided, and byte 1 then names the character 0 to 2, so {1, 3, ...} is
// BadCharacter.
TEST(DecodeChara, LengthChoosesTheRecordAndTheTableItsValues) {
  const struct {
    const char* what;
    Bytes record;
    std::optional<CharaValue> value;
    // Checked only for refused records; a case that decodes leaves it value-initialised.
    CharaError error;
  } cases[] = {
      {"flag 0", {0x00}, Flag(false), {}},
      {"flag 1", {0x01}, Flag(true), {}},
      {"flag 2", {0x02}, std::nullopt, CharaError::BadFlag},
      {"flag FF", {0xFF}, std::nullopt, CharaError::BadFlag},
      {"not decided, whatever byte 1 holds", {0, 9, 1, 2, 3, 4, 5, 6}, Undecided(), {}},
      {"mischievous", {1, 0, 0, 0, 0, 0, 0, 0}, Decided(Character::Mischievous), {}},
      {"normal", {1, 1, 0, 0, 0, 0, 0, 0}, Decided(Character::Normal), {}},
      {"any decided flag; bytes 2..7 unread",
       {5, 2, 9, 9, 9, 9, 9, 9},
       Decided(Character::Carefree),
       {}},
      {"character 3", {1, 3, 0, 0, 0, 0, 0, 0}, std::nullopt, CharaError::BadCharacter},
      {"empty", {}, std::nullopt, CharaError::WrongLength},
      {"2 bytes", {0, 0}, std::nullopt, CharaError::WrongLength},
      {"7 bytes", {1, 1, 0, 0, 0, 0, 0}, std::nullopt, CharaError::WrongLength},
      {"9 bytes", {1, 1, 0, 0, 0, 0, 0, 0, 0}, std::nullopt, CharaError::WrongLength},
  };
  for (const auto& c : cases) {
    const CharaDecoded decoded = DecodeChara(c.record);
    EXPECT_EQ(decoded.value, c.value) << c.what;
    // The error is compared only when no value is expected, so a successful decode may carry any
    // error value.
    if (!c.value) {
      EXPECT_EQ(decoded.error, c.error) << c.what;
    }
  }
}

// A flag writes one byte, 0 or 1. A character record always writes eight bytes: byte 0 the decided
// flag as 0 or 1, byte 1 the character number only when decided, and zeros after.
TEST(EncodeChara, WritesWholeRecordsOfTheirKind) {
  const struct {
    CharaValue value;
    Bytes record;
  } cases[] = {
      {Flag(false), {0x00}},
      {Flag(true), {0x01}},
      {Undecided(), {0, 0, 0, 0, 0, 0, 0, 0}},
      // The character is only stored once decided.
      {{.kind = CharaKind::Character, .decided = false, .character = Character::Carefree},
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {Decided(Character::Mischievous), {1, 0, 0, 0, 0, 0, 0, 0}},
      {Decided(Character::Normal), {1, 1, 0, 0, 0, 0, 0, 0}},
      {Decided(Character::Carefree), {1, 2, 0, 0, 0, 0, 0, 0}},
  };
  // Whole vectors are compared, so a record one byte short or long fails as well as a wrong byte.
  for (const auto& c : cases) EXPECT_EQ(EncodeChara(c.value), c.record);
}

}  // namespace
}  // namespace zelvan
