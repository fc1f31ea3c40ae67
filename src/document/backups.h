#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "document/app_services.h"
#include "document/editor_document.h"
#include "platform/backup_record.h"

namespace zelvan {

// Keeps what a write of a robot file (STARTUP.XML, a main program, a character record) is
// about to replace, in the backup folder (platform::BackupFolder), so a write that went wrong
// can be undone, with a record of its place and of what it holds (content: the kind, and a
// main program's edition). Nothing here ever stops the write: a backup that cannot be kept is
// passed over. Nothing is kept when the write would not change the bytes.

// The folder road: the file's content as it is now, just before newBytes replace it.
void BackUpLocalFile(const EditorDocument& document, const AppServices& services,
                     const std::filesystem::path& file, std::span<const std::uint8_t> newBytes,
                     const platform::BackupContent& content);

// The card road: the card's copy of name in folder ("/" between folders, "" for the root) as
// it was last downloaded or uploaded.
void BackUpCardCopy(const EditorDocument& document, const AppServices& services,
                    std::string_view folder, std::string_view name,
                    std::span<const std::uint8_t> newBytes, const platform::BackupContent& content);

// Remembers bytes as what the card holds at cardPath ("/" between folders): after a download,
// and after an upload the card took.
void RememberCardCopy(EditorDocument& document, std::string_view cardPath,
                      std::span<const std::uint8_t> bytes);

// The card road's whole write of a robot file: the card's last copy is kept as a backup, bytes
// are uploaded as name in folder and read back, and what the read-back showed is remembered
// as the card's copy (forgotten when it could not tell). True when the card holds bytes.
// Failures were shown as message 133; the caller adds its own write message.
bool UploadRobotFile(EditorDocument& document, const AppServices& services, std::string_view folder,
                     std::string_view name, std::span<const std::uint8_t> bytes,
                     const platform::BackupContent& content);

}  // namespace zelvan
