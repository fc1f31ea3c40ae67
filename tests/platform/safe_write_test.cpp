// The safe write's rules on every system: each step of the write through its temporary made
// to fail in turn, leftovers of killed writers, and bytes the file already holds. The
// system's own calls do the work; a failing seam over them stands for the full card, the
// write-protected card or the file another program holds.
#include "platform/safe_write.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using detail::FileHandle;
using detail::kNoFile;
using detail::Moved;
using detail::Opened;
using detail::ReplaceLeft;
using detail::SystemError;
using testing::Bytes;
using testing::Entries;
using testing::TempFolderTest;
using testing::WriteFile;

// The system's codes for the failures the cases make.
struct Codes {
  SystemError notFound;
  SystemError accessDenied;  // the folder or file refuses this user
  SystemError notAllowed;    // an operation this user may not make
  SystemError readOnly;      // a read-only mount, a write-protected card
  SystemError heldByOther;   // refused, but not to this user: the file is held or read-only
  SystemError noSpace;
  SystemError quota;
  SystemError io;
  SystemError interrupted;  // 0 where calls are never interrupted
};

#ifdef _WIN32
constexpr Codes kCodes{ERROR_FILE_NOT_FOUND,
                       ERROR_ACCESS_DENIED,
                       ERROR_ACCESS_DENIED,
                       ERROR_WRITE_PROTECT,
                       ERROR_SHARING_VIOLATION,
                       ERROR_DISK_FULL,
                       1295,  // ERROR_DISK_QUOTA_EXCEEDED
                       ERROR_IO_DEVICE,
                       0};

// Hidden is what a replacement must carry over; read-only would refuse the write.
void MarkAsTheUsersOwn(const fs::path& file) {
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN)) << file;
}
bool IsMarkedAsTheUsersOwn(const fs::path& file) {
  constexpr DWORD kShown = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
  return (::GetFileAttributesW(file.c_str()) & kShown) == FILE_ATTRIBUTE_HIDDEN;
}
// A hidden file cannot be written anew by the test's own streams.
void Unmark(const fs::path& file) {
  (void)::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#else
constexpr Codes kCodes{ENOENT, EACCES, EPERM, EROFS, EROFS, ENOSPC, EDQUOT, EIO, EINTR};

// Permission bits the umask would not give a new file.
void MarkAsTheUsersOwn(const fs::path& file) { ASSERT_EQ(::chmod(file.c_str(), 0640), 0) << file; }
bool IsMarkedAsTheUsersOwn(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && (info.st_mode & 07777) == 0640;
}
void Unmark(const fs::path&) {}
#endif

// Makes chosen calls fail; the rest go to the system. The temporary is told apart from the
// target by the handle its creation handed out.
class FaultyOps : public detail::ForwardingFileOps {
 public:
  bool refuseUnnamed = false;  // a file system without unnamed files
  bool failLink = false;       // an unnamed file that cannot be given a name
  SystemError openExistingError = 0;
  SystemError createTempError = 0;            // for unnamed and named temporaries alike
  std::optional<std::size_t> tempWriteLimit;  // bytes accepted before tempWriteError
  SystemError tempWriteError = kCodes.noSpace;
  SystemError tempFlushError = 0;
  SystemError takeOverError = 0;
  SystemError replaceError = 0;
  std::optional<ReplaceLeft> replaceLeaves;  // what the failed Replace says it left
  bool moveTargetAwayFirst = false;          // as Windows does before it fails to move the new file
  bool removeTargetFirst = false;  // as another program might while the temporary is written
  bool keepTemporaries = false;    // Remove does nothing, as if the writer had been killed
  bool choppy = false;             // short and interrupted writes, which a correct writer rides out

  int writesToOtherFiles = 0;  // anything but the temporary: the target written in place
  int changes = 0;             // creations, writes, flushes, renames and removals
  fs::path movedAway;

  Opened OpenExisting(const fs::path& file) override {
    if (openExistingError != 0) return Opened{kNoFile, openExistingError};
    return ForwardingFileOps::OpenExisting(file);
  }

  Opened CreateUnnamed(const fs::path& folder, bool replacing) override {
    if (refuseUnnamed) return Opened{kNoFile, Codes().unexplained};
    if (createTempError != 0) return Created(Opened{kNoFile, createTempError});
    return Created(ForwardingFileOps::CreateUnnamed(folder, replacing));
  }

  SystemError Link(FileHandle file, const fs::path& name) override {
    if (failLink) return kCodes.notFound;
    return ForwardingFileOps::Link(file, name);
  }

  Opened CreateExclusive(const fs::path& file, bool replacing) override {
    if (createTempError != 0) return Created(Opened{kNoFile, createTempError});
    return Created(ForwardingFileOps::CreateExclusive(file, replacing));
  }

  Moved Write(FileHandle file, std::span<const std::uint8_t> bytes) override {
    ++changes;
    if (file != tempFile_) ++writesToOtherFiles;
    if (choppy && kCodes.interrupted != 0 && (interrupt_ = !interrupt_)) {
      return Moved{0, kCodes.interrupted};
    }
    if (choppy) bytes = bytes.first(std::min<std::size_t>(bytes.size(), 3));
    if (tempWriteLimit) {
      if (tempWritten_ >= *tempWriteLimit) return Moved{0, tempWriteError};
      bytes = bytes.first(std::min(bytes.size(), *tempWriteLimit - tempWritten_));
    }
    const Moved wrote = ForwardingFileOps::Write(file, bytes);
    tempWritten_ += wrote.bytes;
    return wrote;
  }

  SystemError TakeOver(FileHandle file, const detail::ExistingFile& target) override {
    if (takeOverError != 0) return takeOverError;
    return ForwardingFileOps::TakeOver(file, target);
  }

  SystemError Flush(FileHandle file) override {
    ++changes;
    if (tempFlushError != 0 && file == tempFile_) return tempFlushError;
    return ForwardingFileOps::Flush(file);
  }

  // A closed handle's number is handed out again.
  SystemError Close(FileHandle file) override {
    if (file == tempFile_) tempFile_ = kNoFile;
    return ForwardingFileOps::Close(file);
  }

  SystemError Replace(const fs::path& temporary, const fs::path& target) override {
    ++changes;
    if (moveTargetAwayFirst) {
      movedAway = target.parent_path() / "moved-away";
      fs::rename(target, movedAway);
    }
    if (removeTargetFirst) fs::remove(target);
    if (replaceError != 0) return replaceError;
    return ForwardingFileOps::Replace(temporary, target);
  }

  ReplaceLeft AfterFailedReplace(SystemError error) const override {
    return replaceLeaves ? *replaceLeaves : ForwardingFileOps::AfterFailedReplace(error);
  }

  SystemError Move(const fs::path& temporary, const fs::path& target) override {
    ++changes;
    return ForwardingFileOps::Move(temporary, target);
  }

  SystemError Remove(const fs::path& file) override {
    ++changes;
    return keepTemporaries ? 0 : ForwardingFileOps::Remove(file);
  }

 private:
  Opened Created(Opened made) {
    ++changes;
    tempFile_ = made.file;
    tempWritten_ = 0;
    return made;
  }

  FileHandle tempFile_ = kNoFile;
  std::size_t tempWritten_ = 0;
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
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

class WriteFault : public TempFolderTest, public ::testing::WithParamInterface<FaultCase> {};

// The target carries something of the user's own (permission bits, the hidden attribute), so
// every replacement also shows that it carried it over.
TEST_P(WriteFault, KeepsTheTargetWhole) {
  const FaultCase& row = GetParam();
  const fs::path file = folder() / "STARTUP.XML";
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary where there are such" : "named temporary");
    WriteText(file, kOld);
    MarkAsTheUsersOwn(file);
    FaultyOps ops;
    ops.refuseUnnamed = !unnamed;
    row.arrange(ops);

    const WriteResult result = detail::WriteWholeFile(file, Bytes(row.written), ops);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.error == 0, row.status == WriteStatus::Ok);
    if (!ops.movedAway.empty()) fs::remove(ops.movedAway);
    EXPECT_EQ(ReadText(file), row.contents);
    EXPECT_EQ(ops.writesToOtherFiles, 0);
    EXPECT_TRUE(IsMarkedAsTheUsersOwn(file));
    EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});  // no temporary left
    Unmark(file);
  }
}

const std::string kOldText(kOld);
const std::string kNewText(kNew);
const std::string kLongerText(kLonger);

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFault,
    ::testing::Values(
        FaultCase{"NoFault", [](FaultyOps&) {}, kNew, WriteStatus::Ok, kNewText},
        FaultCase{"ChoppyWrites", [](FaultyOps& ops) { ops.choppy = true; }, kNew, WriteStatus::Ok,
                  kNewText},
        FaultCase{"TemporaryCreateFails", [](FaultyOps& ops) { ops.createTempError = kCodes.io; },
                  kNew, WriteStatus::Failed, kOldText},
        FaultCase{"TemporaryWriteFails",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.tempWriteError = kCodes.io;
                  },
                  kNew, WriteStatus::Failed, kOldText},
        FaultCase{"TemporaryNotFlushed", [](FaultyOps& ops) { ops.tempFlushError = kCodes.io; },
                  kNew, WriteStatus::Failed, kOldText},
        // The permission bits or attributes cannot be given to the temporary.
        FaultCase{"TakeOverRefused", [](FaultyOps& ops) { ops.takeOverError = kCodes.notAllowed; },
                  kNew, WriteStatus::NotPermitted, kOldText},
        FaultCase{"ReplaceRefused", [](FaultyOps& ops) { ops.replaceError = kCodes.notAllowed; },
                  kNew, WriteStatus::NotPermitted, kOldText},
        // Another program holds the file open and lets no one delete or rename it.
        FaultCase{"TargetInUse", [](FaultyOps& ops) { ops.replaceError = kCodes.heldByOther; },
                  kNew, WriteStatus::NotPermitted, kOldText},
        // Another program removed the file while the new one was being written.
        FaultCase{"TargetRemovedMeanwhile",
                  [](FaultyOps& ops) {
                    ops.removeTargetFirst = true;
                    ops.replaceError = kCodes.notFound;
                    ops.replaceLeaves = ReplaceLeft::NoTarget;
                  },
                  kNew, WriteStatus::Ok, kNewText},
        // The system moved the old file aside and then could not give the new one its name:
        // the new file, whole and flushed, takes the name by a rename.
        FaultCase{"ReplacementNotMovedIntoPlace",
                  [](FaultyOps& ops) {
                    ops.moveTargetAwayFirst = true;
                    ops.replaceError = kCodes.io;
                    ops.replaceLeaves = ReplaceLeft::TargetMovedAside;
                  },
                  kNew, WriteStatus::Ok, kNewText},
        FaultCase{"UnnamedCannotBeNamed", [](FaultyOps& ops) { ops.failLink = true; }, kNew,
                  WriteStatus::Ok, kNewText},
        FaultCase{"TargetNotWritable",
                  [](FaultyOps& ops) { ops.openExistingError = kCodes.accessDenied; }, kNew,
                  WriteStatus::NotPermitted, kOldText},
        FaultCase{"TargetLockedAgainstWriters",
                  [](FaultyOps& ops) { ops.openExistingError = kCodes.heldByOther; }, kNew,
                  WriteStatus::NotPermitted, kOldText}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Where no temporary can be had, or it cannot be finished for want of room, the write fails
// and the file keeps every old byte, whatever the new content's length: a write in place can
// be cut short between its new bytes and its new length.
TEST_F(WriteFile, RefusedTemporaryLeavesTheTargetByteIdentical) {
  struct Refusal {
    std::string name;
    void (*arrange)(FaultyOps&);
    WriteStatus status;
  };
  const std::vector<Refusal> refusals = {
      // The folder refuses new files; the file itself may be written.
      {"folder denies", [](FaultyOps& ops) { ops.createTempError = kCodes.accessDenied; },
       WriteStatus::NotPermitted},
      {"folder not allowed", [](FaultyOps& ops) { ops.createTempError = kCodes.notAllowed; },
       WriteStatus::NotPermitted},
      {"read-only medium", [](FaultyOps& ops) { ops.createTempError = kCodes.readOnly; },
       WriteStatus::NotPermitted},
      // A full file system at each step of the temporary.
      {"no room to create", [](FaultyOps& ops) { ops.createTempError = kCodes.noSpace; },
       WriteStatus::NoSpace},
      {"quota at create", [](FaultyOps& ops) { ops.createTempError = kCodes.quota; },
       WriteStatus::NoSpace},
      {"no room for a byte", [](FaultyOps& ops) { ops.tempWriteLimit = 0; }, WriteStatus::NoSpace},
      {"fills up", [](FaultyOps& ops) { ops.tempWriteLimit = 5; }, WriteStatus::NoSpace},
      {"quota reached",
       [](FaultyOps& ops) {
         ops.tempWriteLimit = 5;
         ops.tempWriteError = kCodes.quota;
       },
       WriteStatus::NoSpace},
      {"no room to flush", [](FaultyOps& ops) { ops.tempFlushError = kCodes.noSpace; },
       WriteStatus::NoSpace},
      {"no room to rename", [](FaultyOps& ops) { ops.replaceError = kCodes.noSpace; },
       WriteStatus::NoSpace},
  };
  // Shorter, of the same length and longer than the old bytes, which hold a line break and
  // a zero byte a torn write would shift.
  constexpr char kOldBytes[] = "old\r\n\0contents, longer than the new";
  const std::string old(kOldBytes, sizeof kOldBytes - 1);
  const std::string sameLength = "new" + old.substr(3);
  const fs::path file = folder() / "STARTUP.XML";
  for (const Refusal& refusal : refusals) {
    for (const std::string_view written : {kNew, std::string_view(sameLength), kLonger}) {
      for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(refusal.name + ", " + std::to_string(written.size()) + " bytes, " +
                     (unnamed ? "unnamed" : "named"));
        WriteText(file, old);
        FaultyOps ops;
        ops.refuseUnnamed = !unnamed;
        refusal.arrange(ops);

        const WriteResult result = detail::WriteWholeFile(file, Bytes(written), ops);
        EXPECT_EQ(result.status, refusal.status);
        EXPECT_NE(result.error, 0);
        EXPECT_EQ(ReadText(file), old);
        EXPECT_EQ(ops.writesToOtherFiles, 0);
        EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});
      }
    }
  }
}

// A write that would not change the file's bytes must not touch the file at all: no new
// file, no new time of last write.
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
    const auto longAgo = fs::last_write_time(file) - std::chrono::hours(24 * 365 * 5);
    fs::last_write_time(file, longAgo);
#ifndef _WIN32
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
#endif

    FaultyOps ops;
    ASSERT_EQ(detail::WriteWholeFile(file, Bytes(row.written), ops).status, WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), row.written);
    const bool unchanged = row.old == row.written;
    EXPECT_EQ(ops.changes == 0, unchanged);
    EXPECT_EQ(fs::last_write_time(file) == longAgo, unchanged);
#ifndef _WIN32
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, unchanged);
#endif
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
        Row{"性格.LOG", "性格.LOG.BAK"}, Row{longName + "A", longName + "B"}}) {
    SCOPED_TRACE(row.target.substr(0, 20));
    fs::remove_all(folder() / "card");
    fs::create_directory(folder() / "card");
    const fs::path target = folder() / "card" / PathFromUtf8(row.target);
    const fs::path neighbour = folder() / "card" / PathFromUtf8(row.neighbour);
    for (const fs::path& file : {target, neighbour}) {
      WriteText(file, kOld);
      for (const bool unnamed : {true, false}) {
        FaultyOps interrupted;
        interrupted.refuseUnnamed = !unnamed;
        interrupted.replaceError = kCodes.notAllowed;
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
  std::vector<std::string> others{
      ".STARTUP.XML.zelvan-tmp.Ab3dE",    ".STARTUP.XML.zelvan-tmp.Ab3dE6gH.bak",
      ".STARTUP.XML.zelvan-tmp.Ab3-E6gH", ".STARTUP.XML.Ab3dE6gH",
      "STARTUP.XML.zelvan-tmp.Ab3dE6gH",  ".MAIN.BIN.zelvan-tmp.Ab3dE6gH",
      ".STARTUP.XML.zelvan-tmp.Folder12", "STARTUP.XML"};
  for (std::size_t i = 0; i < 6; ++i) WriteText(folder() / others[i], "not ours");
  fs::create_directory(folder() / others[6]);
  // A link named like ours, where the system lets the test make one.
  std::error_code noLinks;
  fs::create_symlink(others[0], folder() / ".STARTUP.XML.zelvan-tmp.Link1234", noLinks);
  if (!noLinks) others.push_back(".STARTUP.XML.zelvan-tmp.Link1234");

  ASSERT_EQ(WriteWholeFile(file, Bytes(kNew)).status, WriteStatus::Ok);
  std::sort(others.begin(), others.end());
  EXPECT_EQ(Entries(folder()), others);
}

}  // namespace
}  // namespace zelvan::platform
