#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backups.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace zelvan::platform {
namespace {

constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
constexpr int kMaxSameSecond = 99;

// The place of a backup among those of its name: its time, then its number within the second
// (1 for the first, which has none in its name).
struct BackupName {
  std::string stamp;
  int number = 1;
  std::string name;

  friend bool operator<(const BackupName& a, const BackupName& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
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

std::string NameOf(const std::string& stamp, int number, std::string_view fileName) {
  std::string name = stamp;
  if (number > 1) name += "-" + std::to_string(number);
  name += "_";
  name += fileName;
  return name;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The backups of fileName among a folder's entries; anything else in the folder is left alone.
std::optional<BackupName> ParseName(std::string_view entry, std::string_view fileName) {
  const std::string suffix = "_" + std::string(fileName);
  if (entry.size() < kStampLength + suffix.size() || !entry.ends_with(suffix)) return std::nullopt;
  const std::string_view stamp = entry.substr(0, kStampLength);
  if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !AllDigits(stamp.substr(9))) {
    return std::nullopt;
  }
  BackupName parsed{std::string(stamp), 1, std::string(entry)};
  const std::string_view rest =
      entry.substr(kStampLength, entry.size() - kStampLength - suffix.size());
  if (rest.empty()) return parsed;
  if (rest.front() != '-' || !AllDigits(rest.substr(1))) return std::nullopt;
  const auto [end, error] =
      std::from_chars(rest.data() + 1, rest.data() + rest.size(), parsed.number);
  if (error != std::errc() || end != rest.data() + rest.size() || parsed.number < 2) {
    return std::nullopt;
  }
  return parsed;
}

std::vector<BackupName> BackupsOf(const fs::path& folder, std::string_view fileName) {
  std::vector<BackupName> backups;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (auto parsed = ParseName(Utf8OfPath(it->path().filename()), fileName)) {
      backups.push_back(std::move(*parsed));
    }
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

    std::vector<BackupName> backups = BackupsOf(folder, fileName);
    // Writing the same file again and again must not push the older, different copies out.
    if (!backups.empty() && HoldsBytes(folder / PathFromUtf8(backups.back().name), bytes)) {
      return BackupStatus::Unchanged;
    }
    const std::string stamp = Stamp(time);
    bool made = false;
    for (int number = 1; number <= kMaxSameSecond && !made; ++number) {
      const fs::path file = folder / PathFromUtf8(NameOf(stamp, number, fileName));
      if (fs::exists(file, error) || error) continue;
      if (!WriteWholeFile(file, bytes).ok()) return BackupStatus::Failed;
      made = true;
    }
    if (!made) return BackupStatus::Failed;

    // The oldest go, never the one just kept: a clock set back would otherwise make it the
    // oldest of all.
    std::size_t left = backups.size() + 1;
    for (const BackupName& old : backups) {
      if (left <= kBackupsKept) break;
      if (fs::remove(folder / PathFromUtf8(old.name), error)) --left;
    }
    return BackupStatus::Kept;
  } catch (...) {
    return BackupStatus::Failed;
  }
}

}  // namespace zelvan::platform
