#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"
#include "platform/files_posix_detail.h"

namespace fs = std::filesystem;

namespace zelvan::platform {
namespace {

class FdGuard {
 public:
  explicit FdGuard(int fd) : fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) ::close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;

 private:
  int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Reads into out until it holds limit bytes or the file ends. Sizes reported by stat are
// not trusted: files under /proc and on some card mounts claim 0 bytes and still hold data.
bool ReadUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& out) {
  constexpr std::size_t kChunk = 64 * 1024;
  while (out.size() < limit) {
    const std::size_t have = out.size();
    const std::size_t want = std::min(kChunk, limit - have);
    out.resize(have + want);
    const ssize_t got = ::read(fd, out.data() + have, want);
    if (got < 0) {
      out.resize(have);
      if (errno == EINTR) continue;
      return false;
    }
    out.resize(have + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return true;
}

// Follows a chain of symbolic links to the file they name, so a write replaces that file
// and leaves the links in place. Nothing for a loop.
std::optional<fs::path> ResolveLinks(const fs::path& file) {
  constexpr int kMaxHops = 40;  // the kernel's own limit for a path lookup
  fs::path current = file;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(current, error);
    if (error || !fs::is_symlink(status)) return current;
    const fs::path target = fs::read_symlink(current, error);
    if (error) return std::nullopt;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

WriteResult Succeeded() { return WriteResult{WriteStatus::Ok, 0}; }

bool IsNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }
bool IsNotPermitted(int error) { return error == EACCES || error == EPERM || error == EROFS; }

WriteResult FailedWith(int error) {
  if (error == 0) error = EIO;  // a step that failed without saying why
  const WriteStatus status = IsNotPermitted(error) ? WriteStatus::NotPermitted
                             : IsNoSpace(error)    ? WriteStatus::NoSpace
                                                   : WriteStatus::Failed;
  return WriteResult{status, error};
}

// 0, or the errno of the write that stopped.
int WriteAll(detail::WriteOps& ops, int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ops.Write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (wrote == 0) return EIO;  // no progress and no error: give up rather than spin
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

// True when the file already holds exactly these bytes. The size settles most cases without
// reading; a file that cannot be read counts as different.
bool HoldsBytes(const fs::path& file, const struct stat& info,
                std::span<const std::uint8_t> bytes) {
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) != bytes.size()) return false;
  const int fd = OpenRetrying(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  FdGuard guard(fd);
  constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> chunk(kChunk);
  std::size_t offset = 0;
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return offset == bytes.size();
    const auto count = static_cast<std::size_t>(got);
    if (count > bytes.size() - offset ||
        !std::equal(chunk.begin(), chunk.begin() + got, bytes.begin() + offset)) {
      return false;
    }
    offset += count;
  }
}

// Our temporaries are called ".<target name>.zelvan-tmp.<8 letters or digits>", so one left
// by a killed writer is told apart from anything else in the folder and removed by the next
// write of the same target.
constexpr std::string_view kTempMarker = ".zelvan-tmp.";
constexpr std::size_t kSuffixLength = 8;

std::string TempPrefix(const fs::path& target) {
  constexpr std::size_t kMaxStem = 200;  // leaves room under NAME_MAX for marker and suffix
  constexpr std::size_t kKeptOfLongName = 180;
  std::string stem = target.filename().string();
  if (stem.size() > kMaxStem) {
    // A long name is cut short; a hash of the whole name keeps two such targets apart.
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : stem) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    stem = stem.substr(0, kKeptOfLongName) + "~" + hex;
  }
  return "." + stem + std::string(kTempMarker);
}

bool IsOurTemporary(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string RandomSuffix() {
  static constexpr char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<std::uint8_t, kSuffixLength> noise{};
  if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) !=
      static_cast<ssize_t>(noise.size())) {
    // No entropy yet (early boot): the process, a counter and the clock still tell two
    // writers apart, and a clash only costs another attempt.
    static std::atomic<std::uint64_t> counter{0};
    std::seed_seq seed{
        static_cast<std::uint64_t>(::getpid()), counter.fetch_add(1),
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937_64 engine(seed);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(engine());
  }
  std::string suffix(kSuffixLength, 'x');
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    suffix[i] = kAlphabet[noise[i] % (sizeof(kAlphabet) - 1)];
  }
  return suffix;
}

std::string FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

// Removes temporaries of this target that a killed writer left behind. Only regular files
// named exactly like ours go; a concurrent writer of the same file that loses its temporary
// here sees its rename fail and keeps the target as it was.
void RemoveOurLeftovers(detail::WriteOps& ops, const fs::path& target) {
  const std::string prefix = TempPrefix(target);
  const std::string folder = FolderOf(target);
  std::vector<std::string> ours;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (IsOurTemporary(entry->d_name, prefix)) ours.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  for (const std::string& name : ours) {
    const fs::path path = fs::path(folder) / name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      (void)ops.Remove(path.c_str());
    }
  }
}

// The temporary takes over the target's permission bits, or a file the user had made private
// would come back readable by others. Only a privileged process may give a file away, so
// owner and group are kept where allowed, as an editor saving the file would.
int CopyOwnerAndMode(detail::WriteOps& ops, int fd, const struct stat& target) {
  struct stat own {};
  if (::fstat(fd, &own) != 0) return errno;
  if (own.st_uid != target.st_uid || own.st_gid != target.st_gid) {
    if (ops.SetOwner(fd, target.st_uid, target.st_gid) != 0 && own.st_gid != target.st_gid) {
      (void)ops.SetOwner(fd, static_cast<uid_t>(-1), target.st_gid);  // a group we belong to
    }
    // Changing the owner can clear the set-user-ID and set-group-ID bits.
    if (::fstat(fd, &own) != 0) return errno;
  }
  const mode_t wanted = target.st_mode & 07777;
  if ((own.st_mode & 07777) != wanted && ops.SetMode(fd, wanted) != 0) return errno;
  return 0;
}

void SyncFolder(const fs::path& target) {
  const int fd = OpenRetrying(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// How far a write through a temporary file got before it failed.
enum class Step { Create, Fill, Finish };

struct TempOutcome {
  bool done = false;
  Step step = Step::Create;
  int error = 0;
};

TempOutcome FailedAt(Step step, int error) { return TempOutcome{false, step, error}; }

// The data, the target's owner and mode, and a flush: everything before the temporary is
// given the target's name.
TempOutcome FillTemporary(detail::WriteOps& ops, int fd, std::span<const std::uint8_t> bytes,
                          const struct stat* existing) {
  if (const int error = WriteAll(ops, fd, bytes)) return FailedAt(Step::Fill, error);
  if (existing != nullptr) {
    if (const int error = CopyOwnerAndMode(ops, fd, *existing)) {
      return FailedAt(Step::Finish, error);
    }
  }
  if (ops.Sync(fd) != 0) return FailedAt(Step::Finish, errno);
  return TempOutcome{true, Step::Finish, 0};
}

// Closes the named temporary and renames it over the target; on failure it goes.
TempOutcome Publish(detail::WriteOps& ops, int fd, const std::string& tempPath,
                    const fs::path& target) {
  int error = ops.Close(fd) == 0 ? 0 : errno;
  if (error == 0 && ops.Rename(tempPath.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    (void)ops.Remove(tempPath.c_str());
    return FailedAt(Step::Finish, error);
  }
  SyncFolder(target);
  return TempOutcome{true, Step::Finish, 0};
}

constexpr int kNameAttempts = 100;

// The temporary has no name while it is written, so a writer killed meanwhile leaves nothing
// behind; it is named only for the rename. nullopt where the file system cannot do this.
std::optional<TempOutcome> WriteViaUnnamed(detail::WriteOps& ops, const fs::path& target,
                                           std::span<const std::uint8_t> bytes,
                                           const struct stat* existing, mode_t mode) {
  const int fd = ops.CreateUnnamed(FolderOf(target).c_str(), mode);
  if (fd < 0) return std::nullopt;
  const TempOutcome filled = FillTemporary(ops, fd, bytes, existing);
  if (!filled.done) {
    (void)ops.Close(fd);  // the unnamed file goes with its last descriptor
    return filled;
  }
  const std::string prefix = (target.parent_path() / TempPrefix(target)).string();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string tempPath = prefix + RandomSuffix();
    if (ops.Link(fd, tempPath.c_str()) == 0) return Publish(ops, fd, tempPath, target);
    if (errno != EEXIST) break;
  }
  (void)ops.Close(fd);
  return std::nullopt;  // no way to name it here (no /proc, say): start over with a named one
}

TempOutcome WriteViaNamed(detail::WriteOps& ops, const fs::path& target,
                          std::span<const std::uint8_t> bytes, const struct stat* existing,
                          mode_t mode) {
  const std::string prefix = (target.parent_path() / TempPrefix(target)).string();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string tempPath = prefix + RandomSuffix();
    const int fd = ops.CreateExclusive(tempPath.c_str(), mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return FailedAt(Step::Create, errno);
    }
    const TempOutcome filled = FillTemporary(ops, fd, bytes, existing);
    if (!filled.done) {
      (void)ops.Close(fd);
      (void)ops.Remove(tempPath.c_str());
      return filled;
    }
    return Publish(ops, fd, tempPath, target);
  }
  return FailedAt(Step::Create, EEXIST);
}

TempOutcome WriteViaTemporary(detail::WriteOps& ops, const fs::path& target,
                              std::span<const std::uint8_t> bytes, const struct stat* existing) {
  // A replacement stays private to this user until it has the target's mode; a new file is
  // made the way any other program would make it.
  const mode_t mode = existing != nullptr ? 0600 : 0666;
  if (auto outcome = WriteViaUnnamed(ops, target, bytes, existing, mode)) return *outcome;
  return WriteViaNamed(ops, target, bytes, existing, mode);
}

// The fallback where no second file can be had. The old bytes are overwritten rather than
// truncated first, so blocks the file already owns are reused when space is short; room for
// a longer file is set aside first, so a full disk stops the write before the first old byte
// is lost.
WriteResult WriteInPlace(detail::WriteOps& ops, const fs::path& target,
                         std::span<const std::uint8_t> bytes, std::uint64_t oldSize) {
  const int fd = ops.OpenInPlace(target.c_str());
  if (fd < 0) return FailedWith(errno);
  int error = 0;
  // Where the file system cannot set room aside, the write goes ahead regardless.
  if (bytes.size() > oldSize && ops.Reserve(fd, bytes.size()) != 0 && IsNoSpace(errno)) {
    error = errno;
  }
  if (error == 0) error = WriteAll(ops, fd, bytes);
  if (error == 0) {
    int cut;
    do {
      cut = ::ftruncate(fd, static_cast<off_t>(bytes.size()));
    } while (cut != 0 && errno == EINTR);
    if (cut != 0) error = errno;
  }
  if (error == 0 && ops.Sync(fd) != 0) error = errno;
  if (ops.Close(fd) != 0 && error == 0) error = errno;
  return error == 0 ? Succeeded() : FailedWith(error);
}

// Whether a failed write through a temporary may go on in place without risking the data.
bool MayWriteInPlace(const TempOutcome& outcome, std::size_t newSize, std::uint64_t oldSize) {
  if (outcome.step == Step::Create && (outcome.error == EACCES || outcome.error == EPERM)) {
    return true;  // the folder refuses new files, the file itself may be written
  }
  return outcome.step != Step::Finish && IsNoSpace(outcome.error) && newSize <= oldSize;
}

}  // namespace

namespace detail {

int WriteOps::OpenExisting(const char* path) {
  // Non-blocking, so a FIFO put in the file's place cannot hang the write.
  return OpenRetrying(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int WriteOps::CreateUnnamed(const char* folder, mode_t mode) {
  return OpenRetrying(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int WriteOps::Link(int fd, const char* path) {
  char procPath[64];
  std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
  if (::linkat(AT_FDCWD, procPath, AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  // Without /proc the descriptor itself can be linked, where the process is allowed to.
  return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
}

int WriteOps::CreateExclusive(const char* path, mode_t mode) {
  return OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

int WriteOps::OpenInPlace(const char* path) {
  return OpenRetrying(path, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
}

int WriteOps::Reserve(int fd, std::size_t size) {
  int result;
  do {
    result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result;
}

ssize_t WriteOps::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

int WriteOps::SetOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int WriteOps::SetMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int WriteOps::Sync(int fd) { return ::fsync(fd); }
int WriteOps::Close(int fd) { return ::close(fd); }
int WriteOps::Rename(const char* from, const char* to) { return ::rename(from, to); }
int WriteOps::Remove(const char* path) { return ::unlink(path); }

WriteResult WriteWholeFile(const fs::path& file, std::span<const std::uint8_t> bytes,
                           WriteOps& ops) {
  try {
    if (file.empty()) return FailedWith(ENOENT);
    const std::optional<fs::path> target = ResolveLinks(file);
    if (!target) return FailedWith(ELOOP);

    std::optional<struct stat> existing;
    struct stat info {};
    if (::stat(target->c_str(), &info) == 0) {
      // Only ever replace a regular file: a rename would swap a folder or device for a file.
      if (!S_ISREG(info.st_mode)) return FailedWith(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
      // Replacing the file through its folder must not get round the file's own protection:
      // where opening it for writing fails, the write fails.
      const int fd = ops.OpenExisting(target->c_str());
      if (fd >= 0) {
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        (void)ops.Close(fd);
        if (!regular) return FailedWith(EINVAL);
        existing = info;
      } else if (errno != ENOENT) {  // gone meanwhile: written as a new file
        return FailedWith(errno);
      }
    } else if (errno != ENOENT) {
      return FailedWith(errno);
    }

    if (existing && HoldsBytes(*target, *existing, bytes)) return Succeeded();

    RemoveOurLeftovers(ops, *target);
    const TempOutcome outcome =
        WriteViaTemporary(ops, *target, bytes, existing ? &*existing : nullptr);
    if (outcome.done) return Succeeded();
    const std::uint64_t oldSize = existing ? static_cast<std::uint64_t>(existing->st_size) : 0;
    if (!MayWriteInPlace(outcome, bytes.size(), oldSize)) return FailedWith(outcome.error);
    return WriteInPlace(ops, *target, bytes, oldSize);
  } catch (...) {
    return FailedWith(ENOMEM);
  }
}

}  // namespace detail

ReadResult ReadWholeFile(const fs::path& file, std::size_t capacity, CacheUse cache) {
  ReadResult result;
  try {
    // Non-blocking open, so naming a FIFO cannot hang the caller before fstat rejects it.
    const int fd = OpenRetrying(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      result.status =
          (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::NotFound : ReadStatus::Failed;
      return result;
    }
    FdGuard guard(fd);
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
    if (!ReadUpTo(fd, capacity, result.bytes)) {
      result.bytes.clear();
      return result;
    }
    if (result.bytes.size() == capacity) {
      // One byte more tells whether the file goes on past the capacity.
      std::vector<std::uint8_t> probe;
      if (!ReadUpTo(fd, 1, probe)) {
        result.bytes.clear();
        return result;
      }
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

}  // namespace zelvan::platform
