#include "document/editor_document.h"

#include <gtest/gtest.h>

#include <string>

#include "document/card_address_setting.h"
#include "document/config.h"
#include "platform/paths.h"
#include "support/temp_dir.h"
#include "support/utf16_file.h"

namespace zelvan {
namespace {

using testing::TempDir;

TEST(ConfigPath, IsZelvanIniInTheGivenFolder) {
  EXPECT_EQ(config::ConfigPathIn("/opt/zelvan"), std::filesystem::path("/opt/zelvan/Zelvan.ini"));
  EXPECT_EQ(config::ConfigPathIn(""), std::filesystem::path("Zelvan.ini"));
}

TEST(CreateDocument, MissingConfigurationGivesTheDefaults) {
  TempDir dir;
  const auto document = CreateDocument(dir / "Zelvan.ini");
  EXPECT_EQ(document->configPath, dir / "Zelvan.ini");
  EXPECT_TRUE(document->checkRange);
  EXPECT_FALSE(document->useFlashAir);
  EXPECT_EQ(document->servoSpeed, 10);
  EXPECT_TRUE(document->startupPath.empty());
  EXPECT_TRUE(document->remoteFolder.empty());
  EXPECT_EQ(document->valueSet, 0);
  EXPECT_EQ(document->startupLength, 0);
  EXPECT_FALSE(document->modified);
  EXPECT_FALSE(document->programImage);
  ASSERT_TRUE(document->startupImage);
  EXPECT_EQ(document->startupImage->bytes.size(), 24576u);
}

TEST(CreateDocument, ReadsEveryKeyItUses) {
  TempDir dir;
  // Paths are read whole, however long: a path cut short would be taken as missing.
  const std::string longPath = "/media/card/" + std::string(300, 'd') + "/STARTUP.XML";
  testing::WriteText(dir / "Zelvan.ini",
                     "[FILE]\r\nPATH=" + longPath +
                         "\r\n[RANGE]\r\nCHECK_RANGE=0\r\n[REMOTE]\r\nSERVO_SPEED=-3\r\n"
                         "FLASH_AIR=1\r\nFOLDER_DIRECTORY=/media/robot/\r\n");
  const auto document = CreateDocument(dir / "Zelvan.ini");
  EXPECT_EQ(platform::Utf8OfPath(document->startupPath), longPath);
  EXPECT_FALSE(document->checkRange);
  EXPECT_EQ(document->servoSpeed, -3);
  EXPECT_TRUE(document->useFlashAir);
  EXPECT_EQ(platform::Utf8OfPath(document->remoteFolder), "/media/robot/");
}

TEST(ConfigWrite, ATextWithALineBreakIsStoredEmpty) {
  TempDir dir;
  const auto ini = dir / "Zelvan.ini";
  config::WriteText(ini, config::kStartupPath, "/media/card/STARTUP.XML");
  for (const char* path : {"/media/a\nb/STARTUP.XML", "/media/a\rb/STARTUP.XML"}) {
    config::WriteText(ini, config::kStartupPath, path);
    EXPECT_EQ(testing::ReadText(ini), "[FILE]\nPATH=\n") << path;
    EXPECT_EQ(config::ReadText(ini, config::kStartupPath), "");
  }
}

// A Zelvan.ini written by the earlier Windows program holds its paths in CP932; one written
// here holds UTF-8. On Windows both read as the same path, and text that is neither stays as it
// is. On Linux a path is bytes in no particular encoding, so a stored value is kept as it is:
// read as CP932 it would name another file.
TEST(ConfigRead, TakesStoredTextAsThePlatformNamesFiles) {
  TempDir dir;
  const auto ini = dir / "Zelvan.ini";
  const struct {
    std::string stored;
    std::string onWindows;
  } cases[] = {
      {"E:\\ソラン\\STARTUP.XML", "E:\\ソラン\\STARTUP.XML"},
      // ソラン in CP932: the trail byte of ソ is the separator's byte.
      {"E:\\\x83\x5C\x83\x89\x83\x93\\STARTUP.XML", "E:\\ソラン\\STARTUP.XML"},
      {"E:\\\x90\xAB\x8A\x69.LOG", "E:\\性格.LOG"},
      {"/media/\xB1/STARTUP.XML", "/media/ｱ/STARTUP.XML"},
      {"E:\\\xFF\xFE.LOG", "E:\\\xFF\xFE.LOG"},
  };
  for (const auto& c : cases) {
#ifdef _WIN32
    const std::string& read = c.onWindows;
#else
    const std::string& read = c.stored;
#endif
    testing::WriteText(ini, "[FILE]\r\nPATH=" + c.stored + "\r\n");
    EXPECT_EQ(config::ReadText(ini, config::kStartupPath), read) << c.stored;
    EXPECT_EQ(config::ReadPath(ini, config::kStartupPath), platform::PathFromUtf8(read));
  }
}

#ifndef _WIN32
// Every path key comes back at the next start as the bytes of the path stored, so the file it
// names is found again. 0xB1 alone is no UTF-8; CP932 would read it as "ｱ".
TEST(ConfigPaths, PathsOfAnyBytesSurviveARestart) {
  TempDir dir;
  const auto ini = dir / "Zelvan.ini";
  const std::filesystem::path folder = dir.path() / "\xB1";
  const config::Key keys[] = {config::kStartupPath, config::kCharaPath, config::kProgramPath,
                              config::kRemoteFolder};
  for (const config::Key key : keys) {
    config::WritePath(ini, key, folder / (std::string(key.name) + "\x83\x5C"));
  }
  const auto document = CreateDocument(ini);
  EXPECT_EQ(document->startupPath, folder / "PATH\x83\x5C");
  EXPECT_EQ(document->remoteFolder, folder / "FOLDER_DIRECTORY\x83\x5C");
  for (const config::Key key : keys) {
    EXPECT_EQ(config::ReadPath(ini, key), folder / (std::string(key.name) + "\x83\x5C"))
        << key.name;
  }
}
#endif

// Notepad saves as UTF-16 when asked for "Unicode". Such a file is read, and the editor's
// writes keep it UTF-16 with every other line as it was.
TEST(ConfigFile, SavedAsUtf16IsReadAndStaysUtf16) {
  TempDir dir;
  const auto ini = dir / "Zelvan.ini";
  testing::WriteText(ini, testing::Utf16File(u"; ロボット\r\n[FILE]\r\nPATH=/media/ソラン/"
                                             u"STARTUP.XML\r\n[REMOTE]\r\nFLASH_AIR=1\r\n"
                                             u"SERVO_SPEED=25\r\n"));
  const auto document = CreateDocument(ini);
  EXPECT_EQ(platform::Utf8OfPath(document->startupPath), "/media/ソラン/STARTUP.XML");
  EXPECT_TRUE(document->useFlashAir);
  EXPECT_EQ(document->servoSpeed, 25);

  config::WriteFlag(ini, config::kUseFlashAir, false);
  config::WritePath(ini, config::kCharaPath, platform::PathFromUtf8("/media/性格.LOG"));
  std::u16string expected =
      u"; ロボット\r\n[FILE]\r\nPATH=/media/ソラン/STARTUP.XML\r\nCHARA=/media/性格.LOG\r\n"
      u"[REMOTE]\r\nFLASH_AIR=0\r\nSERVO_SPEED=25\r\n";
  EXPECT_EQ(testing::ReadText(ini), testing::Utf16File(expected));

#ifndef _WIN32
  // A name of bytes that are no text has no place in it; the key is forgotten, as a text with
  // a line break is, rather than kept naming another file.
  config::WritePath(ini, config::kStartupPath, "/media/\xB1/STARTUP.XML");
  const std::u16string_view stored = u"/media/ソラン/STARTUP.XML";
  expected.replace(expected.find(stored), stored.size(), u"");
  EXPECT_EQ(testing::ReadText(ini), testing::Utf16File(expected));
#endif
}

// The user's configuration folder does not exist before the first setting is kept.
TEST(ConfigWrite, MakesTheFoldersOfANewConfiguration) {
  TempDir dir;
  const auto ini = dir / ".config" / "zelvan" / "Zelvan.ini";
  config::WriteFlag(ini, config::kUseFlashAir, true);
  EXPECT_EQ(testing::ReadText(ini), "[REMOTE]\nFLASH_AIR=1\n");
}

// A write that fails leaves the file there as it was and says so once for the file, however
// many settings fail after it.
TEST(ConfigWrite, AFailedWriteKeepsTheFileAndIsSaidOnceOnStandardError) {
  TempDir dir;
  // A file cut in the middle of a UTF-16 character cannot be read whole: it is never replaced.
  const auto cut = dir / "cut.ini";
  std::string bytes = testing::Utf16File(u"[FILE]\r\nPATH=/media/STARTUP.XML\r\n");
  bytes.pop_back();
  testing::WriteText(cut, bytes);
  // A folder that is a file: nothing can be made in it.
  testing::WriteText(dir / "plain", "x");
  const auto unreachable = dir / "plain" / "Zelvan.ini";

  for (const auto& ini : {cut, unreachable}) {
    SCOPED_TRACE(platform::Utf8OfPath(ini));
    ::testing::internal::CaptureStderr();
    config::WriteFlag(ini, config::kUseFlashAir, true);
    config::WriteText(ini, config::kStartupPath, "/media/other/STARTUP.XML");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("cannot be kept in " + platform::Utf8OfPath(ini)), said.rfind("cannot"))
        << said;
    EXPECT_NE(said.find("cannot be kept in " + platform::Utf8OfPath(ini)), std::string::npos)
        << said;
  }
  EXPECT_EQ(testing::ReadText(cut), bytes);
  EXPECT_FALSE(std::filesystem::exists(unreachable));
}

// Each exchange asks for the address: a fixed one, else the file's HOST as it is then.
TEST(CardAddressSource, AFixedAddressElseTheFilesHostAtEachCall) {
  TempDir dir;
  const auto ini = dir / "Zelvan.ini";
  const auto fromFile = CardAddressSource(ini, "");
  EXPECT_EQ(fromFile(), "flashair");  // the name only: nothing is looked up here
  config::WriteText(ini, config::kCardAddress, "http://192.168.0.10:8080/");
  EXPECT_EQ(fromFile(), "192.168.0.10:8080");
  config::WriteText(ini, config::kCardAddress, "not an address");
  EXPECT_EQ(fromFile(), "flashair");
  EXPECT_EQ(CardAddressSource(ini, "127.0.0.1:9")(), "127.0.0.1:9");
}

TEST(FreeDocument, ReleasesEverything) {
  TempDir dir;
  auto document = CreateDocument(dir / "Zelvan.ini");
  document->programImage = std::make_unique<ProgramImage>();
  FreeDocument(document);
  EXPECT_FALSE(document);
  FreeDocument(document);  // a second call finds nothing to free
}

}  // namespace
}  // namespace zelvan
