#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace zelvan::platform {

// INI files with the semantics of the Windows private-profile functions: a missing file or
// key gives the default, section and key names match case-insensitively, an integer is the
// leading decimal number of the value, and a write replaces one key's value in place
// (creating the file, section or key when needed) and keeps every other line byte for byte.
// Values are read whole, however long. A file is read and written in its own encoding: UTF-16
// after a UTF-16 byte-order mark (either byte order), else the bytes it holds.
std::string ReadProfileText(const std::filesystem::path& file, std::string_view section,
                            std::string_view key, std::string_view defaultValue = {});
int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int defaultValue);
// Says why when the file could not be written; the caller decides what the user hears. Also
// fails, with the file untouched, for a line break in any argument, a key holding '=' or a
// section holding ']' (EINVAL), for an existing file that could not be read whole (EIO), and
// for text that is no UTF-8 going into a UTF-16 file (EILSEQ).
[[nodiscard]] WriteResult WriteProfileText(const std::filesystem::path& file,
                                           std::string_view section, std::string_view key,
                                           std::string_view value);

}  // namespace zelvan::platform
