#include "document/config.h"

#include <cerrno>
#include <iostream>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace zelvan::config {

std::filesystem::path ConfigPathIn(const std::filesystem::path& folder) {
  return folder / platform::PathFromUtf8(kConfigFileName);
}

namespace {

// Settings that cannot be kept are said once a run for each file, on standard error: a user
// who starts the editor from a shell learns why it forgets; a message box at every change
// would be noise.
void ReportUnwritable(const std::filesystem::path& configPath, int error) {
  static std::mutex guard;
  static std::set<std::filesystem::path> reported;
  {
    const std::lock_guard lock(guard);
    if (!reported.insert(configPath).second) return;
  }
  std::cerr << "zelvan: the settings cannot be kept in "
            << (configPath.empty() ? std::string("any folder") : platform::Utf8OfPath(configPath))
            << " (" << std::error_code(error, std::generic_category()).message() << ")\n";
}

platform::WriteResult Write(const std::filesystem::path& configPath, Key key,
                            std::string_view value) {
  if (configPath.empty()) return {platform::WriteStatus::Failed, ENOENT};
  // The user's configuration folder may not exist before the first setting is kept.
  std::error_code ignored;
  std::filesystem::create_directories(configPath.parent_path(), ignored);
  return platform::WriteProfileText(configPath, key.section, key.name, value);
}

}  // namespace

std::string ReadText(const std::filesystem::path& configPath, Key key) {
  return platform::ProgramTextOfStored(
      platform::ReadProfileText(configPath, key.section, key.name));
}

int ReadInt(const std::filesystem::path& configPath, Key key, int defaultValue) {
  return platform::ReadProfileInt(configPath, key.section, key.name, defaultValue);
}

void WriteText(const std::filesystem::path& configPath, Key key, std::string_view value) {
  // A line break cannot stand in a value. Storing the empty text makes the next run forget the
  // value rather than keep an older one that names something else.
  const bool storable = value.find_first_of("\r\n") == std::string_view::npos;
  platform::WriteResult written = Write(configPath, key, storable ? value : "");
  // A file saved as UTF-16 holds text only: a path whose name is other bytes is forgotten the
  // same way.
  if (!written.ok() && written.error == EILSEQ) written = Write(configPath, key, "");
  if (!written.ok()) ReportUnwritable(configPath, written.error);
}

void WriteFlag(const std::filesystem::path& configPath, Key key, bool on) {
  WriteText(configPath, key, on ? "1" : "0");
}

std::filesystem::path ReadPath(const std::filesystem::path& configPath, Key key) {
  return platform::PathFromUtf8(ReadText(configPath, key));
}

void WritePath(const std::filesystem::path& configPath, Key key,
               const std::filesystem::path& value) {
  WriteText(configPath, key, platform::Utf8OfPath(value));
}

}  // namespace zelvan::config
