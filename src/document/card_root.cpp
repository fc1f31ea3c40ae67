/*
 * Finds the card root for a local file. Links are resolved, the file is matched against the
 * STARTUP.XML folder, and RobotCardRootOf then walks up looking for a STARTUP.XML in any letter
 * case. CardRootOf instead falls back to the volume root.
 */
#include "document/card_root.h"

#include <string>

#include "platform/volume.h"

namespace zelvan {

namespace fs = std::filesystem;

namespace {

fs::path RealPath(const fs::path& path) {
  std::error_code error;
  // When resolution fails, a lexically normalised path still comes back.
  fs::path real = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : real;
}

// The folder of STARTUP.XML, when realFile lies below it.
std::optional<fs::path> StartupFolderHolding(const fs::path& realFile,
                                             const fs::path& startupPath) {
  // A STARTUP.XML path with no folder part cannot hold anything.
  if (startupPath.parent_path().empty()) return std::nullopt;
  fs::path folder = RealPath(startupPath.parent_path());
  const fs::path relative = realFile.lexically_relative(folder);
  // An empty result means the paths share no root; a leading ".." means the file lies outside the
  // folder.
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  return folder;
}

bool IsStartupName(const fs::path& name) {
  std::u8string text = name.u8string();
  for (char8_t& ch : text) {
    // Only ASCII letters are folded; other bytes must match exactly.
    if (ch >= u8'a' && ch <= u8'z') ch = static_cast<char8_t>(ch - u8'a' + u8'A');
  }
  return text == u8"STARTUP.XML";
}

// The card's file system ignores case, so a copy may spell the name either way.
bool HoldsStartupFile(const fs::path& folder) {
  std::error_code error;
  // An error while listing a folder ends the scan, so an unreadable folder counts as holding no
  // STARTUP.XML.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (IsStartupName(entry->path().filename()) && entry->is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace

fs::path CardRootOf(const fs::path& file, const fs::path& startupPath) {
  const fs::path real = RealPath(file);
  if (auto folder = StartupFolderHolding(real, startupPath)) return *folder;
  return platform::VolumeRootOf(real);
}

std::optional<fs::path> RobotCardRootOf(const fs::path& file, const fs::path& startupPath) {
  const fs::path real = RealPath(file);
  if (auto folder = StartupFolderHolding(real, startupPath)) return folder;
  for (fs::path folder = real.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (HoldsStartupFile(folder)) return folder;
    // The parent of a root is the root itself, so the loop stops there.
    if (folder == folder.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace zelvan
