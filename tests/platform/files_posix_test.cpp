// Whole-file reads and writes on POSIX: permission bits, owners, links, pipes, unnamed
// temporaries, and every failure of the write through its temporary file.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files_posix_detail.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Entries;
using testing::ReadFile;
using testing::TempFolderTest;
using testing::WriteFile;

// Such files report 0 bytes to stat and still hold data; card mounts can do the same.
TEST_F(ReadFile, DoesNotTrustReportedSize) {
  const fs::path file = "/proc/self/status";
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || info.st_size != 0) {
    GTEST_SKIP() << "no zero-sized file with content here";
  }
  ReadResult read = ReadWholeFile(file, 1 << 20);
  ASSERT_TRUE(read.ok());
  EXPECT_FALSE(read.bytes.empty());
  EXPECT_FALSE(read.exceedsCapacity);

  read = ReadWholeFile(file, 4);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.bytes.size(), 4u);
  EXPECT_TRUE(read.exceedsCapacity);
}

TEST_F(ReadFile, FailsOnFolderAndPipe) {
  EXPECT_EQ(ReadWholeFile(folder(), 10).status, ReadStatus::Failed);
  // A pipe with no writer would block a plain open forever.
  const fs::path pipe = folder() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(pipe, 10).status, ReadStatus::Failed);
}

TEST_F(ReadFile, FailsOnUnreadableFile) {
  const fs::path file = folder() / "locked";
  WriteText(file, "secret");
  fs::permissions(file, fs::perms::none);
  if (::access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "permission bits do not bind here";
  EXPECT_EQ(ReadWholeFile(file, 10).status, ReadStatus::Failed);
}

// Sets the process's umask for one scope.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskScope() { ::umask(old_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t old_;
};

struct stat StatOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info;
}

TEST_F(WriteFile, CreatesFileWithUsualPermissions) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const fs::path file = folder() / "new.bin";
  ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(StatOf(file).st_mode & 0777, 0666 & ~mask);
}

// The replacement is a new file; it must come out with the mode of the one it replaces,
// whatever the umask says.
TEST_F(WriteFile, ReplacementKeepsPermissionBits) {
  const fs::path file = folder() / "STARTUP.XML";
  for (const mode_t mask : {022, 077}) {
    const UmaskScope umask(mask);
    for (const mode_t mode : {0600, 0640, 0604, 0666, 0755, 02750}) {
      SCOPED_TRACE(::testing::Message() << std::oct << "mode " << mode << " umask " << mask);
      WriteText(file, "old contents that are longer");
      ASSERT_EQ(::chmod(file.c_str(), mode), 0);

      ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
      EXPECT_EQ(ReadText(file), "new");
      EXPECT_EQ(StatOf(file).st_mode & 07777, mode);
      EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});
    }
  }
  ASSERT_EQ(WriteWholeFile(file, {}).status, WriteStatus::Ok);
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(WriteFile, ReplacementKeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, "old");
  ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

  ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
  const struct stat info = StatOf(file);
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(info.st_uid, 1234u);
  EXPECT_EQ(info.st_gid, 5678u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(WriteFile, WritesThroughSymlinksToTheirTarget) {
  fs::create_directory(folder() / "real");
  const fs::path target = folder() / "real" / "main.bin";
  WriteText(target, "old");
  fs::create_symlink(target, folder() / "absolute");
  fs::create_symlink("real/main.bin", folder() / "relative");
  fs::create_symlink("relative", folder() / "chain");

  for (const char* link : {"absolute", "relative", "chain"}) {
    ASSERT_EQ(WriteWholeFile(folder() / link, Bytes(link)).status, WriteStatus::Ok) << link;
    EXPECT_TRUE(fs::is_symlink(folder() / link));
    EXPECT_EQ(ReadText(target), link);
  }
  EXPECT_EQ(Entries(folder() / "real"), std::vector<std::string>{"main.bin"});

  fs::create_symlink("real/later.bin", folder() / "dangling");
  ASSERT_EQ(WriteWholeFile(folder() / "dangling", Bytes("made")).status, WriteStatus::Ok);
  EXPECT_TRUE(fs::is_symlink(folder() / "dangling"));
  EXPECT_EQ(ReadText(folder() / "real" / "later.bin"), "made");
}

TEST_F(WriteFile, FailsWhereNoFileCanBe) {
  fs::create_symlink("loop2", folder() / "loop1");
  fs::create_symlink("loop1", folder() / "loop2");
  fs::create_directory(folder() / "sub");
  WriteText(folder() / "plain", "x");
  ASSERT_EQ(::mkfifo((folder() / "pipe").c_str(), 0600), 0);
  for (const fs::path& bad : {folder() / "loop1", folder() / "sub", folder() / "pipe",
                              folder() / "absent" / "f", folder() / "plain" / "f", fs::path{}}) {
    const WriteResult result = WriteWholeFile(bad, Bytes("x"));
    EXPECT_EQ(result.status, WriteStatus::Failed) << bad;
    EXPECT_NE(result.error, 0) << bad;
  }
  EXPECT_TRUE(fs::is_symlink(folder() / "loop1"));
  EXPECT_TRUE(fs::is_empty(folder() / "sub"));
  EXPECT_TRUE(fs::is_fifo(folder() / "pipe"));
}

// Makes chosen steps fail the way a full card, a read-only mount or a failing card would.
// The temporary is told apart from the target by the descriptor its creation handed out.
class FaultyOps : public detail::WriteOps {
 public:
  bool refuseUnnamed = false;  // a file system without unnamed files
  bool failLink = false;       // an unnamed file that cannot be given a name
  int openExistingErrno = 0;
  int createTempErrno = 0;                    // for unnamed and named temporaries alike
  std::optional<std::size_t> tempWriteLimit;  // bytes accepted before tempWriteErrno
  int tempWriteErrno = ENOSPC;
  bool failTempSync = false;
  int setModeErrno = 0;
  bool failRename = false;
  bool keepTemporaries = false;  // Remove does nothing, as if the writer had been killed
  bool failOpenInPlace = false;
  bool failReserve = false;
  std::optional<std::size_t> inPlaceWriteLimit;
  bool choppy = false;                  // short writes and EINTR, which a correct writer rides out
  std::optional<fs::path> watchFolder;  // whose names are noted while the temporary is written

  bool usedInPlace = false;
  int changes = 0;  // creations, writes, flushes, renames and removals
  std::vector<std::string> namesWhileWriting;

  int OpenExisting(const char* path) override {
    if (openExistingErrno != 0) {
      errno = openExistingErrno;
      return -1;
    }
    return WriteOps::OpenExisting(path);
  }

  int CreateUnnamed(const char* folder, mode_t mode) override {
    if (refuseUnnamed) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return Created(createTempErrno == 0 ? WriteOps::CreateUnnamed(folder, mode) : -1);
  }

  int Link(int fd, const char* path) override {
    if (failLink) {
      errno = ENOENT;
      return -1;
    }
    return WriteOps::Link(fd, path);
  }

  int CreateExclusive(const char* path, mode_t mode) override {
    return Created(createTempErrno == 0 ? WriteOps::CreateExclusive(path, mode) : -1);
  }

  int OpenInPlace(const char* path) override {
    usedInPlace = true;
    if (failOpenInPlace) {
      errno = EROFS;
      return -1;
    }
    return WriteOps::OpenInPlace(path);
  }

  int Reserve(int fd, std::size_t size) override {
    if (failReserve) {
      errno = ENOSPC;
      return -1;
    }
    return WriteOps::Reserve(fd, size);
  }

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    ++changes;
    const bool temp = fd == tempFd_;
    if (temp && watchFolder) namesWhileWriting = Entries(*watchFolder);
    std::size_t& written = temp ? tempWritten_ : inPlaceWritten_;
    const std::optional<std::size_t>& limit = temp ? tempWriteLimit : inPlaceWriteLimit;
    if (choppy && (interrupt_ = !interrupt_)) {
      errno = EINTR;
      return -1;
    }
    if (choppy) size = std::min<std::size_t>(size, 3);
    if (limit) {
      if (written >= *limit) {
        errno = temp ? tempWriteErrno : ENOSPC;
        return -1;
      }
      size = std::min(size, *limit - written);
    }
    const ssize_t wrote = WriteOps::Write(fd, data, size);
    if (wrote > 0) written += static_cast<std::size_t>(wrote);
    return wrote;
  }

  int SetMode(int fd, mode_t mode) override {
    if (setModeErrno != 0) {
      errno = setModeErrno;
      return -1;
    }
    return WriteOps::SetMode(fd, mode);
  }

  int Sync(int fd) override {
    ++changes;
    if (failTempSync && fd == tempFd_) {
      errno = EIO;
      return -1;
    }
    return WriteOps::Sync(fd);
  }

  // The kernel hands a closed descriptor's number out again, here to the in-place open.
  int Close(int fd) override {
    if (fd == tempFd_) tempFd_ = -1;
    return WriteOps::Close(fd);
  }

  int Rename(const char* from, const char* to) override {
    ++changes;
    if (failRename) {
      errno = EPERM;
      return -1;
    }
    return WriteOps::Rename(from, to);
  }

  int Remove(const char* path) override {
    ++changes;
    return keepTemporaries ? 0 : WriteOps::Remove(path);
  }

 private:
  int Created(int fd) {
    ++changes;
    if (fd < 0 && createTempErrno != 0) errno = createTempErrno;
    tempFd_ = fd;
    return fd;
  }

  int tempFd_ = -1;
  std::size_t tempWritten_ = 0;
  std::size_t inPlaceWritten_ = 0;
  bool interrupt_ = false;
};

constexpr std::string_view kOld = "old contents, longer than the new";
constexpr std::string_view kNew = "new contents";
constexpr std::string_view kLonger = "new contents, a good deal longer than the old ones";

struct FaultCase {
  std::string name;
  void (*arrange)(FaultyOps&);
  std::string_view written;
  WriteStatus status;
  std::string contents;  // of the target afterwards
  bool usedInPlace;
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

class WriteFault : public TempFolderTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteFault, KeepsTheTargetWholeUnlessInPlaceIsSafe) {
  const FaultCase& row = GetParam();
  const fs::path file = folder() / "STARTUP.XML";
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
    WriteText(file, kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    FaultyOps ops;
    ops.refuseUnnamed = !unnamed;
    row.arrange(ops);

    const WriteResult result = detail::WriteWholeFile(file, Bytes(row.written), ops);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.error == 0, row.status == WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), row.contents);
    EXPECT_EQ(ops.usedInPlace, row.usedInPlace);
    EXPECT_EQ(StatOf(file).st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});  // no temporary left
  }
}

const std::string kOldText(kOld);
const std::string kNewText(kNew);
const std::string kLongerText(kLonger);

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFault,
    ::testing::Values(
        FaultCase{"NoFault", [](FaultyOps&) {}, kNew, WriteStatus::Ok, kNewText, false},
        FaultCase{"ChoppyWrites", [](FaultyOps& ops) { ops.choppy = true; }, kNew, WriteStatus::Ok,
                  kNewText, false},
        // The folder refuses new files but the file itself may be written.
        FaultCase{"FolderRefusesTemporary", [](FaultyOps& ops) { ops.createTempErrno = EACCES; },
                  kNew, WriteStatus::Ok, kNewText, true},
        FaultCase{"FolderRefusesTemporaryGrowing",
                  [](FaultyOps& ops) { ops.createTempErrno = EPERM; }, kLonger, WriteStatus::Ok,
                  kLongerText, true},
        FaultCase{"FolderRefusesTemporaryNoRoomToGrow",
                  [](FaultyOps& ops) {
                    ops.createTempErrno = EACCES;
                    ops.failReserve = true;
                  },
                  kLonger, WriteStatus::NoSpace, kOldText, true},
        FaultCase{"FolderOnReadOnlyMount", [](FaultyOps& ops) { ops.createTempErrno = EROFS; },
                  kNew, WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"NoRoomForTemporary", [](FaultyOps& ops) { ops.createTempErrno = ENOSPC; }, kNew,
                  WriteStatus::Ok, kNewText, true},
        FaultCase{"NoRoomForTemporaryGrowing", [](FaultyOps& ops) { ops.createTempErrno = ENOSPC; },
                  kLonger, WriteStatus::NoSpace, kOldText, false},
        FaultCase{"TemporaryCreateFails", [](FaultyOps& ops) { ops.createTempErrno = EIO; }, kNew,
                  WriteStatus::Failed, kOldText, false},
        FaultCase{"TemporaryFillsUp", [](FaultyOps& ops) { ops.tempWriteLimit = 5; }, kNew,
                  WriteStatus::Ok, kNewText, true},
        FaultCase{"TemporaryFillsUpGrowing", [](FaultyOps& ops) { ops.tempWriteLimit = 5; },
                  kLonger, WriteStatus::NoSpace, kOldText, false},
        FaultCase{"QuotaReachedGrowing",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.tempWriteErrno = EDQUOT;
                  },
                  kLonger, WriteStatus::NoSpace, kOldText, false},
        FaultCase{"TemporaryWriteFails",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.tempWriteErrno = EIO;
                  },
                  kNew, WriteStatus::Failed, kOldText, false},
        FaultCase{"TemporaryNotFlushed", [](FaultyOps& ops) { ops.failTempSync = true; }, kNew,
                  WriteStatus::Failed, kOldText, false},
        FaultCase{"ModeNotSet", [](FaultyOps& ops) { ops.setModeErrno = EPERM; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"RenameRefused", [](FaultyOps& ops) { ops.failRename = true; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"UnnamedCannotBeNamed", [](FaultyOps& ops) { ops.failLink = true; }, kNew,
                  WriteStatus::Ok, kNewText, false},
        FaultCase{"TargetNotWritable", [](FaultyOps& ops) { ops.openExistingErrno = EACCES; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"TemporaryFillsUpAndTargetReadOnly",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.failOpenInPlace = true;
                  },
                  kNew, WriteStatus::NotPermitted, kOldText, true},
        // The in-place write is the last resort: when it fails too the target is torn,
        // and the caller must hear so.
        FaultCase{"InPlaceFillsUpToo",
                  [](FaultyOps& ops) {
                    ops.createTempErrno = EACCES;
                    ops.inPlaceWriteLimit = 4;
                  },
                  kNew, WriteStatus::NoSpace, "new " + kOldText.substr(4), true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(WriteFile, InPlaceWriteGrowsOrShrinksTheFile) {
  const fs::path file = folder() / "main.bin";
  FaultyOps ops;
  ops.createTempErrno = EACCES;
  for (const std::string_view contents : {"a longer replacement text", "short", ""}) {
    ASSERT_EQ(detail::WriteWholeFile(file, Bytes(contents), ops).status, WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), contents);
  }
}

TEST_F(WriteFile, TemporaryHasNoNameWhileItIsWritten) {
  const int probe = ::open(folder().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, kOld);
  FaultyOps ops;
  ops.watchFolder = folder();

  ASSERT_EQ(detail::WriteWholeFile(file, Bytes(kNew), ops).status, WriteStatus::Ok);
  EXPECT_EQ(ops.namesWhileWriting, std::vector<std::string>{"STARTUP.XML"});
  EXPECT_EQ(ReadText(file), kNew);
}

// A write that would not change the file's bytes must not touch the file at all: no new
// inode, no new modification time.
TEST_F(WriteFile, LeavesFileWithTheSameBytesAlone) {
  std::string big(200'000, '\0');  // longer than one chunk of the comparison
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 % 251);
  std::string bigChangedAtEnd = big;
  bigChangedAtEnd.back() ^= 1;
  std::string bigChangedAfterFirstChunk = big;
  bigChangedAfterFirstChunk[70'000] ^= 1;

  struct Row {
    std::string name;
    std::string old;
    std::string written;
  };
  const fs::path file = folder() / "STARTUP.XML";
  for (const Row& row :
       {Row{"same", "same bytes", "same bytes"}, Row{"empty", "", ""}, Row{"big", big, big},
        Row{"same size", "same bytes", "some bytes"}, Row{"changed at end", big, bigChangedAtEnd},
        Row{"changed later", big, bigChangedAfterFirstChunk},
        Row{"longer", "same bytes", "same bytes!"}, Row{"shorter", "same bytes", "same byte"}}) {
    SCOPED_TRACE(row.name);
    WriteText(file, row.old);
    const struct timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), longAgo, 0), 0);
    const struct stat before = StatOf(file);

    FaultyOps ops;
    ASSERT_EQ(detail::WriteWholeFile(file, Bytes(row.written), ops).status, WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), row.written);
    const struct stat after = StatOf(file);
    const bool unchanged = row.old == row.written;
    EXPECT_EQ(ops.changes == 0, unchanged);
    EXPECT_EQ(after.st_ino == before.st_ino, unchanged);
    EXPECT_EQ(after.st_mtim.tv_sec == before.st_mtim.tv_sec, unchanged);
  }
}

// A killed writer leaves its temporary behind when it dies between naming it and renaming
// it; the next write of the same file clears such leftovers, and only those.
TEST_F(WriteFile, NextWriteRemovesLeftoversOfInterruptedWrites) {
  const std::string longName(230, 'n');
  struct Row {
    std::string target;
    std::string neighbour;  // another file in the folder, with its own leftover
  };
  for (const Row& row :
       {Row{"STARTUP.XML", "STARTUP.XML.BAK"}, Row{"STARTUP.XML.BAK", "STARTUP.XML"},
        Row{longName + "A", longName + "B"}}) {
    SCOPED_TRACE(row.target.substr(0, 20));
    fs::remove_all(folder() / "card");
    fs::create_directory(folder() / "card");
    const fs::path target = folder() / "card" / row.target;
    const fs::path neighbour = folder() / "card" / row.neighbour;
    for (const fs::path& file : {target, neighbour}) {
      WriteText(file, kOld);
      for (const bool unnamed : {true, false}) {
        FaultyOps interrupted;
        interrupted.refuseUnnamed = !unnamed;
        interrupted.failRename = true;
        interrupted.keepTemporaries = true;
        ASSERT_NE(detail::WriteWholeFile(file, Bytes(kNew), interrupted).status, WriteStatus::Ok);
      }
    }
    ASSERT_EQ(Entries(folder() / "card").size(), 6u);  // both files, two leftovers each

    ASSERT_EQ(WriteWholeFile(target, Bytes(kNew)).status, WriteStatus::Ok);
    std::vector<std::string> left = Entries(folder() / "card");
    EXPECT_EQ(left.size(), 4u);
    EXPECT_NE(std::find(left.begin(), left.end(), row.target), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), row.neighbour), left.end());
    EXPECT_EQ(ReadText(target), kNew);

    ASSERT_EQ(WriteWholeFile(neighbour, Bytes(kNew)).status, WriteStatus::Ok);
    left = Entries(folder() / "card");
    std::vector<std::string> expected{row.target, row.neighbour};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
  }
}

TEST_F(WriteFile, ClearsOnlyFilesNamedAsItsOwnTemporaries) {
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, kOld);
  WriteText(folder() / ".STARTUP.XML.zelvan-tmp.Ab3dE6gH", "ours");
  WriteText(folder() / ".STARTUP.XML.zelvan-tmp.00000000", "ours");
  std::vector<std::string> others{".STARTUP.XML.zelvan-tmp.Ab3dE",
                                  ".STARTUP.XML.zelvan-tmp.Ab3dE6gH.bak",
                                  ".STARTUP.XML.zelvan-tmp.Ab3-E6gH",
                                  ".STARTUP.XML.Ab3dE6gH",
                                  "STARTUP.XML.zelvan-tmp.Ab3dE6gH",
                                  ".MAIN.BIN.zelvan-tmp.Ab3dE6gH",
                                  ".STARTUP.XML.zelvan-tmp.Folder12",
                                  ".STARTUP.XML.zelvan-tmp.Link1234",
                                  "STARTUP.XML"};
  for (std::size_t i = 0; i < 6; ++i) WriteText(folder() / others[i], "not ours");
  fs::create_directory(folder() / others[6]);
  fs::create_symlink(others[0], folder() / others[7]);

  ASSERT_EQ(WriteWholeFile(file, Bytes(kNew)).status, WriteStatus::Ok);
  std::sort(others.begin(), others.end());
  EXPECT_EQ(Entries(folder()), others);
}

TEST_F(WriteFile, FileExists) {
  WriteText(folder() / "file", "x");
  fs::create_directory(folder() / "folder");
  fs::create_symlink("file", folder() / "to-file");
  fs::create_symlink("folder", folder() / "to-folder");
  fs::create_symlink("absent", folder() / "dangling");

  EXPECT_TRUE(FileExists(folder() / "file"));
  EXPECT_TRUE(FileExists(folder() / "to-file"));
  EXPECT_FALSE(FileExists(folder() / "absent"));
  EXPECT_FALSE(FileExists(folder() / "folder"));
  EXPECT_FALSE(FileExists(folder() / "to-folder"));
  EXPECT_FALSE(FileExists(folder() / "dangling"));
}

}  // namespace
}  // namespace zelvan::platform
