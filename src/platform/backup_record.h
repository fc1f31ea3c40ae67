#pragma once

// The record kept beside each backup: where the file came from, what it holds, when it was
// taken and how many bytes it has, so the backup can be told apart from one of another place
// and put back where it came from. Pure functions on bytes; the folder's rules are in backups.h.
//
// A record is UTF-8 text, one "key=value" line each, after a first line naming the format and
// its version:
//
//   zelvan-backup-origin 1
//   road=card
//   card-folder=ソラン/base
//   card-name=ソランmain0716.KPX
//   kind=main-program
//   edition=5
//   time=2024-03-09 12:00:05
//   size=154398
//
// The folder road has "path=" (the local path) instead of the card's two lines; "edition" is
// there for a main program only. In a value, a control byte and "%" are written "%XX".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"

namespace zelvan::platform {

enum class BackupRoad { Folder, Card };

enum class BackupKind { StartupSettings, MainProgram, CharacterRecord };

// Where a backed-up file lives. Two backups are of the same file only where their places are
// equal: STARTUP.XML on the card and STARTUP.XML in a folder are different files.
struct BackupPlace {
  BackupRoad road = BackupRoad::Folder;
  std::string localPath;   // the folder road: the file's path, UTF-8
  std::string cardFolder;  // the card road: "/" between folders, "" for the card's root
  std::string cardName;    // the card road: the file's name, UTF-8

  friend bool operator==(const BackupPlace&, const BackupPlace&) = default;
};

struct BackupContent {
  BackupKind kind = BackupKind::StartupSettings;
  int edition = 0;  // a main program only: the edition it was read as

  friend bool operator==(const BackupContent&, const BackupContent&) = default;
};

// Editions a record may name: those a main program is read as.
inline constexpr int kBackupEditionCount = 8;

struct BackupOrigin {
  BackupPlace place;
  BackupContent content;
  LocalDateTime time;
  std::uint64_t size = 0;  // the backup's bytes

  friend bool operator==(const BackupOrigin&, const BackupOrigin&) = default;
};

// A record is a few short lines; anything larger is no record of ours.
inline constexpr std::size_t kLargestBackupRecord = 16 * 1024;

// The record's text. Nothing when the origin cannot be read back as itself: no path or card
// name, a "/" in a card name, a NUL in any text, an edition out of range, a time field out of
// range, or a record that would exceed kLargestBackupRecord. The fields of the other road, and
// the edition of anything but a main program, are left out.
[[nodiscard]] std::optional<std::string> EncodeBackupRecord(const BackupOrigin& origin);

enum class RecordFault {
  TooLarge,        // more than kLargestBackupRecord bytes
  NulByte,         // a NUL anywhere: text never holds one
  NotARecord,      // the first line names no backup record
  UnknownVersion,  // a record of a version this program does not know
  BadLine,         // a line without "=", or an empty line
  UnknownKey,
  RepeatedKey,
  MissingKey,
  BadValue,  // a road, kind, number or time that does not read, a bad escape, a key of the
             // other road, an edition out of range or for anything but a main program
};

struct [[nodiscard]] RecordDecoded {
  std::optional<BackupOrigin> origin;
  RecordFault fault = RecordFault::NotARecord;  // when there is no origin
  bool ok() const { return origin.has_value(); }
};

// Reads a record; lines may end in "\r\n", and the last needs no line end.
RecordDecoded DecodeBackupRecord(std::span<const std::uint8_t> bytes);

}  // namespace zelvan::platform
