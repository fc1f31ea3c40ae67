#pragma once

// The system calls WriteWholeFile makes, behind an interface so tests can make one of them
// fail (no room for the temporary, a write that stops after N bytes) without a full disk.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/files.h"

namespace zelvan::platform::detail {

class WriteOps {
 public:
  virtual ~WriteOps() = default;
  // Opens an existing file for writing without changing it; where this fails, so does the write.
  virtual int OpenExisting(const char* path);
  // Creates a file without a name in folder; -1 and errno where the file system has none.
  virtual int CreateUnnamed(const char* folder, mode_t mode);
  // Gives a file made by CreateUnnamed a name; the name must not exist yet.
  virtual int Link(int fd, const char* path);
  // Creates a new file that must not exist yet (the temporary); -1 and errno on failure.
  virtual int CreateExclusive(const char* path, mode_t mode);
  // Opens the target itself for writing, creating it if needed, without truncating it.
  virtual int OpenInPlace(const char* path);
  // Sets aside room for size bytes without changing the file's length.
  virtual int Reserve(int fd, std::size_t size);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int SetOwner(int fd, uid_t owner, gid_t group);
  virtual int SetMode(int fd, mode_t mode);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Remove(const char* path);
};

WriteResult WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           WriteOps& ops);

}  // namespace zelvan::platform::detail
