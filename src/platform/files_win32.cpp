#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace fs = std::filesystem;

namespace zelvan::platform {
namespace {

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

// The most one read or write call is given.
constexpr std::size_t kMaxCall = 1u << 20;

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
  const detail::CloseOnExit guard(reinterpret_cast<detail::FileHandle>(handle));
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

HANDLE HandleOf(detail::FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// The code of the call that just failed; one that failed without saying why still fails.
detail::SystemError LastError() {
  const DWORD error = ::GetLastError();
  return static_cast<detail::SystemError>(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
}

detail::SystemError LastErrorUnless(BOOL succeeded) { return succeeded ? 0 : LastError(); }

detail::Opened OpenedOrLastError(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return detail::Opened{detail::kNoFile, LastError()};
  return detail::Opened{reinterpret_cast<detail::FileHandle>(handle), 0};
}

// Windows has no file without a name; the write takes a named temporary.
constexpr detail::SystemError kNoUnnamedFiles = ERROR_NOT_SUPPORTED;

// The attributes a replacement takes over. Read-only never gets here (the target would not
// open for writing), and the others (compressed, encrypted, sparse) belong to the file system.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Win32FileOps final : public detail::FileOps {
 public:
  detail::ErrorKind KindOf(detail::SystemError error) const override {
    using detail::ErrorKind;
    const auto code = static_cast<DWORD>(error);
    if (code == ERROR_FILE_NOT_FOUND) return ErrorKind::NotFound;
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return ErrorKind::Exists;
    if (code == ERROR_ACCESS_DENIED) return ErrorKind::Denied;
    if (IsNotPermitted(code)) return ErrorKind::NotPermitted;
    if (IsNoSpace(code)) return ErrorKind::NoSpace;
    return ErrorKind::Other;
  }

  const detail::ReasonCodes& Codes() const override {
    static constexpr detail::ReasonCodes kCodes{ERROR_PATH_NOT_FOUND, kErrorDirectoryNotSupported,
                                                ERROR_BAD_FILE_TYPE,  ERROR_WRITE_FAULT,
                                                ERROR_FILE_EXISTS,    ERROR_NOT_ENOUGH_MEMORY,
                                                ERROR_GEN_FAILURE,    ERROR_ACCESS_DENIED};
    return kCodes;
  }

  // ReplaceFileW can fail halfway: with the old file moved off its name and the new one not
  // yet given it, or because the old file went meanwhile.
  detail::ReplaceLeft AfterFailedReplace(detail::SystemError error) const override {
    switch (static_cast<DWORD>(error)) {
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return detail::ReplaceLeft::TargetMovedAside;
      case ERROR_FILE_NOT_FOUND:
        return detail::ReplaceLeft::NoTarget;
      default:
        return detail::ReplaceLeft::TargetAsItWas;
    }
  }

  std::optional<fs::path> ResolveLinks(const fs::path& file, detail::SystemError& error) override {
    DWORD code = ERROR_SUCCESS;
    std::optional<fs::path> target = platform::ResolveLinks(file, code);
    error = static_cast<detail::SystemError>(code);
    return target;
  }

  detail::Looked Look(const fs::path& file) override {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return detail::Looked{static_cast<detail::SystemError>(::GetLastError()),
                            detail::PathKind::Other};
    }
    return detail::Looked{0, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? detail::PathKind::Folder
                                                                          : detail::PathKind::File};
  }

  std::vector<detail::NativeName> PlainFilesStartingWith(
      const fs::path& folder, const detail::NativeName& prefix) override {
    std::vector<detail::NativeName> names;
    const fs::path pattern = folder / (prefix + L"*");
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const bool plain =
          (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
      if (plain) names.emplace_back(entry.cFileName);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return names;
  }

  void FillRandom(std::span<std::uint8_t> noise) override {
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
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(engine());
  }

  detail::Opened OpenForReading(const fs::path& file) override {
    return OpenedOrLastError(platform::OpenForReading(file, FILE_FLAG_SEQUENTIAL_SCAN));
  }

  detail::Moved Read(detail::FileHandle file, std::span<std::uint8_t> into) override {
    const auto want = static_cast<DWORD>(std::min<std::size_t>(into.size(), kMaxCall));
    DWORD got = 0;
    if (!::ReadFile(HandleOf(file), into.data(), want, &got, nullptr)) {
      return detail::Moved{0, LastError()};
    }
    return detail::Moved{got, 0};
  }

  detail::Opened OpenExisting(const fs::path& file) override {
    return OpenedOrLastError(::CreateFileW(file.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  std::optional<detail::ExistingFile> Examine(detail::FileHandle file) override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!IsRegularFile(HandleOf(file), &info)) return std::nullopt;
    return detail::ExistingFile{SizeOf(info), info.dwFileAttributes, 0, 0};
  }

  detail::Opened CreateUnnamed(const fs::path&, bool) override {
    return detail::Opened{detail::kNoFile, kNoUnnamedFiles};
  }

  detail::SystemError Link(detail::FileHandle, const fs::path&) override { return kNoUnnamedFiles; }

  detail::Opened CreateExclusive(const fs::path& file, bool) override {
    return OpenedOrLastError(::CreateFileW(file.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0,
                                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  detail::Moved Write(detail::FileHandle file, std::span<const std::uint8_t> bytes) override {
    const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMaxCall));
    DWORD wrote = 0;
    if (!::WriteFile(HandleOf(file), bytes.data(), want, &wrote, nullptr)) {
      return detail::Moved{0, LastError()};
    }
    return detail::Moved{wrote, 0};
  }

  // Takes over the hidden, system and archive attributes of the file it replaces.
  detail::SystemError TakeOver(detail::FileHandle file,
                               const detail::ExistingFile& target) override {
    const DWORD wanted = target.mode & kKeptAttributes;
    if (wanted == 0) return 0;
    FILE_BASIC_INFO basic{};  // zero times stay as they are
    basic.FileAttributes = wanted;
    return LastErrorUnless(
        ::SetFileInformationByHandle(HandleOf(file), FileBasicInfo, &basic, sizeof basic));
  }

  detail::SystemError Flush(detail::FileHandle file) override {
    return LastErrorUnless(::FlushFileBuffers(HandleOf(file)));
  }

  detail::SystemError Close(detail::FileHandle file) override {
    return LastErrorUnless(::CloseHandle(HandleOf(file)));
  }

  // ReplaceFileW keeps the target's security and identity.
  detail::SystemError Replace(const fs::path& temporary, const fs::path& target) override {
    return LastErrorUnless(::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr));
  }

  // Returns once the new name is on the disk.
  detail::SystemError Move(const fs::path& temporary, const fs::path& target) override {
    return LastErrorUnless(::MoveFileExW(temporary.c_str(), target.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  }

  // Moves are made write-through, so nothing is left to do here.
  void SyncFolder(const fs::path&) override {}

  detail::SystemError Remove(const fs::path& file) override {
    return LastErrorUnless(::DeleteFileW(file.c_str()));
  }
};

}  // namespace

ReadResult detail::ReadWholeFileHere(const fs::path& file, std::size_t capacity, CacheUse cache) {
  bool bypass = cache == CacheUse::Bypass;
  HANDLE handle = OpenForReading(file, bypass ? FILE_FLAG_NO_BUFFERING : 0);
  if (handle == INVALID_HANDLE_VALUE && bypass) {
    bypass = false;  // a file system that cannot bypass its cache still reads normally
    handle = OpenForReading(file, 0);
  }
  ReadResult result;
  if (handle == INVALID_HANDLE_VALUE) {
    result.status = IsNotFound(::GetLastError()) ? ReadStatus::NotFound : ReadStatus::Failed;
    return result;
  }
  const detail::CloseOnExit guard(reinterpret_cast<detail::FileHandle>(handle));
  if (!IsRegularFile(handle)) return result;
  if (bypass) {
    switch (ReadBypassingCache(handle, capacity, result)) {
      case BypassRead::Done:
        result.status = ReadStatus::Ok;
        return result;
      case BypassRead::Failed:
        return ReadResult{};
      case BypassRead::Unsupported:
        return ReadWholeFileHere(file, capacity, CacheUse::Normal);
    }
  }
  if (!ReadToCapacity(SystemFileOps(), reinterpret_cast<FileHandle>(handle), capacity, result)) {
    return ReadResult{};
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool FileExists(const fs::path& file) {
  // Opened, not only looked up, so a link counts by what it names and a dangling one not at all.
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const detail::CloseOnExit guard(reinterpret_cast<detail::FileHandle>(handle));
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

detail::FileOps& detail::SystemFileOps() {
  static Win32FileOps ops;
  return ops;
}

}  // namespace zelvan::platform
