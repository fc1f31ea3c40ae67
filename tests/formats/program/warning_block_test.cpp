// The low-voltage warning region on bytes: the calc block with each edition's jumps, the
// comment block that replaces it, and how much of either each edition's region takes.
#include "formats/program/warning_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_bytes.h"
#include "support/main_program.h"
#include "support/program_templates.h"

namespace zelvan {
namespace {

using testing::Difference;
using testing::HeldImage;
using testing::kProgramPlaces;
using testing::MakeMainProgram;
using testing::Patchable;
using testing::PutAt;
using testing::Text;
using testing::WarningRegion;

// Every edition, on with either threshold and off, each written over a region that held the
// other state: the whole region is rewritten and the byte after it never.
TEST(WarningBlock, EveryEditionWritesItsRegionAndNothingElse) {
  const struct {
    bool on;
    bool threshold2100;
  } settings[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (ProgramEdition edition : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
    const int file = edition == 9 ? 1 : edition;
    for (const auto& s : settings) {
      auto image = HeldImage(MakeMainProgram({.edition = file, .warningOn = !s.on}));
      const std::size_t start = kProgramPlaces[static_cast<std::size_t>(file)].warningBlock;
      auto expected = image;
      PutAt(expected, start, WarningRegion(file, s.on, s.threshold2100));
      WriteLowVoltageWarning(Patchable(image), edition, {s.on, s.threshold2100});
      EXPECT_EQ(Difference(image, expected), "")
          << "edition " << edition << " on " << s.on << " 2100 " << s.threshold2100;
    }
  }
}

TEST(WarningBlock, EditionsAtTheEdgesOfTheirRegion) {
  const struct {
    const char* name;
    ProgramEdition edition;
    WarningSetting setting;
    std::vector<std::pair<std::size_t, std::string>> holds;  // offsets from warningBlock
  } cases[] = {
      {"edition 1 keeps the whole template",
       1,
       {true, false},
       {{0, "<calc>\r"},
        {35, "<const data=\"2200\"/>"},
        {79, "0x2b04"},
        {162, "0x2b04"},
        {260, "0xc6cf\"/>\r\n"}}},
      {"edition 3 at 2100",
       3,
       {true, true},
       {{35, "<const data=\"2100\"/>"},
        {49, "1"},
        {79, "0x21af"},
        {162, "0x21af"},
        {260, "0x4483\"/>\r"},
        {270, "\xEE"}}},
      {"edition 4 off ends with CR LF",
       4,
       {false, false},
       {{0, "<medit>\r\n"},
        {51, "xpos=\"890\" ypos=\"1110\""},
        {260, "</medit>\r\n"},
        {270, "\xEE"}}},
      {"edition 5 off ends with CR",
       5,
       {false, false},
       {{51, "xpos=\"1115\" ypos=\"1094\""}, {261, "</medit>\r"}, {270, "\xEE"}}},
  };
  for (const auto& c : cases) {
    // A file that ends with the region, so the byte after it is spare capacity.
    const std::size_t start = kProgramPlaces[static_cast<std::size_t>(c.edition)].warningBlock;
    const auto length = WarningLengthOf(c.edition);
    auto image = HeldImage(MakeMainProgram({.edition = c.edition, .length = start + length}));
    WriteLowVoltageWarning(Patchable(image), c.edition, c.setting);
    for (const auto& [offset, text] : c.holds) {
      EXPECT_EQ(Text(image, start + offset, text.size()), text) << c.name << " at +" << offset;
    }
  }
}

// Each write starts from the template, so a threshold or an off state never lingers.
TEST(WarningBlock, SwitchingNeverAccumulates) {
  for (ProgramEdition edition : {1, 3, 5}) {
    auto image = HeldImage(MakeMainProgram({.edition = edition}));
    for (const WarningSetting& s :
         {WarningSetting{true, true}, WarningSetting{false, true}, WarningSetting{true, true}}) {
      WriteLowVoltageWarning(Patchable(image), edition, s);
    }
    WriteLowVoltageWarning(Patchable(image), edition, {true, false});
    auto direct = HeldImage(MakeMainProgram({.edition = edition}));
    WriteLowVoltageWarning(Patchable(direct), edition, {true, false});
    EXPECT_EQ(Difference(image, direct), "") << "edition " << edition;
    EXPECT_EQ(image[kProgramPlaces[static_cast<std::size_t>(edition)].warningBlock + 49], '2');
  }
}

}  // namespace
}  // namespace zelvan
