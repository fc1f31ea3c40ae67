#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/files_win32_detail.h"

namespace fs = std::filesystem;

namespace zelvan::platform {
namespace {

class HandleGuard {
 public:
  explicit HandleGuard(HANDLE handle) : handle_(handle) {}
  ~HandleGuard() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HandleGuard(const HandleGuard&) = delete;
  HandleGuard& operator=(const HandleGuard&) = delete;

 private:
  HANDLE handle_;
};

// Other programs may read, write, rename or delete a file while we hold it, as they may on
// POSIX; our own reads and checks never keep anyone out.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

constexpr DWORD kChunk = 64 * 1024;

// Codes mingw's headers do not name.
constexpr DWORD kErrorDirectoryNotSupported = 336;
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

bool IsNotFound(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_DIRECTORY;  // a file where a folder of the path should be
}

// A file another program holds open against writers is, for the user, a file that may not be
// written now; the same status as a denied or write-protected one.
bool IsNotPermitted(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_NETWORK_ACCESS_DENIED ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED;  // the old file is held open
}

bool IsNoSpace(DWORD error) {
  return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
         error == kErrorDiskQuotaExceeded;
}

WriteResult Succeeded() { return WriteResult{WriteStatus::Ok, 0}; }

WriteResult FailedWith(DWORD error) {
  if (error == ERROR_SUCCESS) error = ERROR_GEN_FAILURE;  // a step that failed without saying why
  const WriteStatus status = IsNotPermitted(error) ? WriteStatus::NotPermitted
                             : IsNoSpace(error)    ? WriteStatus::NoSpace
                                                   : WriteStatus::Failed;
  return WriteResult{status, static_cast<int>(error)};
}

// Reads into out until it holds limit bytes or the file ends. The size the system reports is
// not trusted, as on POSIX.
bool ReadUpTo(HANDLE file, std::size_t limit, std::vector<std::uint8_t>& out) {
  while (out.size() < limit) {
    const std::size_t have = out.size();
    const auto want = static_cast<DWORD>(std::min<std::size_t>(kChunk, limit - have));
    out.resize(have + want);
    DWORD got = 0;
    if (!::ReadFile(file, out.data() + have, want, &got, nullptr)) {
      out.resize(have);
      return false;
    }
    out.resize(have + got);
    if (got == 0) break;
  }
  return true;
}

// Memory on a page boundary, as reads that bypass the cache need: a page (4096 bytes) is a
// whole number of sectors on every disk and card in use.
class AlignedBuffer {
 public:
  explicit AlignedBuffer(std::size_t size)
      : data_(static_cast<std::uint8_t*>(
            ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {}
  ~AlignedBuffer() {
    if (data_ != nullptr) ::VirtualFree(data_, 0, MEM_RELEASE);
  }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;

  std::uint8_t* data() const { return data_; }

 private:
  std::uint8_t* data_;
};

enum class BypassRead { Done, Failed, Unsupported };

// Reads past the system's cache, so a file the robot just wrote on the card is read afresh.
// Every read asks for a whole aligned chunk into an aligned buffer; the file's tail comes back
// shorter, which ends the read. One byte past the capacity tells whether the file goes on.
BypassRead ReadBypassingCache(HANDLE file, std::size_t capacity, ReadResult& result) {
  AlignedBuffer chunk(kChunk);
  if (chunk.data() == nullptr) return BypassRead::Unsupported;
  std::size_t total = 0;
  while (total <= capacity) {
    DWORD got = 0;
    if (!::ReadFile(file, chunk.data(), kChunk, &got, nullptr)) {
      // A file system that cannot read this way says so at the first read.
      return total == 0 && ::GetLastError() == ERROR_INVALID_PARAMETER ? BypassRead::Unsupported
                                                                       : BypassRead::Failed;
    }
    const std::size_t keep = std::min<std::size_t>(got, capacity - total);
    result.bytes.insert(result.bytes.end(), chunk.data(), chunk.data() + keep);
    total += got;
    if (got < kChunk) break;
  }
  result.exceedsCapacity = total > capacity;
  return BypassRead::Done;
}

HANDLE OpenForReading(const fs::path& file, DWORD flags) {
  return ::CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | flags, nullptr);
}

// True for a file on a disk (not a folder, pipe or device).
bool IsRegularFile(HANDLE file, BY_HANDLE_FILE_INFORMATION* info = nullptr) {
  BY_HANDLE_FILE_INFORMATION own{};
  if (info == nullptr) info = &own;
  return ::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, info) &&
         (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

// True when the file already holds exactly these bytes. The size settles most cases without
// reading; a file that cannot be read counts as different.
bool HoldsBytes(const fs::path& file, std::uint64_t size, std::span<const std::uint8_t> bytes) {
  if (size != bytes.size()) return false;
  const HANDLE handle = OpenForReading(file, FILE_FLAG_SEQUENTIAL_SCAN);
  if (handle == INVALID_HANDLE_VALUE) return false;
  HandleGuard guard(handle);
  std::vector<std::uint8_t> chunk(kChunk);
  std::size_t offset = 0;
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, chunk.data(), kChunk, &got, nullptr)) return false;
    if (got == 0) return offset == bytes.size();
    if (got > bytes.size() - offset ||
        !std::equal(chunk.begin(), chunk.begin() + got, bytes.begin() + offset)) {
      return false;
    }
    offset += got;
  }
}

// The file a symbolic link or junction names, so a write replaces that file and leaves the
// link in place; the path itself where it is no link.
std::optional<fs::path> ResolveLinks(const fs::path& file, DWORD& error) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return file;
  }
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ::GetLastError();
    return std::nullopt;
  }
  HandleGuard guard(handle);
  std::wstring target(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        ::GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), 0);
    if (size == 0) {
      error = ::GetLastError();
      return std::nullopt;
    }
    if (size < target.size()) {
      target.resize(size);
      return fs::path(target);
    }
    target.resize(size);
  }
}

// Our temporaries are called ".<target name>.zelvan-tmp.<8 letters or digits>", so one left
// by a killed writer is told apart from anything else in the folder and removed by the next
// write of the same target.
constexpr std::wstring_view kTempMarker = L".zelvan-tmp.";
constexpr std::size_t kSuffixLength = 8;

std::wstring TempPrefix(const fs::path& target) {
  constexpr std::size_t kMaxStem = 200;  // leaves room under the 255-unit name limit
  std::size_t kept = 180;
  std::wstring stem = target.filename().wstring();
  if (stem.size() > kMaxStem) {
    // A long name is cut short, never inside a surrogate pair; a hash of the whole name keeps
    // two such targets apart.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the UTF-16 units
    for (const wchar_t c : stem) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    if (stem[kept - 1] >= 0xD800 && stem[kept - 1] <= 0xDBFF) --kept;
    wchar_t hex[17];
    std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
    stem = stem.substr(0, kept) + L"~" + hex;
  }
  return L"." + stem + std::wstring(kTempMarker);
}

bool IsOurTemporary(std::wstring_view name, std::wstring_view prefix) {
  if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) return false;
  return std::all_of(
      name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
      });
}

std::wstring RandomSuffix() {
  static constexpr wchar_t kAlphabet[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t seed = 0;
  try {
    std::random_device device;
    seed = (std::uint64_t{device()} << 32) | device();
  } catch (...) {
    // No system randomness: the process, a counter and the clock still tell two writers
    // apart, and a clash only costs another attempt.
  }
  std::seed_seq sequence{
      seed, static_cast<std::uint64_t>(::GetCurrentProcessId()), counter.fetch_add(1),
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  std::mt19937_64 engine(sequence);
  std::wstring suffix(kSuffixLength, L'x');
  for (wchar_t& c : suffix) c = kAlphabet[engine() % (std::size(kAlphabet) - 1)];
  return suffix;
}

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(L".");
}

// Removes temporaries of this target that a killed writer left behind. Only files named
// exactly like ours go, never a folder or a link.
void RemoveOurLeftovers(detail::WriteOps& ops, const fs::path& target) {
  const std::wstring prefix = TempPrefix(target);
  const fs::path folder = FolderOf(target);
  const fs::path pattern = folder / (prefix + L"*");
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> ours;
  do {
    const bool plain =
        (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (plain && IsOurTemporary(entry.cFileName, prefix)) ours.emplace_back(entry.cFileName);
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  for (const std::wstring& name : ours) (void)ops.Remove((folder / name).c_str());
}

// 0, or the error of the write that stopped.
DWORD WriteAll(detail::WriteOps& ops, HANDLE file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD wrote = 0;
    if (!ops.Write(file, bytes.data() + done, want, &wrote)) return ::GetLastError();
    if (wrote == 0) return ERROR_WRITE_FAULT;  // no progress and no error: give up, not spin
    done += wrote;
  }
  return ERROR_SUCCESS;
}

struct Existing {
  std::uint64_t size = 0;
  DWORD attributes = 0;
};

// The attributes a replacement takes over. Read-only never gets here (the target would not
// open for writing), and the others (compressed, encrypted, sparse) belong to the file system.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// How far a write through a temporary file got before it failed.
enum class Step { Create, Fill, Finish };

struct TempOutcome {
  bool done = false;
  Step step = Step::Create;
  DWORD error = ERROR_SUCCESS;
};

TempOutcome FailedAt(Step step, DWORD error) { return TempOutcome{false, step, error}; }

TempOutcome FillTemporary(detail::WriteOps& ops, HANDLE file, std::span<const std::uint8_t> bytes,
                          const Existing* existing) {
  if (const DWORD error = WriteAll(ops, file, bytes)) return FailedAt(Step::Fill, error);
  if (existing != nullptr) {
    const DWORD wanted = existing->attributes & kKeptAttributes;
    if (wanted != 0 && !ops.SetAttributes(file, wanted)) {
      return FailedAt(Step::Finish, ::GetLastError());
    }
  }
  if (!ops.Flush(file)) return FailedAt(Step::Finish, ::GetLastError());
  return TempOutcome{true, Step::Finish, ERROR_SUCCESS};
}

// Puts the closed, flushed temporary in the target's place; on failure it goes, unless the
// system had already moved the target away, when it is all that is left of the file.
TempOutcome Publish(detail::WriteOps& ops, const fs::path& temp, const fs::path& target,
                    bool replacing) {
  if (replacing ? ops.Replace(target.c_str(), temp.c_str())
                : ops.Move(temp.c_str(), target.c_str())) {
    return TempOutcome{true, Step::Finish, ERROR_SUCCESS};
  }
  const DWORD error = ::GetLastError();
  if (replacing &&
      (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)) {
    // The old file is no longer under its name, the new one is whole: finish by renaming.
    if (ops.Move(temp.c_str(), target.c_str())) return TempOutcome{true, Step::Finish, 0};
    return FailedAt(Step::Finish, error);
  }
  if (replacing && error == ERROR_FILE_NOT_FOUND) {
    // The old file went meanwhile: the new one is written as a new file would be.
    return Publish(ops, temp, target, false);
  }
  (void)ops.Remove(temp.c_str());
  return FailedAt(Step::Finish, error);
}

constexpr int kNameAttempts = 100;

TempOutcome WriteViaTemporary(detail::WriteOps& ops, const fs::path& target,
                              std::span<const std::uint8_t> bytes, const Existing* existing) {
  const fs::path prefix = FolderOf(target) / TempPrefix(target);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    fs::path temp = prefix;
    temp += RandomSuffix();
    const HANDLE file = ops.CreateExclusive(temp.c_str());
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return FailedAt(Step::Create, error);
    }
    const TempOutcome filled = FillTemporary(ops, file, bytes, existing);
    const bool closed = ops.Close(file);
    const DWORD closeError = closed ? ERROR_SUCCESS : ::GetLastError();
    if (!filled.done || !closed) {
      (void)ops.Remove(temp.c_str());
      return filled.done ? FailedAt(Step::Finish, closeError) : filled;
    }
    return Publish(ops, temp, target, existing != nullptr);
  }
  return FailedAt(Step::Create, ERROR_FILE_EXISTS);
}

// The fallback where no second file can be had. The old bytes are overwritten rather than
// truncated first, so clusters the file already owns are reused when space is short; room
// for a longer file is set aside first, so a full disk stops the write before the first old
// byte is lost.
WriteResult WriteInPlace(detail::WriteOps& ops, const fs::path& target,
                         std::span<const std::uint8_t> bytes, std::uint64_t oldSize) {
  const HANDLE file = ops.OpenInPlace(target.c_str());
  if (file == INVALID_HANDLE_VALUE) return FailedWith(::GetLastError());
  DWORD error = ERROR_SUCCESS;
  // Where the file system cannot set room aside, the write goes ahead regardless.
  if (bytes.size() > oldSize && !ops.Reserve(file, bytes.size()) && IsNoSpace(::GetLastError())) {
    error = ::GetLastError();
  }
  if (error == ERROR_SUCCESS) error = WriteAll(ops, file, bytes);
  if (error == ERROR_SUCCESS) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (!::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
      error = ::GetLastError();
    }
  }
  if (error == ERROR_SUCCESS && !ops.Flush(file)) error = ::GetLastError();
  if (!ops.Close(file) && error == ERROR_SUCCESS) error = ::GetLastError();
  return error == ERROR_SUCCESS ? Succeeded() : FailedWith(error);
}

// Whether a failed write through a temporary may go on in place without risking the data.
bool MayWriteInPlace(const TempOutcome& outcome, std::size_t newSize, std::uint64_t oldSize) {
  if (outcome.step == Step::Create && outcome.error == ERROR_ACCESS_DENIED) {
    return true;  // the folder refuses new files, the file itself may be written
  }
  return outcome.step != Step::Finish && IsNoSpace(outcome.error) && newSize <= oldSize;
}

}  // namespace

namespace detail {

HANDLE WriteOps::OpenExisting(const wchar_t* path) {
  return ::CreateFileW(path, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE WriteOps::CreateExclusive(const wchar_t* path) {
  return ::CreateFileW(path, GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE WriteOps::OpenInPlace(const wchar_t* path) {
  return ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteOps::Reserve(HANDLE file, std::uint64_t size) {
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  return ::SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation) !=
         FALSE;
}

bool WriteOps::Write(HANDLE file, const void* data, DWORD size, DWORD* written) {
  return ::WriteFile(file, data, size, written, nullptr) != FALSE;
}

bool WriteOps::SetAttributes(HANDLE file, DWORD attributes) {
  FILE_BASIC_INFO basic{};  // zero times stay as they are
  basic.FileAttributes = attributes;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

bool WriteOps::Flush(HANDLE file) { return ::FlushFileBuffers(file) != FALSE; }
bool WriteOps::Close(HANDLE file) { return ::CloseHandle(file) != FALSE; }

bool WriteOps::Replace(const wchar_t* target, const wchar_t* replacement) {
  return ::ReplaceFileW(target, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
}

bool WriteOps::Move(const wchar_t* from, const wchar_t* to) {
  return ::MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool WriteOps::Remove(const wchar_t* path) { return ::DeleteFileW(path) != FALSE; }

WriteResult WriteWholeFile(const fs::path& file, std::span<const std::uint8_t> bytes,
                           WriteOps& ops) {
  try {
    if (file.empty()) return FailedWith(ERROR_PATH_NOT_FOUND);
    DWORD linkError = ERROR_SUCCESS;
    const std::optional<fs::path> target = ResolveLinks(file, linkError);
    if (!target) return FailedWith(linkError);

    std::optional<Existing> existing;
    const DWORD attributes = ::GetFileAttributesW(target->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      // Only ever replace a file: a rename would swap a folder for a file.
      if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FailedWith(kErrorDirectoryNotSupported);
      // Replacing the file through its folder must not get round the file's own protection
      // (the read-only attribute, a denying access list): where opening it for writing
      // fails, the write fails.
      const HANDLE handle = ops.OpenExisting(target->c_str());
      if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const bool regular = IsRegularFile(handle, &info);
        (void)ops.Close(handle);
        if (!regular) return FailedWith(ERROR_BAD_FILE_TYPE);
        existing = Existing{SizeOf(info), info.dwFileAttributes};
      } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        return FailedWith(error);  // gone meanwhile: written as a new file
      }
    } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
      return FailedWith(error);
    }

    if (existing && HoldsBytes(*target, existing->size, bytes)) return Succeeded();

    RemoveOurLeftovers(ops, *target);
    const TempOutcome outcome =
        WriteViaTemporary(ops, *target, bytes, existing ? &*existing : nullptr);
    if (outcome.done) return Succeeded();
    const std::uint64_t oldSize = existing ? existing->size : 0;
    if (!MayWriteInPlace(outcome, bytes.size(), oldSize)) return FailedWith(outcome.error);
    return WriteInPlace(ops, *target, bytes, oldSize);
  } catch (...) {
    return FailedWith(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // namespace detail

ReadResult ReadWholeFile(const fs::path& file, std::size_t capacity, CacheUse cache) {
  ReadResult result;
  try {
    bool bypass = cache == CacheUse::Bypass;
    HANDLE handle = OpenForReading(file, bypass ? FILE_FLAG_NO_BUFFERING : 0);
    if (handle == INVALID_HANDLE_VALUE && bypass) {
      bypass = false;  // a file system that cannot bypass its cache still reads normally
      handle = OpenForReading(file, 0);
    }
    if (handle == INVALID_HANDLE_VALUE) {
      result.status = IsNotFound(::GetLastError()) ? ReadStatus::NotFound : ReadStatus::Failed;
      return result;
    }
    HandleGuard guard(handle);
    if (!IsRegularFile(handle)) return result;
    if (bypass) {
      switch (ReadBypassingCache(handle, capacity, result)) {
        case BypassRead::Done:
          result.status = ReadStatus::Ok;
          return result;
        case BypassRead::Failed:
          return ReadResult{};
        case BypassRead::Unsupported:
          return ReadWholeFile(file, capacity, CacheUse::Normal);
      }
    }
    if (!ReadUpTo(handle, capacity, result.bytes)) return ReadResult{};
    if (result.bytes.size() == capacity) {
      // One byte more tells whether the file goes on past the capacity.
      std::vector<std::uint8_t> probe;
      if (!ReadUpTo(handle, 1, probe)) return ReadResult{};
      result.exceedsCapacity = !probe.empty();
    }
    result.status = ReadStatus::Ok;
    return result;
  } catch (...) {
    result = ReadResult{};
    return result;
  }
}

WriteResult WriteWholeFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
  detail::WriteOps ops;
  return detail::WriteWholeFile(file, bytes, ops);
}

bool FileExists(const fs::path& file) {
  // Opened, not only looked up, so a link counts by what it names and a dangling one not at all.
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  HandleGuard guard(handle);
  return IsRegularFile(handle);
}

fs::path ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (size == 0) return {};
    // A full buffer means the name was cut short.
    if (size < path.size()) {
      path.resize(size);
      return fs::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace zelvan::platform
