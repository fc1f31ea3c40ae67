/*
 * Keeps what a robot-file write is about to replace, through platform::KeepBackup, in the backup
 * folder beside the configuration file. The folder road reads the file as it is now. The card road
 * has no cheap way to read the card, so it uses the copy kept in document.cardCopies, keyed by
 * CardPath of folder and name. UploadRobotFile ties the card road together: it backs up first,
 * then uploads and reads back, then updates the remembered copy from what the read-back showed.
 * Every failure here is swallowed, so the write itself always goes ahead.
 */
#include "document/backups.h"

#include <algorithm>
#include <string>

#include "platform/backups.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace zelvan {

namespace {

// A record names an edition the program format knows, and nothing else.
static_assert(platform::kBackupEditionCount == kEditionCount);

// Builds the key that cardCopies uses: the root folder "" with "性格.LOG" gives "性格.LOG", and "A/B"
// with "X" gives "A/B/X". RememberCardCopy callers must spell paths the same way, or the lookup
// misses.
std::string CardPath(std::string_view folder, std::string_view name) {
  std::string cardPath(folder);
  if (!cardPath.empty()) cardPath += '/';
  cardPath += name;
  return cardPath;
}

void Keep(const EditorDocument& document, const AppServices& services,
          const platform::BackupPlace& place, const platform::BackupContent& content,
          std::span<const std::uint8_t> replaced, std::span<const std::uint8_t> newBytes) {
  // An empty file has nothing to keep. The four-iterator std::equal also compares lengths, so a
  // write of identical bytes keeps nothing, but a longer or shorter one does.
  if (replaced.empty() ||
      std::equal(replaced.begin(), replaced.end(), newBytes.begin(), newBytes.end())) {
    return;
  }
  const auto folder = platform::BackupFolder(document.configPath.parent_path());
  (void)platform::KeepBackup(folder, place, content, services.clock.Now(), replaced);
}

void ForgetCardCopy(EditorDocument& document, std::string_view cardPath) {
  if (const auto stale = document.cardCopies.find(cardPath); stale != document.cardCopies.end()) {
    document.cardCopies.erase(stale);
  }
}

}  // namespace

void BackUpLocalFile(const EditorDocument& document, const AppServices& services,
                     const std::filesystem::path& file, std::span<const std::uint8_t> newBytes,
                     const platform::BackupContent& content) {
  try {
    const platform::ReadResult read = platform::ReadWholeFile(file, platform::kLargestBackup);
    // Only up to kLargestBackup bytes are read. A larger file is not backed up at all, rather than
    // kept cut short.
    if (!read.ok() || read.exceedsCapacity) return;
    // The whole path, so a restore finds the file whatever the working folder is then.
    std::error_code error;
    std::filesystem::path place = std::filesystem::absolute(file, error);
    // When the absolute path cannot be found, the path as given is still recorded.
    if (error) place = file;
    Keep(document, services,
         {.road = platform::BackupRoad::Folder,
          .localPath = platform::Utf8OfPath(place.lexically_normal())},
         content, read.bytes, newBytes);
  } catch (...) {
    // A backup never stands in the write's way.
  }
}

void BackUpCardCopy(const EditorDocument& document, const AppServices& services,
                    std::string_view folder, std::string_view name,
                    std::span<const std::uint8_t> newBytes,
                    const platform::BackupContent& content) {
  try {
    const auto copy = document.cardCopies.find(CardPath(folder, name));
    // With no download or upload remembered for this path, there is nothing to back up.
    if (copy == document.cardCopies.end()) return;
    Keep(document, services,
         {.road = platform::BackupRoad::Card,
          .cardFolder = std::string(folder),
          .cardName = std::string(name)},
         content, copy->second, newBytes);
  } catch (...) {
  }
}

void RememberCardCopy(EditorDocument& document, std::string_view cardPath,
                      std::span<const std::uint8_t> bytes) {
  try {
    document.cardCopies.insert_or_assign(std::string(cardPath),
                                         std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  } catch (...) {
    // Without memory for the copy, the next upload goes without a backup rather than keep a
    // stale one.
    ForgetCardCopy(document, cardPath);
  }
}

bool UploadRobotFile(EditorDocument& document, const AppServices& services, std::string_view folder,
                     std::string_view name, std::span<const std::uint8_t> bytes,
                     const platform::BackupContent& content) {
  const std::string cardPath = CardPath(folder, name);
  // This must run before the upload, because the upload replaces the remembered copy.
  BackUpCardCopy(document, services, folder, name, bytes, content);
  const card::CardTransfer::CheckedUpload upload =
      services.Card().UploadAndReadBack(folder, name, bytes);
  switch (upload.holds) {
    // The card kept its old bytes, so the remembered copy still matches it.
    case card::CardTransfer::CardHolds::Unchanged:
      break;
    case card::CardTransfer::CardHolds::Known:
      RememberCardCopy(document, cardPath, upload.readBack);
      break;
    case card::CardTransfer::CardHolds::Unknown:
      // A backup of bytes the card may no longer hold would pass for what a write replaced.
      ForgetCardCopy(document, cardPath);
      break;
  }
  return upload.written;
}

}  // namespace zelvan
