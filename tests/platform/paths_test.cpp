// Paths made from the program's UTF-8 text and back, the same names on every system.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;

TEST(Paths, Utf8TextAndPathsNameTheSameFile) {
  for (const std::string text : {"", "abc", "性格.LOG", "ｻｰﾎﾞ01.LOG", "ソラン/base/main.KPX",
                                 "😀.txt", "C:/カード/STARTUP.XML"}) {
    const std::u8string u8(text.begin(), text.end());
    EXPECT_EQ(PathFromUtf8(text), fs::path(u8)) << text;
    EXPECT_EQ(Utf8OfPath(PathFromUtf8(text)), text);
    EXPECT_EQ(Utf8OfPath(fs::path(u8)), text);
  }
}

// Text from outside (a configuration file, a folder listing) may be no UTF-8; a path made of it
// must not stop the program.
TEST(Paths, TextThatIsNoUtf8StillMakesAPath) {
  for (const std::string text : {"\xFF\xFE.LOG", "a\x83\x5C", "\xC3", "\xED\xA0\x80"}) {
    fs::path path;
    EXPECT_NO_THROW(path = PathFromUtf8(text)) << ::testing::PrintToString(text);
    EXPECT_NO_THROW((void)Utf8OfPath(path));
  }
#ifdef _WIN32
  // A stray byte and half a UTF-16 pair become U+FFFD.
  EXPECT_EQ(Utf8OfPath(PathFromUtf8("a\xFF.LOG")), "a\xEF\xBF\xBD.LOG");
  EXPECT_EQ(Utf8OfPath(fs::path(std::wstring{L'a', wchar_t(0xD800), L'b'})),
            "a\xEF\xBF\xBD"
            "b");
#endif
}

}  // namespace
}  // namespace zelvan::platform
