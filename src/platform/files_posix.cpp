#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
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

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int Fd(detail::FileHandle file) { return static_cast<int>(file); }

detail::Opened OpenedOrErrno(int fd) {
  return fd >= 0 ? detail::Opened{fd, 0} : detail::Opened{detail::kNoFile, errno};
}

detail::SystemError ErrnoUnless(int result) { return result == 0 ? 0 : errno; }

detail::Moved MovedOrErrno(ssize_t result) {
  if (result < 0) return detail::Moved{0, errno};
  return detail::Moved{static_cast<std::size_t>(result), 0};
}

class PosixFileOps final : public detail::FileOps {
 public:
  detail::ErrorKind KindOf(detail::SystemError error) const override {
    using detail::ErrorKind;
    switch (error) {
      case ENOENT:
        return ErrorKind::NotFound;
      case EEXIST:
        return ErrorKind::Exists;
      case EINTR:
        return ErrorKind::Interrupted;
      case ENOSPC:
      case EDQUOT:
        return ErrorKind::NoSpace;
      case EACCES:
      case EPERM:
        return ErrorKind::Denied;
      case EROFS:
        return ErrorKind::NotPermitted;
      default:
        return ErrorKind::Other;
    }
  }

  const detail::ReasonCodes& Codes() const override {
    static constexpr detail::ReasonCodes kCodes{ENOENT, EISDIR, EINVAL, EIO,
                                                EEXIST, ENOMEM, EIO,    EPERM};
    return kCodes;
  }

  // A rename replaces its target in one step: where it fails, the target is as it was.
  detail::ReplaceLeft AfterFailedReplace(detail::SystemError) const override {
    return detail::ReplaceLeft::TargetAsItWas;
  }

  // Follows a chain of symbolic links to the file they name. Nothing for a loop.
  std::optional<fs::path> ResolveLinks(const fs::path& file, detail::SystemError& error) override {
    constexpr int kMaxHops = 40;  // the kernel's own limit for a path lookup
    fs::path current = file;
    for (int hop = 0; hop < kMaxHops; ++hop) {
      std::error_code failure;
      const fs::file_status status = fs::symlink_status(current, failure);
      if (failure || !fs::is_symlink(status)) return current;
      const fs::path target = fs::read_symlink(current, failure);
      if (failure) break;
      current = target.is_absolute() ? target : current.parent_path() / target;
    }
    error = ELOOP;
    return std::nullopt;
  }

  detail::Looked Look(const fs::path& file) override {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return detail::Looked{errno, detail::PathKind::Other};
    const detail::PathKind kind = S_ISREG(info.st_mode)   ? detail::PathKind::File
                                  : S_ISDIR(info.st_mode) ? detail::PathKind::Folder
                                                          : detail::PathKind::Other;
    return detail::Looked{0, kind};
  }

  std::vector<detail::NativeName> PlainFilesStartingWith(
      const fs::path& folder, const detail::NativeName& prefix) override {
    std::vector<detail::NativeName> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        if (std::string_view(entry->d_name).starts_with(prefix)) names.emplace_back(entry->d_name);
      }
      ::closedir(dir);
    }
    std::erase_if(names, [&folder](const std::string& name) {
      struct stat info {};
      return ::lstat((folder / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode);
    });
    return names;
  }

  void FillRandom(std::span<std::uint8_t> noise) override {
    if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) ==
        static_cast<ssize_t>(noise.size())) {
      return;
    }
    // No entropy yet (early boot): the process, a counter and the clock still tell two
    // writers apart, and a clash only costs another attempt.
    static std::atomic<std::uint64_t> counter{0};
    std::seed_seq seed{
        static_cast<std::uint64_t>(::getpid()), counter.fetch_add(1),
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937_64 engine(seed);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(engine());
  }

  detail::Opened OpenForReading(const fs::path& file) override {
    return OpenedOrErrno(OpenRetrying(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  }

  detail::Moved Read(detail::FileHandle file, std::span<std::uint8_t> into) override {
    return MovedOrErrno(::read(Fd(file), into.data(), into.size()));
  }

  detail::Opened OpenExisting(const fs::path& file) override {
    // Non-blocking, so a FIFO put in the file's place cannot hang the write.
    return OpenedOrErrno(OpenRetrying(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  }

  std::optional<detail::ExistingFile> Examine(detail::FileHandle file) override {
    struct stat info {};
    if (::fstat(Fd(file), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return detail::ExistingFile{static_cast<std::uint64_t>(info.st_size), info.st_mode & 07777,
                                info.st_uid, info.st_gid};
  }

  // A replacement stays private to this user until it has the target's mode; a new file is
  // made the way any other program would make it.
  static mode_t ModeOfNew(bool replacing) { return replacing ? 0600 : 0666; }

  detail::Opened CreateUnnamed(const fs::path& folder, bool replacing) override {
    return OpenedOrErrno(
        OpenRetrying(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, ModeOfNew(replacing)));
  }

  detail::SystemError Link(detail::FileHandle file, const fs::path& name) override {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", Fd(file));
    if (::linkat(AT_FDCWD, procPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    // Without /proc the descriptor itself can be linked, where the process is allowed to.
    return ErrnoUnless(::linkat(Fd(file), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH));
  }

  detail::Opened CreateExclusive(const fs::path& file, bool replacing) override {
    return OpenedOrErrno(
        OpenRetrying(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ModeOfNew(replacing)));
  }

  detail::Moved Write(detail::FileHandle file, std::span<const std::uint8_t> bytes) override {
    return MovedOrErrno(::write(Fd(file), bytes.data(), bytes.size()));
  }

  // The temporary takes over the target's permission bits, or a file the user had made
  // private would come back readable by others. Only a privileged process may give a file
  // away, so owner and group are kept where allowed, as an editor saving the file would.
  detail::SystemError TakeOver(detail::FileHandle file,
                               const detail::ExistingFile& target) override {
    const int fd = Fd(file);
    struct stat own {};
    if (::fstat(fd, &own) != 0) return errno;
    if (own.st_uid != target.owner || own.st_gid != target.group) {
      if (::fchown(fd, target.owner, target.group) != 0 && own.st_gid != target.group) {
        (void)::fchown(fd, static_cast<uid_t>(-1), target.group);  // a group we belong to
      }
      // Changing the owner can clear the set-user-ID and set-group-ID bits.
      if (::fstat(fd, &own) != 0) return errno;
    }
    const mode_t wanted = target.mode & 07777;
    if ((own.st_mode & 07777) != wanted && ::fchmod(fd, wanted) != 0) return errno;
    return 0;
  }

  detail::SystemError Flush(detail::FileHandle file) override {
    return ErrnoUnless(::fsync(Fd(file)));
  }

  detail::SystemError Close(detail::FileHandle file) override {
    return ErrnoUnless(::close(Fd(file)));
  }

  detail::SystemError Replace(const fs::path& temporary, const fs::path& target) override {
    return ErrnoUnless(::rename(temporary.c_str(), target.c_str()));
  }

  detail::SystemError Move(const fs::path& temporary, const fs::path& target) override {
    return ErrnoUnless(::rename(temporary.c_str(), target.c_str()));
  }

  void SyncFolder(const fs::path& folder) override {
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
  }

  detail::SystemError Remove(const fs::path& file) override {
    return ErrnoUnless(::unlink(file.c_str()));
  }
};

}  // namespace

ReadResult detail::ReadWholeFileHere(const fs::path& file, std::size_t capacity, CacheUse cache) {
  ReadResult result;
  // Non-blocking open, so naming a FIFO cannot hang the caller before fstat rejects it.
  const int fd = OpenRetrying(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.status =
        (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::NotFound : ReadStatus::Failed;
    return result;
  }
  const detail::CloseOnExit guard(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return result;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (cache == CacheUse::Bypass) {
    // Failure only means the pages stay cached; the read is still correct.
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  }
  if (info.st_size > 0) {
    result.bytes.reserve(std::min(capacity, static_cast<std::size_t>(info.st_size)));
  }
  if (!detail::ReadToCapacity(detail::SystemFileOps(), fd, capacity, result)) {
    result.bytes.clear();
    return result;
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool FileExists(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

fs::path ExecutableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error && exe.has_parent_path()) return exe.parent_path();
  fs::path current = fs::current_path(error);
  return error ? fs::path{} : current;
}

detail::FileOps& detail::SystemFileOps() {
  static PosixFileOps ops;
  return ops;
}

}  // namespace zelvan::platform
