// Whole-file reads and writes on Windows: the file's attributes, the read that bypasses the
// system's cache, and every failure of the write through its temporary file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_win32_detail.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::Entries;
using testing::ReadFile;
using testing::TempFolderTest;
using testing::WriteFile;

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

DWORD AttributesOf(const fs::path& file) { return ::GetFileAttributesW(file.c_str()); }

void SetAttributes(const fs::path& file, DWORD attributes) {
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), attributes)) << file;
}

constexpr DWORD kShown = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;

// Sizes around the sector and page sizes the cache-bypassing read aligns to, and past one
// chunk of it.
TEST_F(ReadFile, BypassingTheCacheReadsEverySizeExactly) {
  struct Row {
    std::size_t size;
    std::size_t capacity;
    bool exceeds;
  };
  const fs::path file = folder() / "SERVO.LOG";
  for (const Row row :
       {Row{0, 1024, false}, Row{1, 1024, false}, Row{511, 1024, false}, Row{512, 1024, false},
        Row{513, 1024, false}, Row{4097, 8192, false}, Row{65536, 100000, false},
        Row{65537, 100000, false}, Row{131072, 131072, false}, Row{513, 512, true},
        Row{4097, 4096, true}, Row{4097, 100, true}, Row{65537, 65536, true}, Row{1, 0, true}}) {
    SCOPED_TRACE(std::to_string(row.size) + " bytes, capacity " + std::to_string(row.capacity));
    std::string content(row.size, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
    WriteText(file, content);
    const ReadResult read = ReadWholeFile(file, row.capacity, CacheUse::Bypass);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(Text(read.bytes), content.substr(0, row.capacity));
    EXPECT_EQ(read.exceedsCapacity, row.exceeds);
  }
}

TEST_F(ReadFile, FailsOnFolder) {
  for (const CacheUse cache : {CacheUse::Normal, CacheUse::Bypass}) {
    const ReadResult read = ReadWholeFile(folder(), 10, cache);
    EXPECT_EQ(read.status, ReadStatus::Failed);
    EXPECT_TRUE(read.bytes.empty());
  }
}

// The read-only attribute is the file's own protection: the write must not get round it by
// replacing the file through its folder.
TEST_F(WriteFile, ReadOnlyFileIsRefusedAndKept) {
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, "old contents");
  SetAttributes(file, FILE_ATTRIBUTE_READONLY);

  const WriteResult result = WriteWholeFile(file, Bytes("new"));
  EXPECT_EQ(result.status, WriteStatus::NotPermitted);
  EXPECT_EQ(result.error, static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadText(file), "old contents");
  EXPECT_EQ(AttributesOf(file) & kShown, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});  // no temporary left
  SetAttributes(file, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WriteFile, ReplacementKeepsTheAttributesOfTheFile) {
  const fs::path file = folder() / "STARTUP.XML";
  for (const DWORD attributes :
       {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
        DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
    SCOPED_TRACE(attributes);
    if (fs::exists(file)) SetAttributes(file, FILE_ATTRIBUTE_NORMAL);  // as a row left it
    WriteText(file, "old contents that are longer");
    SetAttributes(file, attributes);

    ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(AttributesOf(file) & kShown, attributes & kShown);
    EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});
  }
  SetAttributes(file, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WriteFile, NewFileIsPlain) {
  const fs::path file = folder() / "new.bin";
  ASSERT_EQ(WriteWholeFile(file, Bytes("new")).status, WriteStatus::Ok);
  EXPECT_EQ(ReadText(file), "new");
  EXPECT_EQ(AttributesOf(file) & kShown, 0u);
  EXPECT_EQ(Entries(folder()), std::vector<std::string>{"new.bin"});
}

TEST_F(WriteFile, FailsWhereNoFileCanBe) {
  fs::create_directory(folder() / "sub");
  WriteText(folder() / "plain", "x");
  for (const fs::path& bad :
       {folder() / "sub", folder() / "absent" / "f", folder() / "plain" / "f", fs::path{}}) {
    const WriteResult result = WriteWholeFile(bad, Bytes("x"));
    EXPECT_EQ(result.status, WriteStatus::Failed) << bad;
    EXPECT_NE(result.error, 0) << bad;
  }
  EXPECT_TRUE(fs::is_empty(folder() / "sub"));
  EXPECT_EQ(ReadText(folder() / "plain"), "x");
}

TEST_F(WriteFile, FileExists) {
  WriteText(folder() / "file", "x");
  fs::create_directory(folder() / "folder");
  EXPECT_TRUE(FileExists(folder() / "file"));
  EXPECT_FALSE(FileExists(folder() / "absent"));
  EXPECT_FALSE(FileExists(folder() / "folder"));
  EXPECT_FALSE(FileExists(folder() / "absent" / "file"));
}

// Makes chosen steps fail the way a full card, a write-protected card or a file held open by
// another program would. The temporary is told apart from the target by the handle its
// creation handed out.
class FaultyOps : public detail::WriteOps {
 public:
  DWORD openExistingError = ERROR_SUCCESS;
  DWORD createTempError = ERROR_SUCCESS;
  std::optional<std::size_t> tempWriteLimit;  // bytes accepted before tempWriteError
  DWORD tempWriteError = ERROR_DISK_FULL;
  bool failTempFlush = false;
  DWORD setAttributesError = ERROR_SUCCESS;
  DWORD replaceError = ERROR_SUCCESS;
  bool moveTargetAwayFirst = false;  // as the system does before it fails to move the new file
  bool removeTargetFirst = false;    // as another program might while the temporary is written
  bool keepTemporaries = false;      // Remove does nothing, as if the writer had been killed
  bool failOpenInPlace = false;
  bool failReserve = false;
  std::optional<std::size_t> inPlaceWriteLimit;
  bool choppy = false;  // short writes, which a correct writer rides out

  bool usedInPlace = false;
  int changes = 0;  // creations, writes, flushes, replacements, moves and removals

  HANDLE OpenExisting(const wchar_t* path) override {
    if (openExistingError != ERROR_SUCCESS) return Fail(openExistingError);
    return WriteOps::OpenExisting(path);
  }

  HANDLE CreateExclusive(const wchar_t* path) override {
    ++changes;
    tempWritten_ = 0;
    tempFile_ =
        createTempError != ERROR_SUCCESS ? Fail(createTempError) : WriteOps::CreateExclusive(path);
    return tempFile_;
  }

  HANDLE OpenInPlace(const wchar_t* path) override {
    usedInPlace = true;
    if (failOpenInPlace) return Fail(ERROR_WRITE_PROTECT);
    return WriteOps::OpenInPlace(path);
  }

  bool Reserve(HANDLE file, std::uint64_t size) override {
    if (failReserve) return Failed(ERROR_DISK_FULL);
    return WriteOps::Reserve(file, size);
  }

  bool Write(HANDLE file, const void* data, DWORD size, DWORD* written) override {
    ++changes;
    const bool temp = file == tempFile_;
    std::size_t& done = temp ? tempWritten_ : inPlaceWritten_;
    const std::optional<std::size_t>& limit = temp ? tempWriteLimit : inPlaceWriteLimit;
    if (choppy) size = std::min<DWORD>(size, 3);
    if (limit) {
      if (done >= *limit) return Failed(temp ? tempWriteError : ERROR_DISK_FULL);
      size = static_cast<DWORD>(std::min<std::size_t>(size, *limit - done));
    }
    const bool wrote = WriteOps::Write(file, data, size, written);
    if (wrote) done += *written;
    return wrote;
  }

  bool SetAttributes(HANDLE file, DWORD attributes) override {
    if (setAttributesError != ERROR_SUCCESS) return Failed(setAttributesError);
    return WriteOps::SetAttributes(file, attributes);
  }

  bool Flush(HANDLE file) override {
    ++changes;
    if (failTempFlush && file == tempFile_) return Failed(ERROR_IO_DEVICE);
    return WriteOps::Flush(file);
  }

  bool Close(HANDLE file) override {
    if (file == tempFile_) tempFile_ = INVALID_HANDLE_VALUE;
    return WriteOps::Close(file);
  }

  bool Replace(const wchar_t* target, const wchar_t* replacement) override {
    ++changes;
    if (moveTargetAwayFirst) {
      movedAway_ = fs::path(target).parent_path() / L"moved-away";
      (void)::MoveFileW(target, movedAway_.c_str());
    }
    if (removeTargetFirst) (void)::DeleteFileW(target);
    if (replaceError != ERROR_SUCCESS) return Failed(replaceError);
    return WriteOps::Replace(target, replacement);
  }

  bool Move(const wchar_t* from, const wchar_t* to) override {
    ++changes;
    return WriteOps::Move(from, to);
  }

  bool Remove(const wchar_t* path) override {
    ++changes;
    return keepTemporaries ? true : WriteOps::Remove(path);
  }

  // The old file the system had moved aside before it failed; empty when none.
  const fs::path& movedAway() const { return movedAway_; }

 private:
  static HANDLE Fail(DWORD error) {
    ::SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  static bool Failed(DWORD error) {
    ::SetLastError(error);
    return false;
  }

  HANDLE tempFile_ = INVALID_HANDLE_VALUE;
  std::size_t tempWritten_ = 0;
  std::size_t inPlaceWritten_ = 0;
  fs::path movedAway_;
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

// The target is hidden, so every replacement also carries its attributes over.
TEST_P(WriteFault, KeepsTheTargetWholeUnlessInPlaceIsSafe) {
  const FaultCase& row = GetParam();
  const fs::path file = folder() / "STARTUP.XML";
  WriteText(file, kOld);
  SetAttributes(file, FILE_ATTRIBUTE_HIDDEN);
  FaultyOps ops;
  row.arrange(ops);

  const WriteResult result = detail::WriteWholeFile(file, Bytes(row.written), ops);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.error == 0, row.status == WriteStatus::Ok);
  if (!ops.movedAway().empty()) fs::remove(ops.movedAway());
  EXPECT_EQ(ReadText(file), row.contents);
  EXPECT_EQ(ops.usedInPlace, row.usedInPlace);
  EXPECT_EQ(AttributesOf(file) & kShown, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(Entries(folder()), std::vector<std::string>{"STARTUP.XML"});  // no temporary left
  SetAttributes(file, FILE_ATTRIBUTE_NORMAL);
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
        FaultCase{"FolderRefusesTemporary",
                  [](FaultyOps& ops) { ops.createTempError = ERROR_ACCESS_DENIED; }, kNew,
                  WriteStatus::Ok, kNewText, true},
        FaultCase{"FolderRefusesTemporaryGrowing",
                  [](FaultyOps& ops) { ops.createTempError = ERROR_ACCESS_DENIED; }, kLonger,
                  WriteStatus::Ok, kLongerText, true},
        FaultCase{"FolderRefusesTemporaryNoRoomToGrow",
                  [](FaultyOps& ops) {
                    ops.createTempError = ERROR_ACCESS_DENIED;
                    ops.failReserve = true;
                  },
                  kLonger, WriteStatus::NoSpace, kOldText, true},
        FaultCase{"WriteProtectedCard",
                  [](FaultyOps& ops) { ops.createTempError = ERROR_WRITE_PROTECT; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"NoRoomForTemporary",
                  [](FaultyOps& ops) { ops.createTempError = ERROR_DISK_FULL; }, kNew,
                  WriteStatus::Ok, kNewText, true},
        FaultCase{"NoRoomForTemporaryGrowing",
                  [](FaultyOps& ops) { ops.createTempError = ERROR_DISK_FULL; }, kLonger,
                  WriteStatus::NoSpace, kOldText, false},
        FaultCase{"TemporaryCreateFails",
                  [](FaultyOps& ops) { ops.createTempError = ERROR_IO_DEVICE; }, kNew,
                  WriteStatus::Failed, kOldText, false},
        FaultCase{"TemporaryFillsUp", [](FaultyOps& ops) { ops.tempWriteLimit = 5; }, kNew,
                  WriteStatus::Ok, kNewText, true},
        FaultCase{"TemporaryFillsUpGrowing", [](FaultyOps& ops) { ops.tempWriteLimit = 5; },
                  kLonger, WriteStatus::NoSpace, kOldText, false},
        FaultCase{"QuotaReachedGrowing",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.tempWriteError = 1295;  // ERROR_DISK_QUOTA_EXCEEDED
                  },
                  kLonger, WriteStatus::NoSpace, kOldText, false},
        FaultCase{"TemporaryWriteFails",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.tempWriteError = ERROR_IO_DEVICE;
                  },
                  kNew, WriteStatus::Failed, kOldText, false},
        FaultCase{"TemporaryNotFlushed", [](FaultyOps& ops) { ops.failTempFlush = true; }, kNew,
                  WriteStatus::Failed, kOldText, false},
        FaultCase{"AttributesNotSet",
                  [](FaultyOps& ops) { ops.setAttributesError = ERROR_ACCESS_DENIED; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"ReplaceRefused", [](FaultyOps& ops) { ops.replaceError = ERROR_ACCESS_DENIED; },
                  kNew, WriteStatus::NotPermitted, kOldText, false},
        // Another program holds the file open and lets no one delete or rename it.
        FaultCase{"TargetInUse", [](FaultyOps& ops) { ops.replaceError = ERROR_SHARING_VIOLATION; },
                  kNew, WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"TargetHeldAgainstRemoval",
                  [](FaultyOps& ops) { ops.replaceError = ERROR_UNABLE_TO_REMOVE_REPLACED; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        // Another program removed the file while the new one was being written.
        FaultCase{"TargetRemovedMeanwhile",
                  [](FaultyOps& ops) {
                    ops.removeTargetFirst = true;
                    ops.replaceError = ERROR_FILE_NOT_FOUND;
                  },
                  kNew, WriteStatus::Ok, kNewText, false},
        FaultCase{"TargetLockedAgainstWriters",
                  [](FaultyOps& ops) { ops.openExistingError = ERROR_SHARING_VIOLATION; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        // The system moved the old file aside and then could not give the new one its name:
        // the new file, whole and flushed, takes the name by a rename.
        FaultCase{"ReplacementNotMovedIntoPlace",
                  [](FaultyOps& ops) {
                    ops.moveTargetAwayFirst = true;
                    ops.replaceError = ERROR_UNABLE_TO_MOVE_REPLACEMENT;
                  },
                  kNew, WriteStatus::Ok, kNewText, false},
        FaultCase{"TargetNotWritable",
                  [](FaultyOps& ops) { ops.openExistingError = ERROR_ACCESS_DENIED; }, kNew,
                  WriteStatus::NotPermitted, kOldText, false},
        FaultCase{"TemporaryFillsUpAndTargetWriteProtected",
                  [](FaultyOps& ops) {
                    ops.tempWriteLimit = 5;
                    ops.failOpenInPlace = true;
                  },
                  kNew, WriteStatus::NotPermitted, kOldText, true},
        // The in-place write is the last resort: when it fails too the target is torn,
        // and the caller must hear so.
        FaultCase{"InPlaceFillsUpToo",
                  [](FaultyOps& ops) {
                    ops.createTempError = ERROR_ACCESS_DENIED;
                    ops.inPlaceWriteLimit = 4;
                  },
                  kNew, WriteStatus::NoSpace, "new " + kOldText.substr(4), true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(WriteFile, InPlaceWriteGrowsOrShrinksTheFile) {
  const fs::path file = folder() / "main.bin";
  FaultyOps ops;
  ops.createTempError = ERROR_ACCESS_DENIED;
  for (const std::string_view contents : {"a longer replacement text", "short", ""}) {
    ASSERT_EQ(detail::WriteWholeFile(file, Bytes(contents), ops).status, WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), contents);
  }
}

struct Identity {
  DWORD volume = 0;
  std::uint64_t index = 0;
  FILETIME written{};
};

Identity IdentityOf(const fs::path& file) {
  Identity identity;
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE) << file;
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(::GetFileInformationByHandle(handle, &info));
  ::CloseHandle(handle);
  identity.volume = info.dwVolumeSerialNumber;
  identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity.written = info.ftLastWriteTime;
  return identity;
}

void SetWriteTimeLongAgo(const fs::path& file) {
  const HANDLE handle = ::CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << file;
  FILETIME longAgo{};
  longAgo.dwHighDateTime = 0x01D00000;  // 2014
  EXPECT_TRUE(::SetFileTime(handle, nullptr, nullptr, &longAgo));
  ::CloseHandle(handle);
}

// A write that would not change the file's bytes must not touch the file at all: the same
// file, the same time of last write.
TEST_F(WriteFile, LeavesFileWithTheSameBytesAlone) {
  std::string big(200'000, '\0');  // longer than one chunk of the comparison
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 % 251);
  std::string bigChangedAtEnd = big;
  bigChangedAtEnd.back() ^= 1;

  struct Row {
    std::string name;
    std::string old;
    std::string written;
  };
  const fs::path file = folder() / "STARTUP.XML";
  for (const Row& row :
       {Row{"same", "same bytes", "same bytes"}, Row{"empty", "", ""}, Row{"big", big, big},
        Row{"same size", "same bytes", "some bytes"}, Row{"changed at end", big, bigChangedAtEnd},
        Row{"longer", "same bytes", "same bytes!"}}) {
    SCOPED_TRACE(row.name);
    WriteText(file, row.old);
    SetWriteTimeLongAgo(file);
    const Identity before = IdentityOf(file);

    FaultyOps ops;
    ASSERT_EQ(detail::WriteWholeFile(file, Bytes(row.written), ops).status, WriteStatus::Ok);
    EXPECT_EQ(ReadText(file), row.written);
    const Identity after = IdentityOf(file);
    const bool unchanged = row.old == row.written;
    EXPECT_EQ(ops.changes == 0, unchanged);
    EXPECT_EQ(::CompareFileTime(&after.written, &before.written) == 0, unchanged);
  }
}

// A killed writer leaves its temporary behind; the next write of the same file clears such
// leftovers, and only those.
TEST_F(WriteFile, NextWriteRemovesLeftoversOfInterruptedWrites) {
  const std::string longName(230, 'n');
  struct Row {
    std::string target;
    std::string neighbour;  // another file in the folder, with its own leftover
  };
  for (const Row& row : {Row{"STARTUP.XML", "STARTUP.XML.BAK"}, Row{"性格.LOG", "性格.LOG.BAK"},
                         Row{longName + "A", longName + "B"}}) {
    SCOPED_TRACE(row.target.substr(0, 20));
    fs::remove_all(folder() / "card");
    fs::create_directory(folder() / "card");
    const fs::path target = folder() / "card" / PathFromUtf8(row.target);
    const fs::path neighbour = folder() / "card" / PathFromUtf8(row.neighbour);
    for (const fs::path& file : {target, neighbour}) {
      WriteText(file, kOld);
      for (int leftover = 0; leftover < 2; ++leftover) {
        FaultyOps interrupted;
        interrupted.replaceError = ERROR_ACCESS_DENIED;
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
  for (std::size_t i = 0; i < 6; ++i) WriteText(folder() / PathFromUtf8(others[i]), "not ours");
  fs::create_directory(folder() / PathFromUtf8(others[6]));

  ASSERT_EQ(WriteWholeFile(file, Bytes(kNew)).status, WriteStatus::Ok);
  std::sort(others.begin(), others.end());
  EXPECT_EQ(Entries(folder()), others);
}

}  // namespace
}  // namespace zelvan::platform
