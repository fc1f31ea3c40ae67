#include "platform/safe_write.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace zelvan::platform::detail {
namespace {

using Unit = fs::path::value_type;
using UnsignedUnit = std::make_unsigned_t<Unit>;

constexpr std::size_t kChunk = 64 * 1024;
constexpr int kNameAttempts = 100;

WriteResult Succeeded() { return WriteResult{WriteStatus::Ok, 0}; }

WriteResult FailedWith(const FileOps& ops, SystemError error) {
  if (error == 0) error = ops.Codes().unexplained;
  switch (ops.KindOf(error)) {
    case ErrorKind::Denied:
    case ErrorKind::NotPermitted:
      return WriteResult{WriteStatus::NotPermitted, error};
    case ErrorKind::NoSpace:
      return WriteResult{WriteStatus::NoSpace, error};
    default:
      return WriteResult{WriteStatus::Failed, error};
  }
}

bool IsKind(const FileOps& ops, SystemError error, ErrorKind kind) {
  return ops.KindOf(error) == kind;
}

// 0, or the error of the write that stopped.
SystemError WriteAll(FileOps& ops, FileHandle file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const Moved wrote = ops.Write(file, bytes.subspan(done));
    if (wrote.error != 0) {
      if (IsKind(ops, wrote.error, ErrorKind::Interrupted)) continue;
      return wrote.error;
    }
    // No progress and no error: give up rather than spin.
    if (wrote.bytes == 0) return ops.Codes().noProgress;
    done += wrote.bytes;
  }
  return 0;
}

// True when the file already holds exactly these bytes. The size settles most cases without
// reading; a file that cannot be read counts as different.
bool HoldsBytes(FileOps& ops, const fs::path& file, const ExistingFile& existing,
                std::span<const std::uint8_t> bytes) {
  if (existing.size != bytes.size()) return false;
  const Opened opened = ops.OpenForReading(file);
  if (opened.file == kNoFile) return false;
  const CloseOnExit guard(opened.file, ops);
  std::vector<std::uint8_t> chunk(kChunk);
  std::size_t offset = 0;
  for (;;) {
    const Moved got = ops.Read(opened.file, chunk);
    if (got.error != 0) {
      if (IsKind(ops, got.error, ErrorKind::Interrupted)) continue;
      return false;
    }
    if (got.bytes == 0) return offset == bytes.size();
    const auto count = static_cast<std::ptrdiff_t>(got.bytes);
    if (got.bytes > bytes.size() - offset ||
        !std::equal(chunk.begin(), chunk.begin() + count, bytes.begin() + offset)) {
      return false;
    }
    offset += got.bytes;
  }
}

// Our temporaries are called ".<target name>.zelvan-tmp.<8 letters or digits>", so one left
// by a killed writer is told apart from anything else in the folder and removed by the next
// write of the same target.
constexpr std::string_view kTempMarker = ".zelvan-tmp.";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

NativeName Native(std::string_view ascii) { return NativeName(ascii.begin(), ascii.end()); }

// A UTF-16 lead surrogate; only names held as UTF-16 (Windows) have them.
bool IsLeadSurrogate(Unit unit) {
  const auto value = static_cast<std::uint32_t>(static_cast<UnsignedUnit>(unit));
  return sizeof(Unit) == 2 && value >= 0xD800 && value <= 0xDBFF;
}

NativeName TempPrefix(const fs::path& target) {
  constexpr std::size_t kMaxStem = 200;  // leaves room under the 255-unit name limit
  std::size_t kept = 180;
  NativeName stem = target.filename().native();
  if (stem.size() > kMaxStem) {
    // A long name is cut short, never inside a surrogate pair; a hash of the whole name keeps
    // two such targets apart.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the name's code units
    for (const Unit unit : stem) hash = (hash ^ static_cast<UnsignedUnit>(unit)) * 1099511628211ull;
    if (IsLeadSurrogate(stem[kept - 1])) --kept;
    NativeName hex(16, Unit('0'));
    for (std::size_t i = 0; i < hex.size(); ++i) {
      hex[hex.size() - 1 - i] = static_cast<Unit>("0123456789abcdef"[(hash >> (4 * i)) & 0xF]);
    }
    stem = stem.substr(0, kept) + Unit('~') + hex;
  }
  return Unit('.') + stem + Native(kTempMarker);
}

bool IsOurTemporary(const NativeName& name, const NativeName& prefix) {
  if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) return false;
  return std::all_of(
      name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](Unit c) {
        return (c >= Unit('a') && c <= Unit('z')) || (c >= Unit('A') && c <= Unit('Z')) ||
               (c >= Unit('0') && c <= Unit('9'));
      });
}

NativeName RandomSuffix(FileOps& ops) {
  std::array<std::uint8_t, kSuffixLength> noise{};
  ops.FillRandom(noise);
  NativeName suffix(kSuffixLength, Unit('x'));
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    suffix[i] = static_cast<Unit>(kAlphabet[noise[i] % kAlphabet.size()]);
  }
  return suffix;
}

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Removes temporaries of this target that a killed writer left behind. Only plain files named
// exactly like ours go; a concurrent writer of the same file that loses its temporary here
// sees its rename fail and keeps the target as it was.
void RemoveOurLeftovers(FileOps& ops, const fs::path& target) {
  const NativeName prefix = TempPrefix(target);
  const fs::path folder = FolderOf(target);
  for (const NativeName& name : ops.PlainFilesStartingWith(folder, prefix)) {
    if (IsOurTemporary(name, prefix)) (void)ops.Remove(folder / name);
  }
}

// The data, what the temporary takes over from the target, and a flush: everything before
// the temporary is given the target's name. 0, or the error of the step that failed.
SystemError FillTemporary(FileOps& ops, FileHandle file, std::span<const std::uint8_t> bytes,
                          const ExistingFile* existing) {
  if (const SystemError error = WriteAll(ops, file, bytes)) return error;
  if (existing != nullptr) {
    if (const SystemError error = ops.TakeOver(file, *existing)) return error;
  }
  return ops.Flush(file);
}

// Puts the closed, flushed temporary in the target's place; on failure it goes, unless the
// system had already moved the target away, when it is all that is left of the file.
SystemError PutInPlace(FileOps& ops, const fs::path& temp, const fs::path& target, bool replacing) {
  const SystemError error = replacing ? ops.Replace(temp, target) : ops.Move(temp, target);
  if (error == 0) {
    ops.SyncFolder(FolderOf(target));
    return 0;
  }
  switch (replacing ? ops.AfterFailedReplace(error) : ReplaceLeft::TargetAsItWas) {
    case ReplaceLeft::TargetMovedAside:
      // The old file is no longer under its name, the new one is whole: finish by renaming.
      if (ops.Move(temp, target) != 0) return error;
      ops.SyncFolder(FolderOf(target));
      return 0;
    case ReplaceLeft::NoTarget:
      // The old file went meanwhile: the new one is written as a new file would be.
      return PutInPlace(ops, temp, target, false);
    case ReplaceLeft::TargetAsItWas:
      break;
  }
  (void)ops.Remove(temp);
  return error;
}

SystemError Publish(FileOps& ops, FileHandle file, const fs::path& temp, const fs::path& target,
                    const ExistingFile* existing) {
  if (const SystemError error = ops.Close(file)) {
    (void)ops.Remove(temp);
    return error;
  }
  return PutInPlace(ops, temp, target, existing != nullptr);
}

fs::path TempPath(FileOps& ops, const fs::path& target) {
  fs::path temp = FolderOf(target) / TempPrefix(target);
  temp += RandomSuffix(ops);
  return temp;
}

// The temporary has no name while it is written, so a writer killed meanwhile leaves nothing
// behind; it is named only for the rename. nullopt where the file system cannot do this.
std::optional<SystemError> WriteViaUnnamed(FileOps& ops, const fs::path& target,
                                           std::span<const std::uint8_t> bytes,
                                           const ExistingFile* existing) {
  const Opened made = ops.CreateUnnamed(FolderOf(target), existing != nullptr);
  if (made.file == kNoFile) return std::nullopt;
  if (const SystemError error = FillTemporary(ops, made.file, bytes, existing)) {
    (void)ops.Close(made.file);  // the unnamed file goes with its last handle
    return error;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = TempPath(ops, target);
    const SystemError error = ops.Link(made.file, temp);
    if (error == 0) return Publish(ops, made.file, temp, target, existing);
    if (!IsKind(ops, error, ErrorKind::Exists)) break;
  }
  (void)ops.Close(made.file);
  return std::nullopt;  // no way to name it here (no /proc, say): start over with a named one
}

SystemError WriteViaNamed(FileOps& ops, const fs::path& target, std::span<const std::uint8_t> bytes,
                          const ExistingFile* existing) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = TempPath(ops, target);
    const Opened made = ops.CreateExclusive(temp, existing != nullptr);
    if (made.file == kNoFile) {
      if (IsKind(ops, made.error, ErrorKind::Exists)) continue;
      return made.error;
    }
    if (const SystemError error = FillTemporary(ops, made.file, bytes, existing)) {
      (void)ops.Close(made.file);
      (void)ops.Remove(temp);
      return error;
    }
    return Publish(ops, made.file, temp, target, existing);
  }
  return ops.Codes().noFreeName;
}

// Every write goes through a temporary file and a rename. Where no temporary can be had (a
// folder that refuses new files, a full disk) the write fails: a write in place could be cut
// short between its new bytes and its new length, and a torn file stops the robot.
SystemError WriteViaTemporary(FileOps& ops, const fs::path& target,
                              std::span<const std::uint8_t> bytes, const ExistingFile* existing) {
  if (auto error = WriteViaUnnamed(ops, target, bytes, existing)) return *error;
  return WriteViaNamed(ops, target, bytes, existing);
}

// Whether the file a link names lies in the link's own folder. A folder that cannot be
// looked at counts as another.
bool InFolderOf(const fs::path& link, const fs::path& file) {
  std::error_code error;
  const bool same = fs::equivalent(FolderOf(link), FolderOf(file), error);
  return !error && same;
}

// The file to be replaced, checked the way a write to it would be. Nothing where there is no
// such file (gone meanwhile counts: written as a new file); an error where it may not be
// written or is no file.
SystemError ExamineTarget(FileOps& ops, const fs::path& target,
                          std::optional<ExistingFile>& existing) {
  const Looked looked = ops.Look(target);
  if (looked.error != 0) return IsKind(ops, looked.error, ErrorKind::NotFound) ? 0 : looked.error;
  // Only ever replace a regular file: a rename would swap a folder or device for a file.
  if (looked.kind == PathKind::Folder) return ops.Codes().isFolder;
  if (looked.kind == PathKind::Other) return ops.Codes().notRegular;
  // Replacing the file through its folder must not get round the file's own protection
  // (permission bits, the read-only attribute, an access list): where opening it for writing
  // fails, the write fails.
  const Opened opened = ops.OpenExisting(target);
  if (opened.file == kNoFile) {
    return IsKind(ops, opened.error, ErrorKind::NotFound) ? 0 : opened.error;
  }
  existing = ops.Examine(opened.file);
  (void)ops.Close(opened.file);
  return existing ? 0 : ops.Codes().notRegular;
}

}  // namespace

WriteResult WriteWholeFile(const fs::path& file, std::span<const std::uint8_t> bytes, FileOps& ops,
                           LinkPolicy links) {
  try {
    if (file.empty()) return FailedWith(ops, ops.Codes().noPath);
    SystemError linkError = 0;
    const std::optional<fs::path> target = ops.ResolveLinks(file, linkError);
    if (!target) return FailedWith(ops, linkError);
    if (links == LinkPolicy::WithinFolder && *target != file && !InFolderOf(file, *target)) {
      return WriteResult{WriteStatus::NotPermitted, ops.Codes().linkLeavesFolder};
    }

    std::optional<ExistingFile> existing;
    if (const SystemError error = ExamineTarget(ops, *target, existing)) {
      return FailedWith(ops, error);
    }
    if (existing && HoldsBytes(ops, *target, *existing, bytes)) return Succeeded();

    RemoveOurLeftovers(ops, *target);
    const SystemError error =
        WriteViaTemporary(ops, *target, bytes, existing ? &*existing : nullptr);
    return error == 0 ? Succeeded() : FailedWith(ops, error);
  } catch (...) {
    return FailedWith(ops, ops.Codes().outOfMemory);
  }
}

bool IsTemporaryName(const NativeName& name) {
  const NativeName marker = Native(kTempMarker);
  if (name.size() < 2 + marker.size() + kSuffixLength || name.front() != Unit('.')) return false;
  const std::size_t end = name.size() - kSuffixLength;
  if (name.compare(end - marker.size(), marker.size(), marker) != 0) return false;
  return IsOurTemporary(name, name.substr(0, end));
}

}  // namespace zelvan::platform::detail
