#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/backups.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/safe_write.h"

namespace fs = std::filesystem;

namespace zelvan::platform {
namespace {

constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
constexpr int kSequenceDigits = 6;
constexpr int kNameAttempts = 100;
// With the sequence and the stamp in front, and the record's suffix and a write's temporary
// around it ("." + name + ".zelvan-tmp." + 8), a name stays under the 255 bytes (on Windows
// UTF-16 units, never more than the bytes) a file name may have: a record that could not be
// written would leave its backup impossible to put back.
constexpr std::size_t kLongestNamePart = 180;
constexpr std::size_t kShortenedStem = 150;
constexpr std::size_t kLongestKeptExtension = 8;

// A backup's place among those of its name. Backups named before the sequence
// ("YYYYMMDD-HHMMSS_NAME", "YYYYMMDD-HHMMSS-N_NAME") have sequence 0: they are older than any
// with one, and in the order of their time and number among themselves.
struct BackupName {
  std::uint64_t sequence = 0;
  std::string stamp;
  int number = 1;
  std::string namePart;  // the file's name as it stands in the backup's name
  std::string entry;

  friend bool operator<(const BackupName& a, const BackupName& b) {
    return std::tie(a.sequence, a.stamp, a.number) < std::tie(b.sequence, b.stamp, b.number);
  }
};

std::string Stamp(const LocalDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  std::string stamp = text;
  // A clock with fields out of range still gives a name of the usual shape.
  stamp.resize(kStampLength, '0');
  return stamp;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

LocalDateTime TimeOfStamp(std::string_view stamp) {
  const auto field = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (const char c : stamp.substr(at, length)) value = value * 10 + (c - '0');
    return value;
  };
  return {field(0, 4), field(4, 2), field(6, 2), field(9, 2), field(11, 2), field(13, 2)};
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsStamp(std::string_view text) {
  return text.size() == kStampLength && AllDigits(text.substr(0, 8)) && text[8] == '-' &&
         AllDigits(text.substr(9));
}

template <typename Number>
bool ParseNumber(std::string_view digits, Number& value) {
  if (!AllDigits(digits)) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

// Case aside, as Windows compares names.
bool EndsWithRecordSuffix(std::string_view name) {
  if (name.size() < kBackupRecordSuffix.size()) return false;
  const std::string_view end = name.substr(name.size() - kBackupRecordSuffix.size());
  return std::equal(end.begin(), end.end(), kBackupRecordSuffix.begin(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
  });
}

// Every form a backup's name has had, told apart by what follows the leading digits: "_" after
// the sequence ("000042_20240309-153045_NAME"), "-" after the date of the older forms.
std::optional<BackupName> ParseBackupName(std::string_view entry) {
  if (EndsWithRecordSuffix(entry)) return std::nullopt;
  const std::size_t digits = std::find_if_not(entry.begin(), entry.end(), IsDigit) - entry.begin();
  if (digits == entry.size()) return std::nullopt;
  BackupName parsed;
  parsed.entry = entry;
  if (entry[digits] == '_') {
    const std::string_view rest = entry.substr(digits + 1);
    if (!ParseNumber(entry.substr(0, digits), parsed.sequence) || parsed.sequence == 0 ||
        rest.size() < kStampLength + 2 || !IsStamp(rest.substr(0, kStampLength)) ||
        rest[kStampLength] != '_') {
      return std::nullopt;
    }
    parsed.stamp = rest.substr(0, kStampLength);
    parsed.namePart = rest.substr(kStampLength + 1);
    return parsed;
  }
  if (digits != 8 || entry.size() < kStampLength + 2 || !IsStamp(entry.substr(0, kStampLength))) {
    return std::nullopt;
  }
  parsed.stamp = entry.substr(0, kStampLength);
  std::string_view rest = entry.substr(kStampLength);
  if (rest.front() == '-') {
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos ||
        !ParseNumber(rest.substr(1, underscore - 1), parsed.number) || parsed.number < 2) {
      return std::nullopt;
    }
    rest = rest.substr(underscore);
  }
  if (rest.size() < 2 || rest.front() != '_') return std::nullopt;
  parsed.namePart = rest.substr(1);
  return parsed;
}

std::string BackupFileName(std::uint64_t sequence, const std::string& stamp,
                           std::string_view namePart) {
  std::string number = std::to_string(sequence);
  if (number.size() < kSequenceDigits) number.insert(0, kSequenceDigits - number.size(), '0');
  return number + "_" + stamp + "_" + std::string(namePart);
}

// The file's name as it stands in its backups' names. A name too long for that is cut on a
// character's first byte, and a hash of the whole name keeps it apart from others cut alike;
// a short extension stays, so the kind of file still shows.
std::string NamePart(std::string_view fileName) {
  if (fileName.size() <= kLongestNamePart) return std::string(fileName);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : fileName) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string_view extension;
  if (const std::size_t dot = fileName.rfind('.');
      dot != std::string_view::npos && fileName.size() - dot <= kLongestKeptExtension) {
    extension = fileName.substr(dot);
  }
  std::size_t cut = kShortenedStem;
  while (cut > 0 && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80) --cut;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(fileName.substr(0, cut)) + "~" + hex + std::string(extension);
}

fs::path RecordOf(const fs::path& folder, const BackupName& backup) {
  return folder / PathFromUtf8(backup.entry + std::string(kBackupRecordSuffix));
}

// Our own leftovers go only where they are plain files: a link or folder of that name is the
// user's.
void RemoveLeftover(const fs::directory_entry& entry) {
  std::error_code error;
  if (entry.is_regular_file(error) && !entry.is_symlink(error)) fs::remove(entry.path(), error);
}

// The backups in the folder, oldest first. Temporaries a killed write left here go: each
// backup has a name of its own, so the next write would never clear them. So do records whose
// backup is gone (pruning that stopped between the two). A backup is written before its
// record, so a concurrent writer's new record always has its backup. A concurrent writer
// whose temporary goes fails its backup, never the robot file's write.
std::vector<BackupName> BackupsIn(const fs::path& folder) {
  std::vector<BackupName> backups;
  std::vector<std::pair<fs::directory_entry, std::string>> records;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    if (detail::IsTemporaryName(name.native())) {
      RemoveLeftover(*it);
      continue;
    }
    const std::string text = Utf8OfPath(name);
    if (EndsWithRecordSuffix(text)) {
      records.emplace_back(*it, text.substr(0, text.size() - kBackupRecordSuffix.size()));
    } else if (auto parsed = ParseBackupName(text)) {
      backups.push_back(std::move(*parsed));
    }
  }
  for (const auto& record : records) {
    const std::string& backupName = record.second;
    const bool orphan = ParseBackupName(backupName) &&
                        std::none_of(backups.begin(), backups.end(), [&](const BackupName& backup) {
                          return backup.entry == backupName;
                        });
    if (orphan) RemoveLeftover(record.first);
  }
  std::sort(backups.begin(), backups.end());
  return backups;
}

std::string FileNameOf(const BackupPlace& place) {
  if (place.road == BackupRoad::Card) return place.cardName;
  return Utf8OfPath(PathFromUtf8(place.localPath).filename());
}

// The backup's origin, where its record decodes and fits it: the record names a file of the
// backup's name, and the backup has the size it had when it was made.
std::optional<BackupOrigin> OriginOf(const fs::path& folder, const BackupName& backup,
                                     std::uint64_t size) {
  const ReadResult read = ReadWholeFile(RecordOf(folder, backup), kLargestBackupRecord + 1);
  if (!read.ok() || read.exceedsCapacity) return std::nullopt;
  RecordDecoded decoded = DecodeBackupRecord(read.bytes);
  if (!decoded.ok() || decoded.origin->size != size ||
      NamePart(FileNameOf(decoded.origin->place)) != backup.namePart) {
    return std::nullopt;
  }
  return std::move(decoded.origin);
}

std::optional<std::uint64_t> SizeOf(const fs::path& file) {
  std::error_code error;
  const fs::directory_entry entry(file, error);
  if (error || entry.is_symlink(error) || !entry.is_regular_file(error)) return std::nullopt;
  const std::uintmax_t size = entry.file_size(error);
  if (error) return std::nullopt;
  return size;
}

bool HoldsBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const ReadResult read = ReadWholeFile(file, bytes.size());
  return read.ok() && !read.exceedsCapacity &&
         std::equal(read.bytes.begin(), read.bytes.end(), bytes.begin(), bytes.end());
}

// Whether the newest backup from place already holds bytes. Backups of the same name from
// other places, and those whose place is unknown, are other files.
bool NewestFromPlaceHolds(const fs::path& folder, const std::vector<BackupName>& backups,
                          const BackupPlace& place, std::span<const std::uint8_t> bytes) {
  for (auto backup = backups.rbegin(); backup != backups.rend(); ++backup) {
    const fs::path file = folder / PathFromUtf8(backup->entry);
    const auto size = SizeOf(file);
    const auto origin = size ? OriginOf(folder, *backup, *size) : std::nullopt;
    if (origin && origin->place == place) return HoldsBytes(file, bytes);
  }
  return false;
}

}  // namespace

BackupStatus KeepBackup(const fs::path& folder, const BackupPlace& place,
                        const BackupContent& content, const LocalDateTime& time,
                        std::span<const std::uint8_t> bytes) {
  try {
    const std::string fileName = FileNameOf(place);
    const fs::path bare = PathFromUtf8(fileName);
    if (folder.empty() || fileName.empty() || bare.filename() != bare || fileName == "." ||
        fileName == ".." || EndsWithRecordSuffix(fileName) ||
        (place.road == BackupRoad::Card && place.cardName.find('/') != std::string::npos)) {
      return BackupStatus::Failed;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return BackupStatus::Failed;

    const std::vector<BackupName> all = BackupsIn(folder);
    // The sequence runs over the whole folder, so it goes on past a file whose backups are gone.
    std::uint64_t sequence = 0;
    for (const BackupName& backup : all) sequence = std::max(sequence, backup.sequence);
    const std::string namePart = NamePart(fileName);
    std::vector<BackupName> backups;
    std::copy_if(all.begin(), all.end(), std::back_inserter(backups),
                 [&](const BackupName& backup) { return backup.namePart == namePart; });

    // Writing the same file again and again must not push the older, different copies out.
    if (NewestFromPlaceHolds(folder, backups, place, bytes)) return BackupStatus::Unchanged;

    const std::string stamp = Stamp(time);
    std::optional<BackupName> made;
    for (int attempt = 0; attempt < kNameAttempts && !made; ++attempt) {
      BackupName name{.sequence = ++sequence, .stamp = stamp, .namePart = namePart};
      name.entry = BackupFileName(name.sequence, stamp, namePart);
      const fs::path file = folder / PathFromUtf8(name.entry);
      if (fs::exists(file, error) || error) continue;
      if (!WriteWholeFile(file, bytes).ok()) return BackupStatus::Failed;
      made = std::move(name);
    }
    if (!made) return BackupStatus::Failed;
    const BackupOrigin origin{place, content, time, bytes.size()};
    if (const auto record = EncodeBackupRecord(origin)) {
      (void)WriteWholeFile(RecordOf(folder, *made),
                           {reinterpret_cast<const std::uint8_t*>(record->data()), record->size()});
    }

    // The oldest by the order they were made go, each with its record; the one just made, the
    // newest, stays.
    std::size_t left = backups.size() + 1;
    for (const BackupName& old : backups) {
      if (left <= kBackupsKept) break;
      if (!fs::remove(folder / PathFromUtf8(old.entry), error)) continue;
      --left;
      fs::remove(RecordOf(folder, old), error);
    }
    return BackupStatus::Kept;
  } catch (...) {
    return BackupStatus::Failed;
  }
}

std::vector<BackupEntry> ListBackups(const fs::path& folder) {
  std::vector<BackupEntry> list;
  try {
    std::vector<BackupName> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const fs::path name = it->path().filename();
      if (detail::IsTemporaryName(name.native())) continue;
      if (auto parsed = ParseBackupName(Utf8OfPath(name))) names.push_back(std::move(*parsed));
    }
    // Newest first; two older-form backups of one time and number by their names, so the
    // order never depends on the folder's.
    std::sort(names.begin(), names.end(), [](const BackupName& a, const BackupName& b) {
      return std::tie(b, b.entry) < std::tie(a, a.entry);
    });
    for (const BackupName& name : names) {
      BackupEntry entry;
      entry.path = folder / PathFromUtf8(name.entry);
      const auto size = SizeOf(entry.path);
      if (!size) continue;
      entry.sequence = name.sequence;
      entry.time = TimeOfStamp(name.stamp);
      entry.size = *size;
      entry.origin = OriginOf(folder, name, *size);
      entry.fileName = entry.origin ? FileNameOf(entry.origin->place) : name.namePart;
      list.push_back(std::move(entry));
    }
  } catch (...) {
    // What was listed before memory ran out is still true.
  }
  return list;
}

BackupBytes ReadBackup(const BackupEntry& backup) {
  try {
    ReadResult read = ReadWholeFile(backup.path, kLargestBackup);
    if (read.status == ReadStatus::NotFound) return {BackupReadStatus::NotFound, {}};
    if (!read.ok()) return {BackupReadStatus::Failed, {}};
    if (read.exceedsCapacity) return {BackupReadStatus::TooLarge, {}};
    if (backup.origin && backup.origin->size != read.bytes.size()) {
      return {BackupReadStatus::Altered, {}};
    }
    return {BackupReadStatus::Ok, std::move(read.bytes)};
  } catch (...) {
    return {BackupReadStatus::Failed, {}};
  }
}

}  // namespace zelvan::platform
