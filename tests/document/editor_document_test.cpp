#include "document/editor_document.h"

#include <gtest/gtest.h>

#include <string>

#include "document/config.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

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
// here holds UTF-8. Both read as the same path, and text that is neither stays as it is.
TEST(ConfigRead, TakesPathsInUtf8AndInTheWindowsCodePage) {
  TempDir dir;
  const auto ini = dir / "Zelvan.ini";
  const struct {
    std::string stored;
    std::string read;
  } cases[] = {
      {"E:\\ソラン\\STARTUP.XML", "E:\\ソラン\\STARTUP.XML"},
      // ソラン in CP932: the trail byte of ソ is the separator's byte.
      {"E:\\\x83\x5C\x83\x89\x83\x93\\STARTUP.XML", "E:\\ソラン\\STARTUP.XML"},
      {"E:\\\x90\xAB\x8A\x69.LOG", "E:\\性格.LOG"},
      {"E:\\\xFF\xFE.LOG", "E:\\\xFF\xFE.LOG"},
  };
  for (const auto& c : cases) {
    testing::WriteText(ini, "[FILE]\r\nPATH=" + c.stored + "\r\n");
    EXPECT_EQ(config::ReadText(ini, config::kStartupPath), c.read) << c.stored;
    EXPECT_EQ(config::ReadPath(ini, config::kStartupPath), platform::PathFromUtf8(c.read));
  }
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
