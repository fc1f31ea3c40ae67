// The jump element at the end of STARTUP.XML, on bytes alone: where it is found, which name
// it holds, and what a new name leaves in the image.
#include "formats/startup/jump_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/startup/startup_image.h"
#include "support/startup_xml.h"

namespace zelvan {
namespace {

using namespace std::string_literals;
using testing::JumpLine;
using testing::MakeStartupXml;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// "ソラン\base\" in CP932: the trail byte of ソ is 0x5C, the byte of "\".
const std::string kSolanBase = "\x83\x5C\x83\x89\x83\x93\\base\\";

// The opening "<jump filename=\"" is sixteen bytes, so after 300 filler bytes the name begins at
// 316; JumpLine("ab.KPX") is 27 bytes, so 101 padding spaces put the opening exactly 128 bytes
// before the end, which is still searched, and 102 put it one byte too far.
TEST(FindJumpElement, LooksOnlyNearTheEndAndTakesTheNameUpToTheLastQuote) {
  const std::string spaces100(100, ' ');
  const struct {
    const char* what;
    std::string file;
    std::optional<std::size_t> nameOffset;
    std::string name;
  } cases[] = {
      {"file ending in the element", std::string(300, '.') + JumpLine("main0716.KPX"), 316,
       "main0716.KPX"},
      {"opening starts 128 bytes before the end",
       std::string(300, '.') + JumpLine("ab.KPX") + std::string(128 - 27, ' '), 316, "ab.KPX"},
      {"opening starts 129 bytes before the end",
       std::string(300, '.') + JumpLine("ab.KPX") + std::string(129 - 27, ' '), std::nullopt, ""},
      {"short file searched whole", "<a/>" + JumpLine("x.KPX"), 20, "x.KPX"},
      {"no element", std::string(300, '.') + "<jump name=\"x.KPX\"/>\r\n", std::nullopt, ""},
      {"empty file", "", std::nullopt, ""},
      {"bytes after the element", std::string(300, '.') + JumpLine("m.KPX") + "<!-- end -->\r\n",
       316, "m.KPX"},
      {"no quote after the name", std::string(300, '.') + "<jump filename=\"m.KPX/>\r\n", 316, ""},
      {"double-byte name", std::string(300, '.') + JumpLine(kSolanBase + "main.KPX"), 316,
       kSolanBase + "main.KPX"},
      // The first opening counts; the name runs to the last quote of the file.
      {"two elements", std::string(300, '.') + JumpLine("a.KPX") + JumpLine("b.KPX"), 316,
       "a.KPX\"/>\r\n<jump filename=\"b.KPX"},
  };
  // A "<jump name=" opening is not matched; an opening with no later quote is still found, with an
  // empty name; and the double-byte row shows a 0x5C trail byte kept as part of the name.
  for (const auto& c : cases) {
    const auto file = Bytes(c.file);
    const std::optional<JumpElement> element = FindJumpElement(file);
    ASSERT_EQ(element.has_value(), c.nameOffset.has_value()) << c.what;
    if (!element) continue;
    EXPECT_EQ(element->nameOffset, *c.nameOffset) << c.what;
    EXPECT_EQ(element->name, c.name) << c.what;
  }
}

// A whole capacity-sized image filled with 0xEE, so bytes beyond the file's length can be told
// apart from anything written, together with that length.
struct Held {
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(StartupImage::kCapacity, 0xEE);
  std::size_t length = 0;
};

Held HoldFile(const std::vector<std::uint8_t>& file) {
  Held held;
  std::copy(file.begin(), file.end(), held.image.begin());
  held.length = file.size();
  return held;
}

TEST(RewriteJumpName, EndsTheFileRightAfterTheNewElement) {
  const struct {
    const char* what;
    std::string ending;
    std::string name;
  } cases[] = {
      {"shorter name", JumpLine("main0716.KPX"), "mainP.KPX"},
      {"longer name", JumpLine("a.KPX"), kSolanBase + "test.KPX"},
      {"bytes after the element are dropped", JumpLine("main0716.KPX") + "\0\0<x/>\r\n"s,
       "mainP.KPX"},
      {"longest name", JumpLine("a.KPX"), std::string(kJumpNameLimit - 4, 'n') + ".KPX"},
  };
  for (const auto& c : cases) {
    const auto file = MakeStartupXml({.ending = c.ending});
    Held held = HoldFile(file);
    const auto element = FindJumpElement(std::span(held.image).first(held.length));
    ASSERT_TRUE(element) << c.what;
    // MakeStartupXml gives an 8000-byte file that ends with ending, so the opening lies
    // ending.size() bytes before 8000 and the name sixteen bytes after it.
    const std::size_t nameOffset = 8000 - c.ending.size() + 16;
    ASSERT_EQ(element->nameOffset, nameOffset) << c.what;

    const JumpRewrite rewrite = RewriteJumpName(held.image, held.length, *element, c.name);
    ASSERT_TRUE(rewrite.ok()) << c.what;
    // The new file ends right after the closing quote, "/>" and CR LF, five bytes in all, whatever
    // followed the old element.
    EXPECT_EQ(rewrite.length, nameOffset + c.name.size() + 5) << c.what;
    const std::span<const std::uint8_t> written(held.image.data(), rewrite.length);
    // Everything before the old name is kept byte for byte.
    EXPECT_EQ(Text(written.first(nameOffset)), Text(std::span(file).first(nameOffset))) << c.what;
    EXPECT_EQ(Text(written.subspan(nameOffset - 16)), JumpLine(c.name)) << c.what;
    // The next selection finds what was written.
    const auto again = FindJumpElement(written);
    ASSERT_TRUE(again) << c.what;
    EXPECT_EQ(again->name, c.name) << c.what;
  }
}

TEST(RewriteJumpName, RefusesWhatDoesNotFitOrChangesTheLayout) {
  // A jump line is 16 + name + 5 bytes and the search reaches 128 bytes back, so the 122-byte name
  // below makes a 143-byte line whose opening lies out of reach.
  const std::string longest = std::string(kJumpNameLimit - 4, 'n') + ".KPX";
  // 16 opening bytes, a 12-byte name and 5 closing bytes.
  const std::string endingB = JumpLine("main0716.KPX");  // 33 bytes
  const struct {
    const char* what;
    std::size_t length;
    std::string ending;
    std::string name;
    std::optional<JumpRewriteError> error;
  } cases[] = {
      {"one byte too long", 8000, JumpLine("a.KPX"), longest + "x", JumpRewriteError::NameTooLong},
      // Up to 122 bytes would fit the file, but the element's opening would then stand more
      // than 128 bytes before the end, where no later selection looks.
      {"122 bytes", 8000, JumpLine("a.KPX"), std::string(118, 'n') + ".KPX",
       JumpRewriteError::NameTooLong},
      // The image cannot grow past its capacity.
      {"past the image", StartupImage::kCapacity, JumpLine("a.KPX"), "ab.KPX",
       JumpRewriteError::NameTooLong},
      {"up to the image's end", StartupImage::kCapacity, JumpLine("a.KPX"), "b.KPX", std::nullopt},
      // The second layout is told by its length alone.
      {"second layout, shorter", testing::kLayoutBLength, endingB, "mainP.KPX",
       JumpRewriteError::LayoutChanges},
      {"second layout, same length", testing::kLayoutBLength, endingB, "mainABCD.KPX",
       std::nullopt},
      {"first layout grown to the second's length", testing::kLayoutBLength - 1, endingB,
       "main07160.KPX", JumpRewriteError::LayoutChanges},
  };
  for (const auto& c : cases) {
    // At kCapacity the file already fills the image, so a name one byte longer than "a.KPX" must
    // fail while one of equal length fits; the layout rows move the length to or from
    // kLayoutBLength, "main07160.KPX" being one byte longer than "main0716.KPX".
    const auto file = MakeStartupXml({.length = c.length, .ending = c.ending});
    Held held = HoldFile(file);
    // A copy of the whole image, so a refused rewrite can be shown to have written nothing, the
    // 0xEE tail included.
    const auto before = held.image;
    const auto element = FindJumpElement(std::span(held.image).first(held.length));
    ASSERT_TRUE(element) << c.what;
    const JumpRewrite rewrite = RewriteJumpName(held.image, held.length, *element, c.name);
    EXPECT_EQ(rewrite.error, c.error) << c.what;
    if (c.error) {
      EXPECT_EQ(held.image, before) << "nothing written: " << c.what;
    }
  }
}

}  // namespace
}  // namespace zelvan
