#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backups.h"

namespace zelvan {

// What a listed backup holds: its record's word, or, for a backup made before records, what
// the file name it was taken of tells (STARTUP.XML, a main program's name, the character
// files). Nothing for any other name.
[[nodiscard]] std::optional<platform::BackupContent> ContentOfBackup(
    const platform::BackupEntry& backup);

// The largest file of that kind the editor reads: a longer one is nothing it could put back.
[[nodiscard]] std::size_t LargestFileOf(platform::BackupKind kind);

// Whether bytes are a whole file of that content, as the editor reads one: every value set of a
// STARTUP.XML, a main program's options read as its edition, a character record. Only such a
// backup is compared or put back.
[[nodiscard]] bool DecodesAs(const platform::BackupContent& content,
                             std::span<const std::uint8_t> bytes);

// One line of what changed: an item, its value in the backup and in the file as it is now.
struct ComparisonRow {
  std::string item;
  std::string backup;
  std::string current;  // empty when there is no current file to compare with
  bool differs = false;

  friend bool operator==(const ComparisonRow&, const ComparisonRow&) = default;
};

struct Comparison {
  std::vector<ComparisonRow> rows;
  // A current file was given and decodes; otherwise the rows hold the backup's values alone.
  bool compared = false;
};

// The backup (which decodes as content) beside current, the file now at its place. A
// STARTUP.XML gives every servo of valueSet (0 origin, 1 lower limit, 2 upper limit) and the
// attenuator; a main program the options that differ, or every option when there is nothing to
// compare with; a character record its character.
[[nodiscard]] Comparison CompareBackup(const platform::BackupContent& content,
                                       std::span<const std::uint8_t> backup,
                                       std::optional<std::span<const std::uint8_t>> current,
                                       int valueSet);

}  // namespace zelvan
