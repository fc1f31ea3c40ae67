// Whole-file reads and writes on Windows: the file's attributes, the read that bypasses the
// system's cache, and what ReplaceFileW's failures mean to the safe write.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "platform/files.h"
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

TEST_F(WriteFile, FileExists) {
  WriteText(folder() / "file", "x");
  fs::create_directory(folder() / "folder");
  EXPECT_TRUE(FileExists(folder() / "file"));
  EXPECT_FALSE(FileExists(folder() / "absent"));
  EXPECT_FALSE(FileExists(folder() / "folder"));
  EXPECT_FALSE(FileExists(folder() / "absent" / "file"));
}

// ReplaceFileW can fail halfway, and a file another program holds is, for the user, one that
// may not be written now: the same status as a denied or write-protected one.
TEST(Win32FileOps, SaysWhatReplaceFailuresLeft) {
  using detail::ErrorKind;
  using detail::ReplaceLeft;
  struct Row {
    DWORD error;
    ReplaceLeft left;
    ErrorKind kind;
  };
  const detail::FileOps& ops = detail::SystemFileOps();
  for (const Row row : {
           Row{ERROR_UNABLE_TO_MOVE_REPLACEMENT, ReplaceLeft::TargetMovedAside, ErrorKind::Other},
           Row{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, ReplaceLeft::TargetMovedAside, ErrorKind::Other},
           Row{ERROR_FILE_NOT_FOUND, ReplaceLeft::NoTarget, ErrorKind::NotFound},
           Row{ERROR_UNABLE_TO_REMOVE_REPLACED, ReplaceLeft::TargetAsItWas,
               ErrorKind::NotPermitted},
           Row{ERROR_SHARING_VIOLATION, ReplaceLeft::TargetAsItWas, ErrorKind::NotPermitted},
           Row{ERROR_LOCK_VIOLATION, ReplaceLeft::TargetAsItWas, ErrorKind::NotPermitted},
           Row{ERROR_ACCESS_DENIED, ReplaceLeft::TargetAsItWas, ErrorKind::Denied},
           // A missing folder is no target that went meanwhile.
           Row{ERROR_PATH_NOT_FOUND, ReplaceLeft::TargetAsItWas, ErrorKind::Other},
       }) {
    const auto error = static_cast<detail::SystemError>(row.error);
    EXPECT_EQ(ops.AfterFailedReplace(error), row.left) << row.error;
    EXPECT_EQ(ops.KindOf(error), row.kind) << row.error;
  }
}

}  // namespace
}  // namespace zelvan::platform
