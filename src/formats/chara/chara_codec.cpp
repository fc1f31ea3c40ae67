/*
 * Converts between the robot's character or initialisation-flag record and a CharaValue.
 * DecodeChara lets the record's length pick the layout, then checks the decided byte and, for a
 * decided character record, the character byte. EncodeChara builds a zero-filled record of the
 * layout's size and sets only the bytes the value uses.
 */
#include "formats/chara/chara_codec.h"

namespace zelvan {

CharaDecoded DecodeChara(std::span<const std::uint8_t> record) {
  const std::optional<CharaKind> kind = CharaKindForLength(record.size());
  if (!kind) return {.error = CharaError::WrongLength};
  const CharaLayout& layout = LayoutOf(*kind);
  const std::uint8_t decided = record[layout.decidedOffset];

  if (*kind == CharaKind::Flag) {
    // In a character record any nonzero decided byte counts as decided, but a flag must be exactly
    // 0 or 1.
    if (decided > 1) return {.error = CharaError::BadFlag};
    return {.value = CharaValue{.kind = *kind, .decided = decided == 1}};
  }
  // An undecided record's character byte means nothing and is not looked at.
  if (decided == 0) return {.value = CharaValue{.kind = *kind}};
  const std::uint8_t character = record[layout.characterOffset];
  // Only 0 to 2 name a character; a decided record holding 3, for example, gives BadCharacter.
  if (character > static_cast<std::uint8_t>(Character::Carefree)) {
    return {.error = CharaError::BadCharacter};
  }
  return {.value = CharaValue{
              .kind = *kind, .decided = true, .character = static_cast<Character>(character)}};
}

std::vector<std::uint8_t> EncodeChara(const CharaValue& value) {
  const CharaLayout& layout = LayoutOf(value.kind);
  std::vector<std::uint8_t> record(layout.size, 0);
  if (!value.decided) return record;
  record[layout.decidedOffset] = 1;
  if (value.kind == CharaKind::Character) {
    record[layout.characterOffset] = static_cast<std::uint8_t>(value.character);
  }
  return record;
}

}  // namespace zelvan
