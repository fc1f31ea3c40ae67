#pragma once

// The system calls WriteWholeFile makes, behind an interface so tests can make one of them
// fail (a folder that refuses new files, a write that stops after N bytes) without a full disk.
// Each reports failure as the system does: INVALID_HANDLE_VALUE or false, and the error code
// in GetLastError.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/files.h"

namespace zelvan::platform::detail {

class WriteOps {
 public:
  virtual ~WriteOps() = default;
  // Opens an existing file for writing without changing it; where this fails, so does the write.
  virtual HANDLE OpenExisting(const wchar_t* path);
  // Creates a new file that must not exist yet (the temporary).
  virtual HANDLE CreateExclusive(const wchar_t* path);
  // Opens the target itself for writing, creating it if needed, without truncating it.
  virtual HANDLE OpenInPlace(const wchar_t* path);
  // Sets aside room for size bytes without changing the file's length.
  virtual bool Reserve(HANDLE file, std::uint64_t size);
  virtual bool Write(HANDLE file, const void* data, DWORD size, DWORD* written);
  // Gives the temporary the attributes of the file it replaces (hidden, system, archive).
  virtual bool SetAttributes(HANDLE file, DWORD attributes);
  virtual bool Flush(HANDLE file);
  virtual bool Close(HANDLE file);
  // Puts replacement in the place of target, which keeps its security and identity.
  virtual bool Replace(const wchar_t* target, const wchar_t* replacement);
  // Renames from to to, replacing to where it exists, and returns once that is on the disk.
  virtual bool Move(const wchar_t* from, const wchar_t* to);
  virtual bool Remove(const wchar_t* path);
};

WriteResult WriteWholeFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                           WriteOps& ops);

}  // namespace zelvan::platform::detail
