#pragma once

// The calls the safe write (safe_write.h) makes of the operating system, one implementation
// per system. The write's rules know nothing else of the system, so a test can make any one
// call fail (no room for the temporary, a write that stops after N bytes) without a full disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zelvan::platform::detail {

// errno, or on Windows GetLastError's code; 0 for success.
using SystemError = int;

// A file descriptor or a Windows HANDLE; both systems use -1 for none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What an error means to the write's rules.
enum class ErrorKind {
  Other,
  NotFound,      // no file of that name
  Exists,        // the new name is taken
  Interrupted,   // a signal came in: the call is simply made again
  NoSpace,       // the disk or the user's quota is full
  Denied,        // the folder or file refuses this user
  NotPermitted,  // refused for another reason: a read-only medium, a file another program holds
};

// The system's codes for the failures the write's rules name themselves.
struct ReasonCodes {
  SystemError noPath;      // an empty path
  SystemError isFolder;    // a folder where the file should be
  SystemError notRegular;  // a pipe, a device, anything but a file
  SystemError noProgress;  // a write that moved nothing and reported nothing
  SystemError noFreeName;  // every name tried for the temporary was taken
  SystemError outOfMemory;
  SystemError unexplained;       // a call failed without saying why
  SystemError linkLeavesFolder;  // a robot file's link names a file in another folder
};

// What a failed Replace left at the target's name.
enum class ReplaceLeft {
  TargetAsItWas,     // the temporary may go; the old file is whole
  NoTarget,          // the old file went meanwhile: the temporary takes its name as a new file
  TargetMovedAside,  // the system moved the old file away first: the temporary is all there is
};

enum class PathKind { File, Folder, Other };

struct Looked {
  SystemError error = 0;  // 0 when the path names something
  PathKind kind = PathKind::File;
};

struct Opened {
  FileHandle file = kNoFile;
  SystemError error = 0;  // when file is kNoFile
};

struct Moved {
  std::size_t bytes = 0;
  SystemError error = 0;  // 0 unless the call failed
};

// What the file being replaced is, and what its replacement takes over from it: the
// permission bits, owner and group on POSIX; the attributes on Windows.
struct ExistingFile {
  std::uint64_t size = 0;
  std::uint32_t mode = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

using NativeName = std::filesystem::path::string_type;

class FileOps {
 public:
  virtual ~FileOps() = default;

  virtual ErrorKind KindOf(SystemError error) const = 0;
  virtual const ReasonCodes& Codes() const = 0;
  virtual ReplaceLeft AfterFailedReplace(SystemError error) const = 0;

  // The file a chain of links names, so a write replaces that file and leaves the links.
  virtual std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& file,
                                                            SystemError& error) = 0;
  virtual Looked Look(const std::filesystem::path& file) = 0;
  // The plain files (no folder, no link) in folder whose names start with prefix.
  virtual std::vector<NativeName> PlainFilesStartingWith(const std::filesystem::path& folder,
                                                         const NativeName& prefix) = 0;
  virtual void FillRandom(std::span<std::uint8_t> noise) = 0;

  virtual Opened OpenForReading(const std::filesystem::path& file) = 0;
  virtual Moved Read(FileHandle file, std::span<std::uint8_t> into) = 0;

  // Opens an existing file for writing without changing it; where this fails, so does the write.
  virtual Opened OpenExisting(const std::filesystem::path& file) = 0;
  // The open file's facts; nothing when it is no regular file.
  virtual std::optional<ExistingFile> Examine(FileHandle file) = 0;
  // A file without a name in folder, where the file system has such files. replacing: the
  // file is to replace an existing one, so it stays private until it takes over the target's
  // permission bits.
  virtual Opened CreateUnnamed(const std::filesystem::path& folder, bool replacing) = 0;
  // Gives a file made by CreateUnnamed a name, which must not exist yet.
  virtual SystemError Link(FileHandle file, const std::filesystem::path& name) = 0;
  // A new file that must not exist yet (the temporary).
  virtual Opened CreateExclusive(const std::filesystem::path& file, bool replacing) = 0;
  virtual Moved Write(FileHandle file, std::span<const std::uint8_t> bytes) = 0;
  // Gives the temporary what it takes over from the file it replaces.
  virtual SystemError TakeOver(FileHandle file, const ExistingFile& target) = 0;
  virtual SystemError Flush(FileHandle file) = 0;
  virtual SystemError Close(FileHandle file) = 0;
  // Puts the closed temporary in the place of an existing target, keeping what the system
  // keeps of the target's identity.
  virtual SystemError Replace(const std::filesystem::path& temporary,
                              const std::filesystem::path& target) = 0;
  // Gives the closed temporary the target's name, where no target is in the way.
  virtual SystemError Move(const std::filesystem::path& temporary,
                           const std::filesystem::path& target) = 0;
  // Makes a name change in folder last through a power cut, where the system needs telling.
  virtual void SyncFolder(const std::filesystem::path& folder) = 0;
  virtual SystemError Remove(const std::filesystem::path& file) = 0;
};

// This system's calls.
FileOps& SystemFileOps();

// Closes a handle when the scope ends; for handles only read or looked through.
class CloseOnExit {
 public:
  explicit CloseOnExit(FileHandle file, FileOps& ops = SystemFileOps()) : ops_(ops), file_(file) {}
  ~CloseOnExit() {
    if (file_ != kNoFile) (void)ops_.Close(file_);
  }
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;

 private:
  FileOps& ops_;
  FileHandle file_;
};

// Passes every call on to another FileOps; a test or tool overrides the calls it changes.
class ForwardingFileOps : public FileOps {
 public:
  explicit ForwardingFileOps(FileOps& inner = SystemFileOps()) : inner_(inner) {}

  ErrorKind KindOf(SystemError error) const override { return inner_.KindOf(error); }
  const ReasonCodes& Codes() const override { return inner_.Codes(); }
  ReplaceLeft AfterFailedReplace(SystemError error) const override {
    return inner_.AfterFailedReplace(error);
  }
  std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& file,
                                                    SystemError& error) override {
    return inner_.ResolveLinks(file, error);
  }
  Looked Look(const std::filesystem::path& file) override { return inner_.Look(file); }
  std::vector<NativeName> PlainFilesStartingWith(const std::filesystem::path& folder,
                                                 const NativeName& prefix) override {
    return inner_.PlainFilesStartingWith(folder, prefix);
  }
  void FillRandom(std::span<std::uint8_t> noise) override { inner_.FillRandom(noise); }
  Opened OpenForReading(const std::filesystem::path& file) override {
    return inner_.OpenForReading(file);
  }
  Moved Read(FileHandle file, std::span<std::uint8_t> into) override {
    return inner_.Read(file, into);
  }
  Opened OpenExisting(const std::filesystem::path& file) override {
    return inner_.OpenExisting(file);
  }
  std::optional<ExistingFile> Examine(FileHandle file) override { return inner_.Examine(file); }
  Opened CreateUnnamed(const std::filesystem::path& folder, bool replacing) override {
    return inner_.CreateUnnamed(folder, replacing);
  }
  SystemError Link(FileHandle file, const std::filesystem::path& name) override {
    return inner_.Link(file, name);
  }
  Opened CreateExclusive(const std::filesystem::path& file, bool replacing) override {
    return inner_.CreateExclusive(file, replacing);
  }
  Moved Write(FileHandle file, std::span<const std::uint8_t> bytes) override {
    return inner_.Write(file, bytes);
  }
  SystemError TakeOver(FileHandle file, const ExistingFile& target) override {
    return inner_.TakeOver(file, target);
  }
  SystemError Flush(FileHandle file) override { return inner_.Flush(file); }
  SystemError Close(FileHandle file) override { return inner_.Close(file); }
  SystemError Replace(const std::filesystem::path& temporary,
                      const std::filesystem::path& target) override {
    return inner_.Replace(temporary, target);
  }
  SystemError Move(const std::filesystem::path& temporary,
                   const std::filesystem::path& target) override {
    return inner_.Move(temporary, target);
  }
  void SyncFolder(const std::filesystem::path& folder) override { inner_.SyncFolder(folder); }
  SystemError Remove(const std::filesystem::path& file) override { return inner_.Remove(file); }

 private:
  FileOps& inner_;
};

// Reads an open file from where it stands into result.bytes, up to capacity bytes, and notes
// whether more follows. False on a failed read.
bool ReadToCapacity(FileOps& ops, FileHandle file, std::size_t capacity, ReadResult& result);

// This system's ReadWholeFile (files.h); it may throw where memory runs out.
ReadResult ReadWholeFileHere(const std::filesystem::path& file, std::size_t capacity,
                             CacheUse cache);

}  // namespace zelvan::platform::detail
