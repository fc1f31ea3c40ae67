#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelvan {

// The robot keeps either its character (an 8-byte record) or only an initialisation flag (a
// 1-byte record). The two are told apart by their length alone, never by the file's name.
enum class CharaKind { Character, Flag };

enum class Character : std::uint8_t { Mischievous = 0, Normal = 1, Carefree = 2 };

struct CharaLayout {
  std::size_t size;
  std::size_t decidedOffset;    // 0: not decided (not initialised); anything else: decided
  std::size_t characterOffset;  // character records only
};

inline constexpr CharaLayout kCharacterLayout{8, 0, 1};
inline constexpr CharaLayout kFlagLayout{1, 0, 0};

constexpr const CharaLayout& LayoutOf(CharaKind kind) {
  return kind == CharaKind::Character ? kCharacterLayout : kFlagLayout;
}

// The record kind a file of this many bytes holds; nothing for any other length.
constexpr std::optional<CharaKind> CharaKindForLength(std::size_t length) {
  if (length == kCharacterLayout.size) return CharaKind::Character;
  if (length == kFlagLayout.size) return CharaKind::Flag;
  return std::nullopt;
}

struct CharaValue {
  CharaKind kind = CharaKind::Character;
  bool decided = false;                          // a flag record: initialised
  Character character = Character::Mischievous;  // a decided character record only

  friend bool operator==(const CharaValue&, const CharaValue&) = default;
};

enum class CharaError {
  WrongLength,   // neither record size
  BadCharacter,  // a decided character record naming no known character
  BadFlag,       // a flag other than 0 or 1
};

struct CharaDecoded {
  std::optional<CharaValue> value;
  CharaError error = CharaError::WrongLength;  // when value is empty

  bool ok() const { return value.has_value(); }
};

// Decodes a whole record; its length chooses the kind.
[[nodiscard]] CharaDecoded DecodeChara(std::span<const std::uint8_t> record);

// The record's bytes, as many as its kind holds. Bytes the record does not use are 0, and a
// decided flag is always written as 1, whatever value was read.
[[nodiscard]] std::vector<std::uint8_t> EncodeChara(const CharaValue& value);

}  // namespace zelvan
