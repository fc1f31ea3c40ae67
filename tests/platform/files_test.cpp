// What reading and writing whole files does on every system.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Copies the bytes into a std::string through the iterator range, so zero bytes are kept and
// EXPECT_EQ can compare the result with string literals and print it.
std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A read that stops at the capacity still has status Ok. It returns only the first capacity bytes
// and sets exceedsCapacity: 10 bytes with capacity 9 give "012345678". Capacity 0 exceeds only
// when the file is not empty.
TEST_F(ReadFile, ReadsUpToCapacity) {
  struct Row {
    std::string content;
    std::size_t capacity;
    std::string expected;
    bool exceeds;
  };
  const fs::path file = folder() / "data.bin";
  // The last row is built with an explicit length of 3, because a plain literal would end at its
  // zero byte.
  for (const Row& row :
       {Row{"0123456789", 10, "0123456789", false}, Row{"0123456789", 100, "0123456789", false},
        Row{"0123456789", 9, "012345678", true}, Row{"0123456789", 0, "", true},
        Row{"", 0, "", false}, Row{std::string("a\0b", 3), 3, std::string("a\0b", 3), false}}) {
    WriteText(file, row.content);
    // Both cache modes must give the same bytes and the same flag for every row.
    for (const CacheUse cache : {CacheUse::Normal, CacheUse::Bypass}) {
      const ReadResult read = ReadWholeFile(file, row.capacity, cache);
      SCOPED_TRACE(row.content + " capacity " + std::to_string(row.capacity));
      EXPECT_EQ(read.status, ReadStatus::Ok);
      EXPECT_EQ(Text(read.bytes), row.expected);
      EXPECT_EQ(read.exceedsCapacity, row.exceeds);
    }
  }
}

// A 300,000-byte file filled with i * 7 % 251. The pattern repeats every 251 bytes, so bytes
// placed at a wrong offset would change the content.
TEST_F(ReadFile, ReadsFileLongerThanOneChunk) {
  std::string content(300'000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
  const fs::path file = folder() / "big.bin";
  WriteText(file, content);

  ReadResult read = ReadWholeFile(file, content.size());
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(Text(read.bytes), content);
  EXPECT_FALSE(read.exceedsCapacity);

  // With capacity one short of the size, the read returns 299,999 bytes and flags the excess.
  read = ReadWholeFile(file, content.size() - 1);
  EXPECT_TRUE(read.ok());
  EXPECT_EQ(read.bytes.size(), content.size() - 1);
  EXPECT_TRUE(read.exceedsCapacity);
}

TEST_F(ReadFile, ReportsMissingFile) {
  WriteText(folder() / "plain", "x");
  // An absent file, a file under an absent folder, and a file under a regular file are all
  // NotFound, with no bytes.
  for (const fs::path& missing :
       {folder() / "absent", folder() / "absent" / "file", folder() / "plain" / "file"}) {
    const ReadResult read = ReadWholeFile(missing, 10);
    EXPECT_EQ(read.status, ReadStatus::NotFound) << missing;
    EXPECT_TRUE(read.bytes.empty());
  }
}

// Names are UTF-8 inside the program; on disk they must be the same names, whatever the
// system keeps them in.
TEST_F(WriteFile, NamesOutsideAsciiNameTheSameFile) {
  // Each name goes in through PathFromUtf8. The folder listing must show exactly that UTF-8 name.
  // The file is removed so that the next name is again the folder's only entry.
  for (const std::string name : {"性格.LOG", "ソラン 表.KPX", "ﾌﾟﾛｸﾞﾗﾑ.KPX"}) {
    SCOPED_TRACE(name);
    const fs::path file = folder() / PathFromUtf8(name);
    ASSERT_EQ(WriteWholeFile(file, testing::Bytes(name)).status, WriteStatus::Ok);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(Text(ReadWholeFile(file, 100).bytes), name);
    EXPECT_EQ(testing::Entries(folder()), std::vector<std::string>{name});
    fs::remove(file);
  }
}

TEST_F(WriteFile, FailsWhereNoFileCanBe) {
  fs::create_directory(folder() / "sub");
  WriteText(folder() / "plain", "x");
  // The four targets are an existing folder, a file under an absent folder, a file under a regular
  // file, and an empty path. Each must fail with a non-zero error code.
  for (const fs::path& bad :
       {folder() / "sub", folder() / "absent" / "f", folder() / "plain" / "f", fs::path{}}) {
    const WriteResult result = WriteWholeFile(bad, testing::Bytes("x"));
    EXPECT_EQ(result.status, WriteStatus::Failed) << bad;
    EXPECT_NE(result.error, 0) << bad;
  }
  // The failed writes must leave nothing in the folder and must not touch the existing file.
  EXPECT_TRUE(fs::is_empty(folder() / "sub"));
  EXPECT_EQ(ReadText(folder() / "plain"), "x");
}

TEST(ExecutableFolder, HoldsTheRunningTest) {
  const fs::path folder = ExecutableFolder();
  EXPECT_TRUE(folder.is_absolute());
#ifdef _WIN32
  EXPECT_TRUE(FileExists(folder / "platform_tests.exe")) << folder;
#else
  EXPECT_TRUE(FileExists(folder / "platform_tests")) << folder;
#endif
}

}  // namespace
}  // namespace zelvan::platform
