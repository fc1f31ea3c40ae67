#pragma once

// The rules of WriteWholeFile (files.h), written once over the system's calls (file_ops.h):
// the temporary's names, clearing our own leftovers, which links may be written through, and
// leaving a file that already holds the bytes alone.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/file_ops.h"
#include "platform/files.h"

namespace zelvan::platform::detail {

WriteResult WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           FileOps& ops, LinkPolicy links = LinkPolicy::WithinFolder);

// Whether a name found in a folder is that of a temporary WriteWholeFile makes, whatever its
// target: a writer killed before its rename leaves one behind.
bool IsTemporaryName(const NativeName& name);

}  // namespace zelvan::platform::detail
