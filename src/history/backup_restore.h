#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/editor_context.h"
#include "platform/backup_record.h"

namespace zelvan {

// The file now at a backup's place, for the comparison.
struct CurrentFile {
  enum class Status {
    Read,
    Missing,  // no file there: the folder or the card holds none of that name
    Failed,   // the place could not be read (the card's failure was shown as message 133)
  };
  Status status = Status::Failed;
  std::vector<std::uint8_t> bytes;  // what was read; empty unless Read
};

// Reads the file at place: a local read, or a download from the card with its progress window.
// A file longer than the editor reads of its kind is Failed: it is no file of that kind.
[[nodiscard]] CurrentFile ReadCurrentFile(const AppServices& services,
                                          const platform::BackupPlace& place,
                                          platform::BackupKind kind);

// The place as the user reads it: the local path, or the card's name for it.
[[nodiscard]] std::string PlaceText(const platform::BackupPlace& place);

enum class RestoreResult {
  Restored,   // the place holds bytes; the road's write message was shown
  Failed,     // nothing changed: the road's failure messages were shown
  Cancelled,  // the user answered No, or kept unsaved values that could not be written
};

// Puts bytes, a backup of origin that decodes, back at origin's place, through the road's
// ordinary write, which keeps a backup of what it replaces. main is the main window: values
// it holds unsaved are asked about first (message 116, as at a value-set switch), then the
// user confirms (message 170). On the card road the file is downloaded first, so its backup
// is what the card holds; a failed download changes nothing. When the place is the
// STARTUP.XML the editor holds, or its unsaved values were given up, the main window reads it
// again.
RestoreResult RestoreBackup(const EditorContext& main, const platform::BackupOrigin& origin,
                            std::span<const std::uint8_t> bytes);

}  // namespace zelvan
