#include "document/config.h"

#include <cerrno>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace zelvan::config {

std::filesystem::path ConfigPathIn(const std::filesystem::path& folder) {
  return folder / platform::PathFromUtf8(kConfigFileName);
}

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
  const platform::WriteResult written =
      platform::WriteProfileText(configPath, key.section, key.name, storable ? value : "");
  // A file saved as UTF-16 holds text only: a path whose name is other bytes is forgotten the
  // same way.
  if (!written.ok() && written.error == EILSEQ) {
    (void)platform::WriteProfileText(configPath, key.section, key.name, "");
  }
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
