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
// With the sequence and the stamp in front, a backup's name stays under the 255 bytes (on
// Windows UTF-16 units, never more than the bytes) a file name may have.
constexpr std::size_t kLongestNamePart = 200;
constexpr std::size_t kShortenedStem = 180;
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

// Every form a backup's name has had, told apart by what follows the leading digits: "_" after
// the sequence ("000042_20240309-153045_NAME"), "-" after the date of the older forms.
std::optional<BackupName> ParseBackupName(std::string_view entry) {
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

// The backups in the folder, oldest first. Temporaries a killed write left here go: each
// backup has a name of its own, so the next write would never clear them. A concurrent writer
// whose temporary goes fails its backup, never the robot file's write.
std::vector<BackupName> BackupsIn(const fs::path& folder) {
  std::vector<BackupName> backups;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    std::error_code kindError;
    if (detail::IsTemporaryName(name.native()) && it->is_regular_file(kindError) &&
        !it->is_symlink(kindError)) {
      fs::remove(it->path(), kindError);
      continue;
    }
    if (auto parsed = ParseBackupName(Utf8OfPath(name))) backups.push_back(std::move(*parsed));
  }
  std::sort(backups.begin(), backups.end());
  return backups;
}

bool HoldsBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const ReadResult read = ReadWholeFile(file, bytes.size());
  return read.ok() && !read.exceedsCapacity &&
         std::equal(read.bytes.begin(), read.bytes.end(), bytes.begin(), bytes.end());
}

}  // namespace

BackupStatus KeepBackup(const fs::path& folder, std::string_view fileName,
                        const LocalDateTime& time, std::span<const std::uint8_t> bytes) {
  try {
    const fs::path bare = PathFromUtf8(fileName);
    if (folder.empty() || fileName.empty() || bare.filename() != bare || fileName == "." ||
        fileName == "..") {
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
    if (!backups.empty() && HoldsBytes(folder / PathFromUtf8(backups.back().entry), bytes)) {
      return BackupStatus::Unchanged;
    }
    const std::string stamp = Stamp(time);
    bool made = false;
    for (int attempt = 0; attempt < kNameAttempts && !made; ++attempt) {
      const fs::path file = folder / PathFromUtf8(BackupFileName(++sequence, stamp, namePart));
      if (fs::exists(file, error) || error) continue;
      if (!WriteWholeFile(file, bytes).ok()) return BackupStatus::Failed;
      made = true;
    }
    if (!made) return BackupStatus::Failed;

    // The oldest by the order they were made go; the one just made, the newest, stays.
    std::size_t left = backups.size() + 1;
    for (const BackupName& old : backups) {
      if (left <= kBackupsKept) break;
      if (fs::remove(folder / PathFromUtf8(old.entry), error)) --left;
    }
    return BackupStatus::Kept;
  } catch (...) {
    return BackupStatus::Failed;
  }
}

}  // namespace zelvan::platform
