#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "document/config_keys.h"

namespace zelvan::config {

// Zelvan.ini in the given folder (the executable's).
std::filesystem::path ConfigPathIn(const std::filesystem::path& folder);

// Key access on the configuration file. A write makes the file's folder when it is missing; a
// write that fails leaves the file as it was and is said once a run on standard error. A
// text the file cannot hold (a line break in it; bytes that are no UTF-8 in a file saved as
// UTF-16) is stored as the empty text. A stored text reads as the platform takes it
// (platform::ProgramTextOfStored).
std::string ReadText(const std::filesystem::path& configPath, Key key);
int ReadInt(const std::filesystem::path& configPath, Key key, int defaultValue);
void WriteText(const std::filesystem::path& configPath, Key key, std::string_view value);
void WriteFlag(const std::filesystem::path& configPath, Key key, bool on);  // "1" or "0"
// A path key: its text is the path in UTF-8.
std::filesystem::path ReadPath(const std::filesystem::path& configPath, Key key);
void WritePath(const std::filesystem::path& configPath, Key key,
               const std::filesystem::path& value);

}  // namespace zelvan::config
