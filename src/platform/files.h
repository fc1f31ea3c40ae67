#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zelvan::platform {

enum class ReadStatus { Ok, NotFound, Failed };

struct [[nodiscard]] ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::vector<std::uint8_t> bytes;  // at most the capacity asked for
  bool exceedsCapacity = false;     // the file holds more bytes than were read
  bool ok() const { return status == ReadStatus::Ok; }
};

enum class CacheUse { Normal, Bypass };

// Reads a file from its first byte, up to capacity bytes. With CacheUse::Bypass the file's
// cached pages are dropped first (on Windows the read goes past the cache), so a file the
// robot just wrote on a card is read afresh. Anything but a regular file (a folder, a pipe, a
// device) is Failed.
[[nodiscard]] ReadResult ReadWholeFile(const std::filesystem::path& file, std::size_t capacity,
                                       CacheUse cache = CacheUse::Normal);

enum class WriteStatus {
  Ok,
  // The file, its folder or the mount refuses the write (EACCES, EPERM, EROFS; on Windows
  // access denied, write protection, and a file another program holds against writers).
  NotPermitted,
  NoSpace,  // the disk or the user's quota is full (ENOSPC, EDQUOT; the Windows equivalents)
  Failed,   // anything else: not a regular file, an I/O error, a missing folder
};

struct [[nodiscard]] WriteResult {
  WriteStatus status = WriteStatus::Failed;
  int error = 0;  // errno (on Windows GetLastError) of the step that failed; 0 when Ok
  bool ok() const { return status == WriteStatus::Ok; }
};

// Which symbolic links a write goes through. A robot file is written through a link only
// where the link names a file in its own folder, so a link cannot make the editor overwrite
// something outside the robot's folders. The editor's own settings file follows any link:
// settings folders are often links into a repository of the user's dotfiles.
enum class LinkPolicy { WithinFolder, Follow };

// Replaces a file's contents so that a crash leaves either the old or the new file: the new
// bytes go to a temporary file beside it (unnamed where the file system allows), are flushed,
// and the temporary is renamed over the target, taking over the target's permission bits (and
// its owner and group where this process may set them). On Windows the temporary takes the
// target's place through ReplaceFileW, which keeps the target's security and identity, and
// takes over its hidden, system and archive attributes; a read-only file is refused.
//
// The write fails wherever opening the existing file for writing would fail, so a file the
// user may not write is never replaced through its folder. The file is never written in place:
// where no temporary can be made (the folder refuses new files, the disk is full) the write
// fails. Every failure leaves the file as it was and no temporary behind. Bytes equal to the
// file's own are not written at all.
//
// A symbolic link is followed as links allows, and the file it names is replaced; the link
// stays. A link the policy does not allow is refused as NotPermitted. Anything but a regular
// file is refused.
[[nodiscard]] WriteResult WriteWholeFile(const std::filesystem::path& file,
                                         std::span<const std::uint8_t> bytes,
                                         LinkPolicy links = LinkPolicy::WithinFolder);

bool FileExists(const std::filesystem::path& file);

// The folder that holds the running executable.
std::filesystem::path ExecutableFolder();

}  // namespace zelvan::platform
