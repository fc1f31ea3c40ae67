#include "win32/file_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvan::win32 {
namespace {

TEST(FileDialogFilter, EachBarIsANulAndTheListEndsInTwo) {
  using namespace std::string_literals;
  const struct {
    const char* classic;
    std::wstring expected;
  } cases[] = {
      {"ﾈﾙｶ設定ﾌｧｲﾙ|STARTUP.XML||", L"ﾈﾙｶ設定ﾌｧｲﾙ\0STARTUP.XML\0\0"s},
      {"ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ|サーボ01.LOG|ｷｬﾌﾟﾁｬｰﾌｧｲﾙ|キャプチャー.LOG||",
       L"ｻｰﾎﾞﾛｸﾞﾌｧｲﾙ\0サーボ01.LOG\0ｷｬﾌﾟﾁｬｰﾌｧｲﾙ\0キャプチャー.LOG\0\0"s},
      {"Programs|*.KPX;*.kpx||", L"Programs\0*.KPX;*.kpx\0\0"s},
      // Without the closing bars the list still ends; after them nothing more is read.
      {"ﾌｧｲﾙ|*.LOG", L"ﾌｧｲﾙ\0*.LOG\0\0"s},
      {"ﾌｧｲﾙ|*.LOG||stray|*.*", L"ﾌｧｲﾙ\0*.LOG\0\0"s},
      // An entry that names no files lists them all; an empty label ends the list.
      {"ﾌｧｲﾙ||", L"ﾌｧｲﾙ\0*\0\0"s},
      {"|*.XML||", L""},
      {"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.classic);
    EXPECT_EQ(FileDialogFilter(c.classic), c.expected);
  }
}

}  // namespace
}  // namespace zelvan::win32
