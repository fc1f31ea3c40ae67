/*
 * Turns a backup origin into a versioned "key=value" text record and reads such records back,
 * refusing anything malformed with a specific fault. Decoding splits lines, checks the header and
 * version, and fills one slot per known key from unescaped values. It then checks which keys the
 * road and kind require before OriginOf parses the values into a BackupOrigin. Encoding trims the
 * origin to what its road and kind keep, writes the lines, and decodes its own output, returning
 * nothing unless that reads back equal. The name tables are indexed by enum value, so their order
 * must follow the enums.
 */
#include "platform/backup_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace zelvan::platform {
namespace {

constexpr std::string_view kHeader = "zelvan-backup-origin ";
constexpr std::string_view kVersion = "1";

// The order here is the index into kKeyNames and into the decoder's array of values.
enum class Key { Road, Path, CardFolder, CardName, Kind, Edition, Time, Size };

constexpr std::array<std::string_view, 8> kKeyNames = {
    "road", "path", "card-folder", "card-name", "kind", "edition", "time", "size",
};

constexpr std::array<std::string_view, 2> kRoadNames = {"folder", "card"};
constexpr std::array<std::string_view, 3> kKindNames = {
    "startup-settings",
    "main-program",
    "character-record",
};

template <typename Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  // Exact, case-sensitive match; the position is the enum value, so "card" at index 1 gives
  // BackupRoad::Card.
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  return static_cast<Enum>(found - names.begin());
}

template <typename Enum, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, Enum value) {
  // at() throws for a value past the table, which is why EncodeBackupRecord checks road and kind
  // first.
  return names.at(static_cast<std::size_t>(value));
}

// '%' is escaped too, so a literal percent is never read back as the start of an escape.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!NeedsEscape(byte)) {
      out += c;
      continue;
    }
    char escape[4];
    // Four bytes hold "%XX" and its NUL; a tab becomes "%09" and '%' becomes "%25".
    std::snprintf(escape, sizeof escape, "%%%02X", byte);
    out += escape;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A value as written: control bytes only as escapes, and none of them a NUL.
std::optional<std::string> Unescaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    // Raw control bytes are refused; bytes of 0x80 and above pass, so UTF-8 text goes through
    // unchanged.
    if (byte < 0x20 || byte == 0x7F) return std::nullopt;
    if (byte != '%') {
      out += value[i];
      continue;
    }
    // An escape needs '%' and two more characters: in "ab%4", at i = 2 only two remain, so it is
    // refused.
    if (value.size() - i < 3) return std::nullopt;
    const int high = HexDigit(value[i + 1]);
    const int low = HexDigit(value[i + 2]);
    // "%00" is refused so no NUL enters a value; lowercase hex is accepted although Escaped writes
    // uppercase.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Digits only, without a sign or a leading zero, within the type.
template <typename Number>
std::optional<Number> PlainNumber(std::string_view text) {
  // "0" passes but "007" does not, so each number has one spelling and reads back as the same
  // text.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  // from_chars would take a leading '-' for a signed type; this check rules out negatives.
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value too big for the type, such as a size above 2^64 − 1, gives result_out_of_range and is
  // refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Where a field starts in the text, how many digits it has, which member it fills, and its
// inclusive range.
struct TimeField {
  std::size_t at;
  std::size_t digits;
  int LocalDateTime::*field;
  int lowest;
  int highest;
};

// "YYYY-MM-DD HH:MM:SS"; a leap second may show as :60.
constexpr std::array<TimeField, 6> kTimeFields = {{
    {0, 4, &LocalDateTime::year, 0, 9999},
    {5, 2, &LocalDateTime::month, 1, 12},
    {8, 2, &LocalDateTime::day, 1, 31},
    {11, 2, &LocalDateTime::hour, 0, 23},
    {14, 2, &LocalDateTime::minute, 0, 59},
    {17, 2, &LocalDateTime::second, 0, 60},
}};
constexpr std::string_view kTimeShape = "0000-00-00 00:00:00";

std::optional<LocalDateTime> ParseTime(std::string_view text) {
  // The shape check comes first so the field loop only ever sees digits; "2024-3-09 12:00:05"
  // fails on length.
  if (text.size() != kTimeShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digitWanted = kTimeShape[i] == '0';
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (digitWanted ? !digit : text[i] != kTimeShape[i]) return std::nullopt;
  }
  LocalDateTime time;
  for (const TimeField& f : kTimeFields) {
    int value = 0;
    for (std::size_t i = f.at; i < f.at + f.digits; ++i) value = value * 10 + (text[i] - '0');
    // A field outside its range, such as month 13 or hour 24, refuses the whole time.
    if (value < f.lowest || value > f.highest) return std::nullopt;
    time.*f.field = value;
  }
  return time;
}

std::string TimeText(const LocalDateTime& time) {
  // 64 bytes hold any int fields; out-of-range ones, such as a five-digit year, give text
  // ParseTime refuses, which the encoder's read-back catches.
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

// What the record keeps of an origin: only its own road's place, and an edition only for a
// main program.
BackupOrigin Kept(BackupOrigin origin) {
  // Decoding leaves the other road's fields empty, so clearing them here lets the read-back
  // comparison match.
  if (origin.place.road == BackupRoad::Folder) {
    origin.place.cardFolder.clear();
    origin.place.cardName.clear();
  } else {
    origin.place.localPath.clear();
  }
  // A decoded non-program has edition 0, the default.
  if (origin.content.kind != BackupKind::MainProgram) origin.content.edition = 0;
  return origin;
}

RecordDecoded Refused(RecordFault fault) { return {std::nullopt, fault}; }

// Called only after DecodeBackupRecord has seen road, kind, time and size, so those dereferences
// have values.
std::optional<BackupOrigin> OriginOf(const std::array<std::optional<std::string>, 8>& values) {
  const auto value = [&](Key key) -> const std::optional<std::string>& {
    return values[static_cast<std::size_t>(key)];
  };
  BackupOrigin origin;
  const auto road = FromName<BackupRoad>(kRoadNames, *value(Key::Road));
  const auto kind = FromName<BackupKind>(kKindNames, *value(Key::Kind));
  const auto time = ParseTime(*value(Key::Time));
  const auto size = PlainNumber<std::uint64_t>(*value(Key::Size));
  if (!road || !kind || !time || !size) return std::nullopt;
  origin.place.road = *road;
  origin.content.kind = *kind;
  origin.time = *time;
  origin.size = *size;

  if (origin.content.kind == BackupKind::MainProgram) {
    // A missing edition becomes "", which PlainNumber refuses, so the value must be 0 to
    // kBackupEditionCount − 1.
    const auto edition = PlainNumber<int>(value(Key::Edition).value_or(""));
    if (!edition || *edition >= kBackupEditionCount) return std::nullopt;
    origin.content.edition = *edition;
  }
  if (origin.place.road == BackupRoad::Folder) {
    origin.place.localPath = *value(Key::Path);
    if (origin.place.localPath.empty()) return std::nullopt;
  } else {
    origin.place.cardFolder = *value(Key::CardFolder);
    origin.place.cardName = *value(Key::CardName);
    // The card folder may be empty, meaning the card's root, but the name may not be, and it must
    // hold no '/'.
    if (origin.place.cardName.empty() || origin.place.cardName.find('/') != std::string::npos) {
      return std::nullopt;
    }
  }
  return origin;
}

}  // namespace

RecordDecoded DecodeBackupRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kLargestBackupRecord) return Refused(RecordFault::TooLarge);
  // A NUL anywhere refuses the whole record before any line is read.
  if (std::find(bytes.begin(), bytes.end(), std::uint8_t{0}) != bytes.end()) {
    return Refused(RecordFault::NulByte);
  }
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Each call consumes one line up to '\n' and drops a single trailing '\r'. The last line needs
  // no '\n'.
  const auto nextLine = [&rest] {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  };

  const std::string_view header = nextLine();
  if (!header.starts_with(kHeader)) return Refused(RecordFault::NotARecord);
  // "zelvan-backup-origin 2", or a trailing space after "1", gives UnknownVersion.
  if (header.substr(kHeader.size()) != kVersion) return Refused(RecordFault::UnknownVersion);

  std::array<std::optional<std::string>, 8> values;
  // A final '\n' leaves rest empty and ends the loop, but a blank line before the end has no '='
  // and gives BadLine.
  while (!rest.empty()) {
    const std::string_view line = nextLine();
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return Refused(RecordFault::BadLine);
    const auto key = FromName<Key>(kKeyNames, line.substr(0, equals));
    if (!key) return Refused(RecordFault::UnknownKey);
    auto& slot = values[static_cast<std::size_t>(*key)];
    // A key given twice is refused even when both values are the same.
    if (slot) return Refused(RecordFault::RepeatedKey);
    slot = Unescaped(line.substr(equals + 1));
    if (!slot) return Refused(RecordFault::BadValue);
  }

  const auto has = [&](Key key) { return values[static_cast<std::size_t>(key)].has_value(); };
  if (!has(Key::Road) || !has(Key::Kind) || !has(Key::Time) || !has(Key::Size)) {
    return Refused(RecordFault::MissingKey);
  }
  const auto road = FromName<BackupRoad>(kRoadNames, *values[static_cast<std::size_t>(Key::Road)]);
  const auto kind = FromName<BackupKind>(kKindNames, *values[static_cast<std::size_t>(Key::Kind)]);
  // Road and kind are read here because the key checks below depend on them; OriginOf reads them
  // again.
  if (!road || !kind) return Refused(RecordFault::BadValue);
  // Each road has its own place keys; one of the other road's would leave the place unclear.
  if (*road == BackupRoad::Folder) {
    if (has(Key::CardFolder) || has(Key::CardName)) return Refused(RecordFault::BadValue);
    if (!has(Key::Path)) return Refused(RecordFault::MissingKey);
  } else {
    if (has(Key::Path)) return Refused(RecordFault::BadValue);
    if (!has(Key::CardFolder) || !has(Key::CardName)) return Refused(RecordFault::MissingKey);
  }
  const bool program = *kind == BackupKind::MainProgram;
  // An edition must be present exactly for a main program.
  if (has(Key::Edition) != program) {
    return Refused(program ? RecordFault::MissingKey : RecordFault::BadValue);
  }

  std::optional<BackupOrigin> origin = OriginOf(values);
  if (!origin) return Refused(RecordFault::BadValue);
  // With an origin present the fault is not looked at; NotARecord only fills the field.
  return {std::move(origin), RecordFault::NotARecord};
}

std::optional<std::string> EncodeBackupRecord(const BackupOrigin& given) {
  // The enums may hold cast values beyond the tables; without this check NameOf would throw.
  if (static_cast<std::size_t>(given.place.road) >= kRoadNames.size() ||
      static_cast<std::size_t>(given.content.kind) >= kKindNames.size()) {
    return std::nullopt;
  }
  const BackupOrigin origin = Kept(given);
  const auto line = [](Key key, std::string_view value) {
    return std::string(NameOf(kKeyNames, key)) + "=" + Escaped(value) + "\n";
  };
  std::string text = std::string(kHeader) + std::string(kVersion) + "\n";
  text += line(Key::Road, NameOf(kRoadNames, origin.place.road));
  if (origin.place.road == BackupRoad::Folder) {
    text += line(Key::Path, origin.place.localPath);
  } else {
    text += line(Key::CardFolder, origin.place.cardFolder);
    text += line(Key::CardName, origin.place.cardName);
  }
  text += line(Key::Kind, NameOf(kKindNames, origin.content.kind));
  if (origin.content.kind == BackupKind::MainProgram) {
    text += line(Key::Edition, std::to_string(origin.content.edition));
  }
  text += line(Key::Time, TimeText(origin.time));
  text += line(Key::Size, std::to_string(origin.size));

  // Whatever would not read back as itself is not written: a record must never name another
  // place than the file's.
  const RecordDecoded back =
      DecodeBackupRecord({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  // This rejects an empty path, an edition of 8 or above or a negative one, a NUL (written "%00"
  // and refused on reading), or text over kLargestBackupRecord.
  if (!back.ok() || *back.origin != origin) return std::nullopt;
  return text;
}

}  // namespace zelvan::platform
