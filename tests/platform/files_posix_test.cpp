// Whole-file reads and writes on POSIX: permission bits, owners, links, pipes, and the
// temporary that has no name while it is written.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/safe_write.h"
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
  // The test runs only where stat succeeds and reports zero bytes, since only then does reading
  // past the reported size prove anything.
  if (::stat(file.c_str(), &info) != 0 || info.st_size != 0) {
    GTEST_SKIP() << "no zero-sized file with content here";
  }
  // A capacity of 1 << 20, that is 1048576 bytes, is far above what the file holds, so the read
  // ends at end of file and the capacity flag stays clear.
  ReadResult read = ReadWholeFile(file, 1 << 20);
  ASSERT_TRUE(read.ok());
  EXPECT_FALSE(read.bytes.empty());
  EXPECT_FALSE(read.exceedsCapacity);

  // With a capacity of 4 the read still succeeds: it stops after 4 bytes and raises the flag
  // instead of failing.
  read = ReadWholeFile(file, 4);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.bytes.size(), 4u);
  EXPECT_TRUE(read.exceedsCapacity);
}

TEST_F(ReadFile, FailsOnFolderAndPipe) {
  // The test folder itself is a directory, so this covers the folder case.
  EXPECT_EQ(ReadWholeFile(folder(), 10).status, ReadStatus::Failed);
  // A pipe with no writer would block a plain open forever.
  const fs::path pipe = folder() / "pipe";
  // The fifo gets mode 0600 and no process ever opens its write end.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ReadWholeFile(pipe, 10).status, ReadStatus::Failed);
}

TEST_F(ReadFile, FailsOnUnreadableFile) {
  const fs::path file = folder() / "locked";
  WriteText(file, "secret");
  fs::permissions(file, fs::perms::none);
  // Root, and some file systems, can read a file whose mode bits are all cleared, so the test asks
  // access() before expecting a failure.
  if (::access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "permission bits do not bind here";
  EXPECT_EQ(ReadWholeFile(file, 10).status, ReadStatus::Failed);
}

// Sets the process's umask for one scope.
class UmaskScope {
 public:
  // umask() returns the mask it replaces; keeping it lets the destructor put it back, and
  // forbidding copies keeps that restore to one per scope.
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
  // The mask cannot be read without setting one, so it is set to 0 and the old value put straight
  // back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const fs::path file = folder() / "new.bin";
  ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
  EXPECT_EQ(ReadText(file), "new");
  // A new file gets 0666 less the mask: with umask 022 that is 0644.
  EXPECT_EQ(StatOf(file).st_mode & 0777, 0666 & ~mask);
}

// The replacement is a new file; it must come out with the mode of the one it replaces,
// whatever the umask says.
TEST_F(WriteFile, ReplacementKeepsPermissionBits) {
  const fs::path file = folder() / "STARTUP.XML";
  for (const mode_t mask : {022, 077}) {
    const UmaskScope umask(mask);
    // Modes such as 0666 and 0604 hold bits that either mask would clear, and 02750 carries the
    // setgid bit, so a match shows the mode was carried over rather than made from the umask.
    for (const mode_t mode : {0600, 0640, 0604, 0666, 0755, 02750}) {
      SCOPED_TRACE(::testing::Message() << std::oct << "mode " << mode << " umask " << mask);
      // The old text is longer than the new, so a replacement that left the old tail in place
      // would fail the read below.
      WriteText(file, "old contents that are longer");
      ASSERT_EQ(::chmod(file.c_str(), mode), 0);

      ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
      EXPECT_EQ(ReadText(file), "new");
      EXPECT_EQ(StatOf(file).st_mode & 07777, mode);
      // A single entry shows no temporary is left beside the file.
      EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});
    }
  }
  // An empty span still replaces the file, leaving it at zero bytes.
  ASSERT_EQ(WriteWholeFile(file, {}).status, WriteStatus::Ok);
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(WriteFile, ReplacementKeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user";
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, "old");
  // The ids 1234 and 5678 need not belong to any real user or group.
  ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);

  ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
  const struct stat info = StatOf(file);
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(info.st_uid, 1234u);
  EXPECT_EQ(info.st_gid, 5678u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A robot file that is a link is written only where the link names a file in its own folder;
// a link out of it could make the editor overwrite any file the user owns.
TEST_F(WriteFile, WritesThroughLinksOnlyWithinTheirFolder) {
  fs::create_directory(folder() / "real");
  const fs::path outside = folder() / "real" / "main.bin";
  WriteText(outside, "old");
  const fs::path inside = folder() / "MAIN.BIN";
  WriteText(inside, "old");
  fs::create_symlink(outside, folder() / "absolute");
  fs::create_symlink("real/main.bin", folder() / "relative");
  fs::create_symlink("relative", folder() / "chain");
  fs::create_symlink("real/later.bin", folder() / "dangling");
  fs::create_symlink("MAIN.BIN", folder() / "beside");
  fs::create_symlink(inside, folder() / "beside-absolute");
  fs::create_symlink("real/../beside", folder() / "beside-by-a-detour");
  fs::create_symlink("../MAIN.BIN", folder() / "real" / "up");

  // Each of these ends outside the link's own folder: directly, through a relative path, through a
  // chain of links, at a file not yet made, or from real/ back up to its parent.
  for (const char* link : {"absolute", "relative", "chain", "dangling", "real/up"}) {
    SCOPED_TRACE(link);
    const WriteResult result = WriteWholeFile(folder() / link, Bytes(link));
    EXPECT_EQ(result.status, WriteStatus::NotPermitted);
    EXPECT_NE(result.error, 0);
    EXPECT_TRUE(fs::is_symlink(folder() / link));
  }
  EXPECT_EQ(ReadText(outside), "old");
  EXPECT_EQ(ReadText(inside), "old");
  // Only the two original entries remain, so the refused writes created neither later.bin nor any
  // temporary.
  EXPECT_EQ(Entries(folder() / "real"), (std::vector<std::string>{"main.bin", "up"}));

  // All three end at MAIN.BIN beside them, one of them only after passing through real/.. and the
  // link named beside.
  for (const char* link : {"beside", "beside-absolute", "beside-by-a-detour"}) {
    SCOPED_TRACE(link);
    ASSERT_EQ(WriteWholeFile(folder() / link, Bytes(link)).status, WriteStatus::Ok);
    // The write goes to the target; the link itself stays a link.
    EXPECT_TRUE(fs::is_symlink(folder() / link));
    EXPECT_EQ(ReadText(inside), link);
  }
}

// The editor's settings file follows any link: settings folders are often links into a
// repository of the user's dotfiles.
TEST_F(WriteFile, FollowsEveryLinkWhenAskedTo) {
  fs::create_directory(folder() / "real");
  const fs::path target = folder() / "real" / "Zelvan.ini";
  WriteText(target, "old");
  fs::create_symlink(target, folder() / "absolute");
  fs::create_symlink("real/Zelvan.ini", folder() / "relative");
  fs::create_symlink("relative", folder() / "chain");

  for (const char* link : {"absolute", "relative", "chain"}) {
    SCOPED_TRACE(link);
    ASSERT_EQ(WriteWholeFile(folder() / link, Bytes(link), LinkPolicy::Follow).status,
              WriteStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(folder() / link));
    EXPECT_EQ(ReadText(target), link);
  }
  EXPECT_EQ(Entries(folder() / "real"), std::vector<std::string>{"Zelvan.ini"});

  // With Follow, a dangling link makes the file it names.
  fs::create_symlink("real/later.ini", folder() / "dangling");
  ASSERT_EQ(WriteWholeFile(folder() / "dangling", Bytes("made"), LinkPolicy::Follow).status,
            WriteStatus::Ok);
  EXPECT_TRUE(fs::is_symlink(folder() / "dangling"));
  EXPECT_EQ(ReadText(folder() / "real" / "later.ini"), "made");
}

// Folders and missing folders are refused on every system (files_test.cpp); here what only
// POSIX has.
TEST_F(WriteFile, FailsOnLinkLoopAndPipe) {
  // Two links naming each other never resolve to a file.
  fs::create_symlink("loop2", folder() / "loop1");
  fs::create_symlink("loop1", folder() / "loop2");
  ASSERT_EQ(::mkfifo((folder() / "pipe").c_str(), 0600), 0);
  for (const fs::path& bad : {folder() / "loop1", folder() / "pipe"}) {
    const WriteResult result = WriteWholeFile(bad, Bytes("x"));
    // These come back as Failed, not NotPermitted, with an error code.
    EXPECT_EQ(result.status, WriteStatus::Failed) << bad;
    EXPECT_NE(result.error, 0) << bad;
  }
  EXPECT_TRUE(fs::is_symlink(folder() / "loop1"));
  EXPECT_TRUE(fs::is_fifo(folder() / "pipe"));
}

// Notes the folder's names while the temporary is written.
class WatchingOps : public detail::ForwardingFileOps {
 public:
  // Holds the folder whose entries are listed when Write is reached.
  explicit WatchingOps(fs::path folder) : folder_(std::move(folder)) {}
  std::vector<std::string> namesWhileWriting;

  // Takes a listing of the folder at the moment the temporary's bytes go out, then hands the write
  // on unchanged.
  detail::Moved Write(detail::FileHandle file, std::span<const std::uint8_t> bytes) override {
    namesWhileWriting = Entries(folder_);
    return ForwardingFileOps::Write(file, bytes);
  }

 private:
  fs::path folder_;
};

TEST_F(WriteFile, TemporaryHasNoNameWhileItIsWritten) {
  // The probe tells whether this file system supports O_TMPFILE; without it there is no unnamed
  // file to observe.
  const int probe = ::open(folder().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, "old contents");
  WatchingOps ops(folder());

  // This form of WriteWholeFile takes the file operations as a parameter, which is how the watcher
  // gets to see the write.
  ASSERT_EQ(detail::WriteWholeFile(file, Bytes("new contents"), ops).status, WriteStatus::Ok);
  // Only the old name is present during the write, so the temporary had no name of its own.
  EXPECT_EQ(ops.namesWhileWriting, std::vector<std::string>{"STARTUP.XML"});
  EXPECT_EQ(ReadText(file), "new contents");
}

TEST_F(WriteFile, FileExists) {
  WriteText(folder() / "file", "x");
  fs::create_directory(folder() / "folder");
  fs::create_symlink("file", folder() / "to-file");
  fs::create_symlink("folder", folder() / "to-folder");
  fs::create_symlink("absent", folder() / "dangling");

  // FileExists follows links and answers true only when a regular file lies at the end.
  EXPECT_TRUE(FileExists(folder() / "file"));
  EXPECT_TRUE(FileExists(folder() / "to-file"));
  EXPECT_FALSE(FileExists(folder() / "absent"));
  // A folder, a link to a folder and a link to nothing all count as absent.
  EXPECT_FALSE(FileExists(folder() / "folder"));
  EXPECT_FALSE(FileExists(folder() / "to-folder"));
  EXPECT_FALSE(FileExists(folder() / "dangling"));
}

}  // namespace
}  // namespace zelvan::platform
