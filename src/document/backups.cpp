#include "document/backups.h"

#include <algorithm>
#include <string>

#include "platform/backups.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace zelvan {

namespace {

// A robot file is far smaller; a file this large is nothing a backup should copy.
constexpr std::size_t kLargestBackup = 16 * 1024 * 1024;

void Keep(const EditorDocument& document, const AppServices& services, std::string_view fileName,
          std::span<const std::uint8_t> replaced, std::span<const std::uint8_t> newBytes) {
  if (replaced.empty() ||
      std::equal(replaced.begin(), replaced.end(), newBytes.begin(), newBytes.end())) {
    return;
  }
  const auto folder = platform::BackupFolder(document.configPath.parent_path());
  (void)platform::KeepBackup(folder, fileName, services.clock.Now(), replaced);
}

void ForgetCardCopy(EditorDocument& document, std::string_view cardPath) {
  if (const auto stale = document.cardCopies.find(cardPath); stale != document.cardCopies.end()) {
    document.cardCopies.erase(stale);
  }
}

}  // namespace

void BackUpLocalFile(const EditorDocument& document, const AppServices& services,
                     const std::filesystem::path& file, std::span<const std::uint8_t> newBytes) {
  try {
    const platform::ReadResult read = platform::ReadWholeFile(file, kLargestBackup);
    if (!read.ok() || read.exceedsCapacity) return;
    Keep(document, services, platform::Utf8OfPath(file.filename()), read.bytes, newBytes);
  } catch (...) {
    // A backup never stands in the write's way.
  }
}

void BackUpCardCopy(const EditorDocument& document, const AppServices& services,
                    std::string_view cardPath, std::span<const std::uint8_t> newBytes) {
  try {
    const auto copy = document.cardCopies.find(cardPath);
    if (copy == document.cardCopies.end()) return;
    const std::size_t slash = cardPath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? cardPath : cardPath.substr(slash + 1);
    Keep(document, services, name, copy->second, newBytes);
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
                     std::string_view name, std::span<const std::uint8_t> bytes) {
  std::string cardPath(folder);
  if (!cardPath.empty()) cardPath += '/';
  cardPath += name;
  BackUpCardCopy(document, services, cardPath, bytes);
  const card::CardTransfer::CheckedUpload upload =
      services.Card().UploadAndReadBack(folder, name, bytes);
  switch (upload.holds) {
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
