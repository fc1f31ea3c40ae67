// The eye-colour and blink fields on bytes: which fields each edition has, and what the
// templates, a picked colour, a display pattern and the no-blinking copy write into them.
#include "formats/program/eye_colour_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/image_bytes.h"
#include "support/main_program.h"

namespace zelvan {
namespace {

using testing::ColourPlacesOf;
using testing::Difference;
using testing::HeldImage;
using testing::MakeMainProgram;
using testing::Patchable;
using testing::PutAt;

// The image of edition's synthetic program, and what it should become once every eye-colour
// field holds eyes and every blink field blinks.
struct Expectation {
  std::vector<std::uint8_t> image;
  std::vector<std::uint8_t> expected;
};

Expectation Expect(int edition, std::string_view eyes, std::string_view blinks) {
  Expectation e;
  e.image = HeldImage(MakeMainProgram({.edition = edition}));
  e.expected = e.image;
  for (std::size_t position : ColourPlacesOf(edition).eyes) PutAt(e.expected, position, eyes);
  for (std::size_t position : ColourPlacesOf(edition).blinks) PutAt(e.expected, position, blinks);
  return e;
}

TEST(EyeColourFields, TemplatesFillEveryFieldOfTheEditionAndNothingElse) {
  const struct {
    bool energySaving;
    std::string_view eyes;
    std::string_view blinks;
  } templates[] = {
      {false, "0x00af,0x0046,0x0000,0x00af,0x0046,0x0000",
       "0x0032,0x0014,0x0000,0x0032,0x0014,0x0000"},
      {true, "0x005f,0x0023,0x0000,0x005f,0x0023,0x0000",
       "0x0019,0x000A,0x0000,0x0019,0x000A,0x0000"},
  };
  for (ProgramEdition edition : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
    // A number that names no edition takes the standard lists.
    const int places = edition == 9 ? 1 : edition;
    for (const auto& t : templates) {
      Expectation e = Expect(places, t.eyes, t.blinks);
      WriteEyeColourTemplates(Patchable(e.image), edition, t.energySaving);
      EXPECT_EQ(Difference(e.image, e.expected), "")
          << "edition " << edition << " energy saving " << t.energySaving;
    }
  }
}

TEST(EyeColourFields, PickedColourIsHalvedForBlinksAndForEnergySaving) {
  const struct {
    EyeColour colour;
    bool energySaving;
    std::string_view eyes;
    std::string_view blinks;
  } cases[] = {
      {{255, 255, 255},
       false,
       "0x00ff,0x00ff,0x00ff,0x00ff,0x00ff,0x00ff",
       "0x007f,0x007f,0x007f,0x007f,0x007f,0x007f"},
      {{255, 255, 255},
       true,
       "0x007f,0x007f,0x007f,0x007f,0x007f,0x007f",
       "0x003f,0x003f,0x003f,0x003f,0x003f,0x003f"},
      {{255, 128, 0},
       true,
       "0x007f,0x0040,0x0000,0x007f,0x0040,0x0000",
       "0x003f,0x0020,0x0000,0x003f,0x0020,0x0000"},
      // Halving rounds down.
      {{1, 3, 171},
       false,
       "0x0001,0x0003,0x00ab,0x0001,0x0003,0x00ab",
       "0x0000,0x0001,0x0055,0x0000,0x0001,0x0055"},
      {{0, 0, 0},
       true,
       "0x0000,0x0000,0x0000,0x0000,0x0000,0x0000",
       "0x0000,0x0000,0x0000,0x0000,0x0000,0x0000"},
  };
  for (ProgramEdition edition : {1, 3}) {
    for (const auto& c : cases) {
      Expectation e = Expect(edition, c.eyes, c.blinks);
      WritePickedEyeColour(Patchable(e.image), edition, c.colour, c.energySaving);
      EXPECT_EQ(Difference(e.image, e.expected), "") << "edition " << edition << " " << c.eyes;
    }
  }
}

// The colour dialog opens with the first eye-colour field's first triple.
TEST(EyeColourFields, ColourDialogPresetFromTheFirstField) {
  const struct {
    std::string_view field;
    EyeColour preset;
  } cases[] = {
      {"0x00af,0x0046,0x0000,0x00af,0x0046,0x0000", {175, 70, 0}},
      // Stored at half brightness: shown doubled.
      {"0x005f,0x0023,0x0000,0x005f,0x0023,0x0000", {190, 70, 0}},
      {"0x007f,0x0040,0x0000,0x007f,0x0040,0x0000", {254, 128, 0}},
      {"0x007f,0x007f,0x007f", {254, 254, 254}},
      {"0x0080,0x0000,0x0000", {128, 0, 0}},
      // Anything but "0x" and four lower-case digits reads as 0.
      {"0x00AF,0x0046,0x0000", {0, 140, 0}},
      {"0X00af,0x0046,0x0000", {0, 140, 0}},
      {"0x00af,0x00g6,0x0000", {175, 0, 0}},
      {"0x00af,0x0046,      ", {175, 70, 0}},
      // A pattern number is no colour; one beyond a colour's range shows as full.
      {"0x0000,0x0000,0x0005", {0, 0, 10}},
      {"0x0000,0x0000,0x0100", {0, 0, 255}},
  };
  const std::size_t first = ColourPlacesOf(4).eyes[0];
  const std::size_t second = ColourPlacesOf(4).eyes[1];
  for (const auto& c : cases) {
    auto image = HeldImage(MakeMainProgram({.edition = 4}));
    PutAt(image, first, c.field);
    PutAt(image, second, "0x00ff,0x00ff,0x00ff");
    const EyeColour preset =
        ColourDialogPreset(ReadEyeColour(ConstProgramBytes(Patchable(image)), EditionAddOn2));
    EXPECT_EQ(preset, c.preset) << c.field;
  }
}

TEST(EyeColourFields, DisplayPatternIntoEveryField) {
  const struct {
    int pattern;
    bool symmetric;
    std::optional<std::string_view> text;  // nothing: refused, nothing written
  } cases[] = {
      {5, false, "0x0000,0x0000,0x0005,0x0000,0x0000,0x0005"},
      {5, true, "0x0000,0x0000,0x0005,0x0000,0x0000,0x0006"},
      {0, false, "0x0000,0x0000,0x0000,0x0000,0x0000,0x0000"},
      {65534, true, "0x0000,0x0000,0xfffe,0x0000,0x0000,0xffff"},
      {65535, false, "0x0000,0x0000,0xffff,0x0000,0x0000,0xffff"},
      {65535, true, std::nullopt},
      {-1, false, std::nullopt},
  };
  for (const auto& c : cases) {
    Expectation e = c.text ? Expect(7, *c.text, *c.text) : Expect(7, "", "");
    EXPECT_EQ(WriteDisplayPattern(Patchable(e.image), EditionAddOnLink, c.pattern, c.symmetric),
              c.text.has_value())
        << c.pattern;
    EXPECT_EQ(Difference(e.image, e.expected), "") << c.pattern << " " << c.symmetric;
  }
}

// No blinking copies 42 bytes: the first eye-colour field and the byte after it.
TEST(EyeColourFields, NoBlinkingCopiesTheFirstFieldAndOneByteMore) {
  const std::string field = "0x0012,0x0034,0x0056,0x0078,0x009a,0x00bc#";
  for (ProgramEdition edition : {1, 3, 6}) {
    auto image = HeldImage(MakeMainProgram({.edition = edition}));
    PutAt(image, ColourPlacesOf(edition).eyes[0], field + "%");
    auto expected = image;
    for (std::size_t position : ColourPlacesOf(edition).blinks) PutAt(expected, position, field);
    CopyEyeColourToBlinks(Patchable(image), edition);
    EXPECT_EQ(Difference(image, expected), "") << "edition " << edition;
  }
}

// What a load shows as "no blinking" is exactly what the copy writes, and only when the file
// holds every copy whole.
TEST(EyeColourFields, NoBlinkingIsReadBackOnlyFromEveryWholeCopy) {
  for (ProgramEdition edition : {1, 2, 3, 6, 7}) {
    const std::string which = "edition " + std::to_string(edition);
    auto image = HeldImage(MakeMainProgram({.edition = edition}));
    const std::size_t length = testing::ProgramLength({.edition = edition});
    const auto file = [&](std::size_t size) { return std::span(image).first(size); };
    EXPECT_FALSE(BlinksCopyEyeColour(file(length), edition)) << which;

    CopyEyeColourToBlinks(Patchable(image), edition);
    const std::size_t lastBlink = ColourPlacesOf(edition).blinks.back();
    EXPECT_EQ(BlinksCopyEyeColour(file(length), edition), lastBlink + 42 <= length) << which;
    EXPECT_TRUE(BlinksCopyEyeColour(file(image.size()), edition)) << which;
    EXPECT_FALSE(BlinksCopyEyeColour(file(lastBlink + 41), edition)) << which;

    // One blink field that differs in the byte after the field is no copy.
    image[ColourPlacesOf(edition).blinks[1] + 41] ^= 1;
    EXPECT_FALSE(BlinksCopyEyeColour(file(image.size()), edition)) << which;
  }
}

}  // namespace
}  // namespace zelvan
